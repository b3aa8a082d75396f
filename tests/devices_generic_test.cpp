// The settings objects without a device: direction, origin and heater. Their
// commands as bytes from stored templates, the refusal of templates that
// do not fit the values supplied, their records and what CopyData takes.
#include <kvxspooldata/devices/generic/SettingLists.h>
#include <kvxspooldata/devices/generic/StrObDirection.h>
#include <kvxspooldata/devices/generic/StrObHeater.h>
#include <kvxspooldata/devices/generic/StrObOrigin.h>
#include <kvxspooldata/devices/mutoh/StrObMutoh01.h>

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>

#include "support/HostFakes.h"
#include "support/RecordBytes.h"

namespace {

using kvx::test::Double;
using kvx::test::Int32;
using kvx::test::LoadFromBytes;
using kvx::test::RawBytes;
using kvx::test::SaveToBytes;
using kvx::test::Text;

// --- lists ---

TEST(GenericLists, EntriesKeepEmptyOnesAndNumbersSaturate) {
  // An empty list gives no entries at all, not one empty entry.
  EXPECT_TRUE(kvx::generic::ListEntries("").empty());
  // "1,,3," gives four entries. The empty middle entry is kept and the trailing comma ends in an
  // empty last entry, so entry positions stay aligned with selection indexes.
  const std::vector<CStringA> entries = kvx::generic::ListEntries("1,,3,");
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[1], "");
  EXPECT_EQ(entries[2], "3");
  EXPECT_EQ(entries[3], "");

  struct Case {
    const char* text;
    int value;
  };
  // SaturatingAtoi reads like atoi: it skips leading whitespace, takes one sign, reads digits up
  // to the first non-digit, and gives 0 when no digit follows. Values beyond int range clamp to
  // INT_MAX or INT_MIN instead of overflowing. "- 5" gives 0 because the space after the sign ends
  // the number.
  const Case cases[] = {
      {"42", 42},         {" \t-7x", -7},         {"+12abc", 12},       {"", 0},
      {"abc", 0},         {"2147483647", INT_MAX}, {"2147483648", INT_MAX}, {"99999999999999999999", INT_MAX},
      {"-2147483648", INT_MIN}, {"-2147483649", INT_MIN}, {"- 5", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(kvx::generic::SaturatingAtoi(c.text), c.value) << c.text;
}

// --- CStrObDirection ---

TEST(StrObDirectionRaw, TheChosenValueFillsTheTemplate) {
  struct Case {
    const char* what;
    const char* command;
    const char* values;
    int selection;
    std::string bytes;
  };
  // The selected entry, read by SaturatingAtoi, fills the %d. For example, "5,,7" with selection 1
  // picks the empty entry, which reads as 0, giving D0. Backslash escapes in the stored template
  // become bytes, so "\\000" yields a real zero byte, which is why that expected string has the
  // explicit length 3.
  const Case cases[] = {
      {"the third of three", "D%d", "0,1,2", 2, "D2"},
      {"escapes become bytes", "\\033!D%d\\n", "7,9", 1, "\x1b!D9\n"},
      {"an empty entry keeps the later ones paired", "D%d", "5,,7", 2, "D7"},
      {"an empty entry reads as 0", "D%d", "5,,7", 1, "D0"},
      {"atoi reads the leading number", "D%d", " 12abc", 0, "D12"},
      {"a huge value saturates", "D%d", "99999999999", 0, "D2147483647"},
      {"a huge negative value saturates", "D%d", "-99999999999", 0, "D-2147483648"},
      {"a template without conversions", "DIR;", "3", 0, "DIR;"},
      {"a zero byte from an escape", "\\000D%d", "1", 0, std::string("\0D1", 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The capture counts the errors logged while it is alive. Every accepted case must log none.
    kvx::test::ScopedLogCapture log;
    CStrObDirection direction;
    direction.m_strCommand = c.command;
    direction.m_strValues = c.values;
    direction.m_nSelection = c.selection;
    EXPECT_EQ(RawBytes(direction), c.bytes);
    EXPECT_EQ(log.Errors(), 0);
  }
}

TEST(StrObDirectionRaw, ASelectionOutsideTheValuesSendsNothingAndIsLogged) {
  struct Case {
    const char* values;
    int selection;
  };
  // Each case is refused: a selection past the end, a negative one, any selection on an empty list
  // (which has no entries), and both int extremes. Each sends no bytes and logs exactly one error
  // naming GenRawData.
  const Case cases[] = {{"0,1,2", 3}, {"0,1,2", -1}, {"", 0}, {"0", INT_MIN}, {"0,1", INT_MAX}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.values) + " / " + std::to_string(c.selection));
    kvx::test::ScopedLogCapture log;
    CStrObDirection direction;
    direction.m_strCommand = "D%d";
    direction.m_strValues = c.values;
    direction.m_nSelection = c.selection;
    EXPECT_EQ(RawBytes(direction), "");
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_TRUE(log.Contains(L"CStrObDirection::GenRawData"));
  }
}

// Stored templates that do not fit the values supplied: nothing is sent and
// one error names the class and the template.
TEST(GenericRaw, RefusedTemplatesSendNothingAndAreLoggedOnce) {
  struct Case {
    const char* what;
    // make builds a fresh object through the common base CStrObString, so one loop drives all
    // three classes.
    std::function<std::unique_ptr<CStrObString>()> make;
    const wchar_t* function;
    const wchar_t* shown;
  };
  // The outer lambda fixes the template. The inner one builds a direction with two valid values,
  // so only the template can be at fault.
  const auto direction = [](const char* command) {
    return [command] {
      auto object = std::make_unique<CStrObDirection>();
      object->m_strCommand = command;
      object->m_strValues = "1,2";
      return std::unique_ptr<CStrObString>(std::move(object));
    };
  };
  // Builds an origin with the given template and format and every other field at its default.
  const auto origin = [](const char* command, int format) {
    return [command, format] {
      auto object = std::make_unique<CStrObOrigin>();
      object->m_strCommand = command;
      object->m_nFormat = format;
      return std::unique_ptr<CStrObString>(std::move(object));
    };
  };
  // Builds a heater with the given template and variant. Its other fields keep their constructor
  // values, which are all -1.
  const auto heater = [](const char* command, int variant) {
    return [command, variant] {
      auto object = std::make_unique<CStrObHeater>();
      object->m_strCommand = command;
      object->m_nVariant = variant;
      return std::unique_ptr<CStrObString>(std::move(object));
    };
  };
  // The cases show when a template is refused. It is refused when a conversion's type differs from
  // the value supplied, when it has more conversions than there are values, or when it uses %n, a
  // positional argument or a width taken from the arguments. There is one integer for a direction,
  // two for origin format 0, eight for format 1, and two strings for heater variant 0.
  const Case cases[] = {
      {"a string for the direction's integer", direction("D%s"), L"CStrObDirection::GenRawData", L"\"D%s\""},
      {"%n in a direction", direction("D%d%n"), L"CStrObDirection::GenRawData", L"\"D%d%n\""},
      {"two integers for the direction's one", direction("D%d,%d"), L"CStrObDirection::GenRawData", L"\"D%d,%d\""},
      {"a positional argument", direction("D%1$d"), L"CStrObDirection::GenRawData", L"\"D%1$d\""},
      {"nine conversions for format 1's eight", origin("%d%d%d%d%d%d%d%d%d", 1), L"CStrObOrigin::GenRawData",
       L"\"%d%d%d%d%d%d%d%d%d\""},
      {"three conversions for format 0's two", origin("O%d,%d,%d", 0), L"CStrObOrigin::GenRawData",
       L"\"O%d,%d,%d\""},
      {"a string for format 0", origin("O%s", 0), L"CStrObOrigin::GenRawData", L"\"O%s\""},
      {"a width from the arguments", origin("O%*d", 0), L"CStrObOrigin::GenRawData", L"\"O%*d\""},
      {"an integer for the heater's strings", heater("T%d", 0), L"CStrObHeater::GenRawData", L"\"T%d\""},
      {"three strings for variant 0's two", heater("%s%s%s", 0), L"CStrObHeater::GenRawData", L"\"%s%s%s\""},
      {"%n in a heater", heater("%s%n", 2), L"CStrObHeater::GenRawData", L"\"%s%n\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kvx::test::ScopedLogCapture log;
    std::unique_ptr<CStrObString> object = c.make();
    EXPECT_EQ(RawBytes(*object), "");
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_TRUE(log.Contains(c.function));
    // The logged error shows the refused template inside double quotes.
    EXPECT_TRUE(log.Contains(c.shown));
  }
}

// --- CStrObOrigin ---

TEST(StrObOriginRaw, ValuesAsIntegersOrAsBytes) {
  // Each "\\%03o" is a backslash followed by an octal conversion. Formatting a byte value such as
  // 2 gives "\002", which the escape step then turns into the single byte 2. Four conversions per
  // value give that value's four bytes.
  const char* kBytes = "B\\%03o\\%03o\\%03o\\%03o;\\%03o\\%03o\\%03o\\%03o";
  struct Case {
    const char* what;
    const char* command;
    int format;
    int horizontal;
    int vertical;
    int horizontalEditable;
    std::string bytes;
  };
  // Format 1 writes bytes lowest first: 258 is 0x0102, giving 02 01 00 00, and -256 gives 00 ff ff
  // ff. When m_bHorizontalEditable is 0, the vertical value fills both places in either format.
  // Formats other than 0 and 1 send nothing without logging an error.
  const Case cases[] = {
      {"format 1: each value's bytes, lowest first", kBytes, 1, 258, 5, 1, std::string("B\x02\x01\0\0;\x05\0\0\0", 10)},
      {"format 1: two's complement of a negative value", kBytes, 1, -1, -256, 1,
       std::string("B\xff\xff\xff\xff;\0\xff\xff\xff", 10)},
      {"format 1: the vertical origin twice when the horizontal is fixed", kBytes, 1, 258, 5, 0,
       std::string("B\x05\0\0\0;\x05\0\0\0", 10)},
      {"format 0: two integers", "\\033O%d,%d;", 0, 1200, -30, 1, "\x1bO1200,-30;"},
      {"format 0: the vertical origin twice when the horizontal is fixed", "O%d,%d;", 0, 1200, -30, 0, "O-30,-30;"},
      {"format 0: fewer conversions than values", "O%d;", 0, 7, 8, 1, "O7;"},
      {"another format sends nothing", "O%d,%d;", 2, 7, 8, 1, ""},
      {"a negative format sends nothing", "O%d,%d;", -1, 7, 8, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kvx::test::ScopedLogCapture log;
    CStrObOrigin origin;
    origin.m_strCommand = c.command;
    origin.m_nFormat = c.format;
    origin.m_nHorizontal = c.horizontal;
    origin.m_nVertical = c.vertical;
    origin.m_bHorizontalEditable = c.horizontalEditable;
    // Both sides are compared as hex so that a failure shows the bytes readably, zero bytes
    // included.
    EXPECT_EQ(kvx::test::Hex(RawBytes(origin)), kvx::test::Hex(c.bytes));
    EXPECT_EQ(log.Errors(), 0);
  }
}

// --- CStrObHeater ---

struct HeaterSetting {
  // The defaults use the heaters with all four switched on, temperatures 40 to 55 and variant 0.
  // Cases change only what they test.
  int use = 1;
  int on[4] = {1, 1, 1, 1};
  int temperature[4] = {40, 45, 50, 55};
  int variant = 0;
};

// Copies a setting into a new heater. The raw, record and CopyData tests all build heaters this
// way.
CStrObHeater MakeHeater(const char* command, const HeaterSetting& setting) {
  CStrObHeater heater;
  heater.m_strCommand = command;
  heater.m_bUseHeaters = setting.use;
  for (int i = 0; i < 4; ++i) {
    heater.m_bHeaterOn[i] = setting.on[i];
    heater.m_nTemperature[i] = setting.temperature[i];
  }
  heater.m_nVariant = setting.variant;
  return heater;
}

TEST(StrObHeaterRaw, VariantsFillTheTemplateWithTemperaturesAndSwitches) {
  struct Case {
    const char* what;
    const char* command;
    HeaterSetting setting;
    std::string bytes;
  };
  // Variant 0 fills heater 1 and 2's temperatures as text, empty when a heater is off. A switch
  // counts as off only when it is 0 or -1. Variant 1 adds ON or OFF for heater 3. Variant 2 gives
  // three temperatures, or OFF for a heater that is off. Heater 4 never appears. m_bUseHeaters 0
  // sends nothing, while -1 still sends.
  const Case cases[] = {
      {"variant 0, both on", "PH[%s]FH[%s]", {1, {1, 1, 1, 1}, {40, 45, 50, 55}, 0}, "PH[40]FH[45]"},
      {"variant 0, heater 2 off gives an empty string", "PH[%s]FH[%s]", {1, {1, 0, 1, 1}, {40, 45, 50, 55}, 0},
       "PH[40]FH[]"},
      {"variant 0, a missing heater (-1) counts as off", "PH[%s]FH[%s]", {1, {-1, 1, 1, 1}, {40, 45, 50, 55}, 0},
       "PH[]FH[45]"},
      {"variant 0, any other nonzero switch is on", "PH[%s]FH[%s]", {1, {7, 1, 1, 1}, {40, 45, 50, 55}, 0},
       "PH[40]FH[45]"},
      {"variant 1, heater 3 on", "%s,%s,%s", {1, {1, 1, 1, 1}, {40, 45, 50, 55}, 1}, "40,45,ON"},
      {"variant 1, heater 3 off", "%s,%s,%s", {1, {0, 1, 0, 1}, {40, 45, 50, 55}, 1}, ",45,OFF"},
      {"variant 2, heater 2 off gives OFF", "%s/%s/%s", {1, {1, 0, 1, 1}, {40, 45, 50, 55}, 2}, "40/OFF/50"},
      {"variant 2, negative temperatures", "%s/%s/%s", {1, {1, 1, 1, 1}, {-5, 0, 2147483647, 9}, 2},
       "-5/0/2147483647"},
      {"heater 4 never enters the command", "\\033H%s%s%s", {1, {1, 1, 1, 1}, {1, 2, 3, 99}, 2}, "\x1bH123"},
      {"use-heaters -1 (no such switch) still sends", "%s/%s/%s", {-1, {1, 1, 1, 1}, {40, 45, 50, 55}, 2},
       "40/45/50"},
      {"use-heaters 0 sends nothing", "%s/%s/%s", {0, {1, 1, 1, 1}, {40, 45, 50, 55}, 2}, ""},
      {"another variant sends nothing", "%s/%s/%s", {1, {1, 1, 1, 1}, {40, 45, 50, 55}, 3}, ""},
      {"a template without conversions", "HEAT ON;", {1, {1, 1, 1, 1}, {40, 45, 50, 55}, 2}, "HEAT ON;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kvx::test::ScopedLogCapture log;
    CStrObHeater heater = MakeHeater(c.command, c.setting);
    EXPECT_EQ(RawBytes(heater), c.bytes);
    // GetString returns the same text as the raw bytes for each of these templates.
    EXPECT_EQ(heater.GetString().str(), c.bytes);
    EXPECT_EQ(log.Errors(), 0);
  }
}

// A new heater has -1 in the use flag and in every per-heater array.
TEST(StrObHeater, ANewObjectHasNoHeatersAndVariant0) {
  CStrObHeater heater;
  EXPECT_EQ(heater.m_bUseHeaters, -1);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(heater.m_bHeaterOn[i], -1);
    EXPECT_EQ(heater.m_nTemperature[i], -1);
    EXPECT_EQ(heater.m_nMinimum[i], -1);
    EXPECT_EQ(heater.m_nMaximum[i], -1);
  }
  EXPECT_EQ(heater.m_nVariant, 0);
}

// --- records ---

TEST(GenericRecords, FieldsInRecordOrder) {
  CStrObDirection direction;
  direction.m_strCommand = "D%d";
  direction.m_nSelection = 1;
  direction.m_strNameIds = "20737,20738";
  direction.m_strValues = "0,1";
  // The record is the class name, version 1, then command, selection, name ids and values.
  EXPECT_EQ(SaveToBytes(direction),
            Text("CStrObDirection") + Int32(1) + Text("D%d") + Int32(1) + Text("20737,20738") + Text("0,1"));

  CStrObOrigin origin;
  origin.m_strCommand = "O";
  origin.m_nFormat = 1;
  origin.m_nHorizontal = 2;
  origin.m_nVertical = 3;
  origin.m_dHorizontalRes = 720;
  origin.m_dVerticalRes = 1440;
  origin.m_bVerticalEditable = 0;
  // After the two resolutions come two Int32 flags. m_bVerticalEditable was set to 0, and the
  // other flag keeps its constructor value of 1.
  EXPECT_EQ(SaveToBytes(origin), Text("CStrObOrigin") + Int32(1) + Text("O") + Int32(1) + Int32(2) + Int32(3) +
                                     Double(720) + Double(1440) + Int32(1) + Int32(0));

  CStrObHeater heater = MakeHeater("H", HeaterSetting{});
  heater.m_strNameIds = "20741";
  for (int i = 0; i < 4; ++i) {
    heater.m_nMinimum[i] = 20 + i;
    heater.m_nMaximum[i] = 60 + i;
  }
  // The heater record order is command, name ids, use flag, four switches, four temperatures, four
  // minimums, four maximums, then the variant.
  std::string heaterFields = Text("H") + Text("20741") + Int32(1);
  for (int on : {1, 1, 1, 1}) heaterFields += Int32(on);
  for (int t : {40, 45, 50, 55}) heaterFields += Int32(t);
  for (int m : {20, 21, 22, 23}) heaterFields += Int32(m);
  for (int m : {60, 61, 62, 63}) heaterFields += Int32(m);
  heaterFields += Int32(0);
  EXPECT_EQ(SaveToBytes(heater), Text("CStrObHeater") + Int32(1) + heaterFields);
}

TEST(GenericRecords, Version0ReadsLikeVersion1AndVersion2IsRejected) {
  struct Case {
    std::function<std::unique_ptr<CStrOb>()> make;
    std::function<void(CStrOb&)> fill;
    const wchar_t* function;
  };
  const Case cases[] = {
      {[] { return std::make_unique<CStrObDirection>(); },
       [](CStrOb& o) {
         auto& d = dynamic_cast<CStrObDirection&>(o);
         d.m_strCommand = "D%d";
         d.m_nSelection = 2;
         d.m_strValues = "4,5,6";
       },
       L"CStrObDirection::Load"},
      {[] { return std::make_unique<CStrObOrigin>(); },
       [](CStrOb& o) {
         auto& origin = dynamic_cast<CStrObOrigin&>(o);
         origin.m_nHorizontal = 9;
         origin.m_dVerticalRes = 300;
       },
       L"CStrObOrigin::Load"},
      {[] { return std::make_unique<CStrObHeater>(); },
       [](CStrOb& o) {
         auto& h = dynamic_cast<CStrObHeater&>(o);
         h.m_bHeaterOn[2] = 1;
         h.m_nVariant = 2;
       },
       L"CStrObHeater::Load"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(kvx::WideToUtf8(c.function));
    std::unique_ptr<CStrOb> source = c.make();
    c.fill(*source);
    const std::string saved = SaveToBytes(*source);
    // The first little-endian 1 in the saved bytes is taken to be the version field that follows
    // the class name.
    const std::size_t versionAt = saved.find(std::string("\x01\0\0\0", 4));
    ASSERT_NE(versionAt, std::string::npos);

    std::string version0 = saved;
    // Changing the version byte to 0 must load and save back as the identical version-1 record, so
    // version 0 shares version 1's layout.
    version0[versionAt] = 0;
    std::unique_ptr<CStrOb> loaded = c.make();
    LoadFromBytes(*loaded, version0);
    EXPECT_EQ(SaveToBytes(*loaded), saved);

    std::string version2 = saved;
    // Version 2 must throw a CStringW that names the class's Load function and both version
    // numbers. The same message must also appear in the log.
    version2[versionAt] = 2;
    kvx::test::ScopedLogCapture log;
    std::unique_ptr<CStrOb> rejected = c.make();
    try {
      LoadFromBytes(*rejected, version2);
      FAIL() << "a newer record was accepted";
    } catch (const CStringW& message) {
      EXPECT_NE(message.Find(c.function), -1) << message;
      EXPECT_NE(message.Find(L"expected version is 1; actual is 2"), -1) << message;
      EXPECT_TRUE(log.Contains(message));
    }
  }
}

TEST(GenericRecords, CopyDataTakesWhatEachClassCarriesBetweenObjects) {
  CStrObDirection direction;
  direction.m_strCommand = "D%d";
  direction.m_nSelection = 2;
  direction.m_strNameIds = "1,2,3";
  direction.m_strValues = "4,5,6";
  CStrObDirection directionTarget;
  directionTarget.m_strCommand = "X%d";
  directionTarget.CopyData(direction);
  // A direction copies only the selection. The target keeps its own command, and its values stay
  // at the empty default.
  EXPECT_EQ(directionTarget.m_nSelection, 2);
  EXPECT_EQ(directionTarget.m_strCommand, "X%d");
  EXPECT_EQ(directionTarget.m_strValues, "");

  CStrObOrigin origin;
  origin.m_nHorizontal = 5;
  origin.m_strCommand = "O";
  CStrObOrigin originTarget;
  originTarget.CopyData(origin);
  // An origin copies nothing, so the target still saves exactly like a new object.
  EXPECT_EQ(SaveToBytes(originTarget), SaveToBytes(*std::make_unique<CStrObOrigin>()));

  CStrObHeater heater = MakeHeater("H%s%s", HeaterSetting{});
  heater.m_strNameIds = "20742";
  heater.m_nMaximum[3] = 80;
  CStrObHeater heaterTarget;
  heaterTarget.CopyData(heater);
  // A heater copies every saved field, the command and name ids included.
  EXPECT_EQ(SaveToBytes(heaterTarget), SaveToBytes(heater));

  // Another class gives nothing.
  CStrObMutoh01 other;
  CStrObDirection untouchedDirection;
  untouchedDirection.m_nSelection = 1;
  // A source of another class leaves both kinds of target exactly as they were.
  untouchedDirection.CopyData(other);
  EXPECT_EQ(untouchedDirection.m_nSelection, 1);
  CStrObHeater untouchedHeater;
  untouchedHeater.CopyData(other);
  EXPECT_EQ(SaveToBytes(untouchedHeater), SaveToBytes(*std::make_unique<CStrObHeater>()));
}

TEST(GenericObjects, EachHasOnePageAndNoJournal) {
  CStrObDirection direction;
  CStrObOrigin origin;
  CStrObHeater heater;
  for (CStrOb* object : std::initializer_list<CStrOb*>{&direction, &origin, &heater}) {
    SCOPED_TRACE(object->GetRuntimeClass()->m_lpszClassName);
    // Each class has one property page. CreatePropertyPage returns null for indexes 1 and -1, and
    // no object needs the port or writes a journal.
    EXPECT_EQ(object->GetNumPropertyPage(), 1);
    EXPECT_EQ(object->CreatePropertyPage(1), nullptr);
    EXPECT_EQ(object->CreatePropertyPage(-1), nullptr);
    EXPECT_EQ(object->NeedsPortCommunication(), 0);
    EXPECT_TRUE(object->GetJournalString().IsEmpty());
  }
}

}  // namespace
