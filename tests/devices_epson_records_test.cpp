// The records of the Epson F6000, GS6000, S30600 and S40600: their layouts
// byte for byte, older versions, newer versions refused, and copying.
#include <kvxspooldata/devices/epson/StrObEpsonF6000.h>
#include <kvxspooldata/devices/epson/StrObEpsonGS6000.h>
#include <kvxspooldata/devices/epson/StrObEpsonS30600.h>
#include <kvxspooldata/devices/epson/StrObEpsonS40600.h>
#include <kvxspooldata/spooldata/Record.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/EpsonRun.h"
#include "support/HostFakes.h"
#include "support/RecordBytes.h"

namespace {

using kvx::test::Double;
using kvx::test::Hex;
using kvx::test::Int32;
using kvx::test::LoadFromBytes;
using kvx::test::SaveToBytes;
using kvx::test::Text;

// Joins the four-byte Int32 encoding of each value in order, so Ints({1, 2}) equals Int32(1) +
// Int32(2), eight bytes in all; an empty list gives an empty string.
std::string Ints(std::initializer_list<int> values) {
  std::string bytes;
  for (int v : values) bytes += Int32(v);
  return bytes;
}

// The texts of the three printers with names, as the record holds them.
std::string NamesRecord() {
  // Must hold the same six texts, in the same order, as FillNames sets them. The two header texts
  // are narrow strings on the object, but they are expected through the same Text encoding as the
  // wide ones.
  return Text("job") + Text("user") + Text("header one") + Text("h2") + Text("kept") + Text("host");
}

// Sets the six name fields on the common base, so one call serves the F6000, S30600 and S40600. A
// value changed here must also change in NamesRecord.
void FillNames(CStrObEpsonLargeFormat& o) {
  o.m_strJobName = L"job";
  o.m_strUserName = L"user";
  o.m_strHeaderText1 = "header one";
  o.m_strHeaderText2 = "h2";
  o.m_strStoredText = L"kept";
  o.m_strHostName = L"host";
}

// Gives the nine layout fields the distinct values 21 to 29, so each number in an expected byte
// string shows which field sits there. The F6000 expects the divisors as 28 then 29, while the
// S30600 and S40600 expect 29 before 28, horizontal first.
void FillGeometry(CStrObEpsonLargeFormat& o) {
  o.m_nWeaveCode = 21;
  o.m_nPageFormatTop = 22;
  o.m_nPageFormatBottom = 23;
  o.m_nPaperWidth = 24;
  o.m_nPaperLength = 25;
  o.m_nReserved1 = 26;
  o.m_nReserved2 = 27;
  o.m_nUnitDivisorVertical = 28;
  o.m_nUnitDivisorHorizontal = 29;
}

TEST(EpsonRecords, F6000RecordHoldsItsFieldsInOrder) {
  CStrObEpsonF6000 o;
  o.m_nPrintDirection = 1;
  o.m_nMediaMode = 2;
  o.m_nMediaNumber = 3;
  o.m_nPlatenGap = 4;
  o.m_nPaperFeedMode = 5;
  o.m_dPaperFeed = 0.5;
  o.m_nPaperSuctionMode = 6;
  o.m_nPaperSuction = 7;
  o.m_nPaperTension = 8;
  o.m_nPaperThicknessMode = 9;
  o.m_dPaperThickness = 0.25;
  o.m_nPaperFeedOffsetMode = 10;
  o.m_dPaperFeedOffset = -0.5;
  o.m_nReserved = 11;
  o.m_nDryingTimePerPage = 12;
  FillGeometry(o);
  FillNames(o);
  o.m_nCutMode = 2;
  o.m_nDotSize = 18;
  o.m_nSnA7 = 5;
  // Version 4 record: the three doubles sit between the ints where their fields belong. The tail
  // 2, 2, 18, 5 is cut mode, a fixed 2 written whatever the object holds, dot size and SN A7.
  const std::string expected = Text("CStrObEpsonF6000") + Int32(4) + Ints({1, 2, 3, 4, 5}) + Double(0.5) +
                               Ints({6, 7, 8, 9}) + Double(0.25) + Int32(10) + Double(-0.5) +
                               Ints({11, 12, 21, 22, 23, 24, 25, 26, 27, 28, 29}) + NamesRecord() +
                               Ints({2, 2, 18, 5});
  EXPECT_EQ(Hex(SaveToBytes(o)), Hex(expected));
}

TEST(EpsonRecords, S30600RecordHoldsItsFieldsInOrder) {
  CStrObEpsonS30600 o;
  // The 21 ints in the order the record writes them. The loop below gives the i-th one 100 + i, so
  // a field saved in the wrong place shows up as a misplaced number.
  int* ints[] = {&o.m_nPrintDirection,   &o.m_nMediaMode,         &o.m_nPreHeaterMode,    &o.m_nPlatenHeaterMode,
                 &o.m_nAfterHeaterMode,  &o.m_nDryer,             &o.m_nPlatenGap,        &o.m_nPaperFeedMode,
                 &o.m_nPaperSuctionMode, &o.m_nPaperTensionMode,  &o.m_nPaperTensionCheck, &o.m_nPaperFeedAfterPrint,
                 &o.m_nPaperFeedSpeed,   &o.m_nScanWidth,         &o.m_nPaperFeedOffsetMode, &o.m_nMediaNumber,
                 &o.m_nPreHeaterTemp,    &o.m_nPlatenHeaterTemp,  &o.m_nAfterHeaterTemp,  &o.m_nPaperTension,
                 &o.m_nPaperSuction};
  std::string expected = Text("CStrObEpsonS30600") + Int32(7);
  // The bound 21 must match the array's length. Each value is set on the object and appended to
  // the expectation in the same step, so both stay in the same order.
  for (int i = 0; i < 21; ++i) {
    *ints[i] = 100 + i;
    expected += Int32(100 + i);
  }
  o.m_dPaperFeed = 1.5;
  o.m_dDryingTimePerScan = 2.5;
  o.m_dPaperFeedOffset = 0.125;
  o.m_nDryingTimePerPage = 30;
  o.m_nInkLayers = 31;
  FillGeometry(o);
  FillNames(o);
  o.m_dPaperThickness = 0.75;
  o.m_nPaperThicknessMode = 1;
  o.m_nDotSize = 19;
  o.m_nInkSetCode = 48;
  o.m_strPMRFile = L"media/film.pmr";
  o.m_nReelTensionMode = 3;
  o.m_nReelTension = 4;
  o.m_nBlankDataFeedSpeed = 2;
  o.m_nSnA7 = 9;
  // After the ints come feed, drying time per scan and feed offset as doubles, then drying time 30
  // and ink layers 31. Next are the geometry with its divisors reversed (29, 28), the names, the
  // thickness double, thickness mode 1, dot size 19, ink set 48, the media file text and the four
  // trailing ints.
  expected += Double(1.5) + Double(2.5) + Double(0.125) + Ints({30, 31, 21, 22, 23, 24, 25, 26, 27}) +
              Ints({29, 28}) + NamesRecord() + Double(0.75) + Ints({1, 19, 48}) + Text("media/film.pmr") +
              Ints({3, 4, 2, 9});
  EXPECT_EQ(Hex(SaveToBytes(o)), Hex(expected));
}

TEST(EpsonRecords, S40600RecordHoldsItsFieldsInOrder) {
  CStrObEpsonS40600 o;
  o.m_nPrintDirection = 1;
  o.m_nMediaMode = 2;
  o.m_nMediaSlot = 3;
  o.m_nPaperFeedOffsetMode = 1;
  o.m_dPaperFeedOffset = 0.5;
  o.m_nInkLayers = 4;
  FillGeometry(o);
  FillNames(o);
  o.m_nDotSize = 20;
  o.m_strStoredText2 = L"more";
  std::string presets;
  // Each media slot gets its own index as text, so the record must hold "0", "1" and so on in slot
  // order. The count comes from kMediaSlots, not from a literal.
  for (int i = 0; i < CStrObEpsonS40600::kMediaSlots; ++i) {
    o.m_strMediaPresets[static_cast<std::size_t>(i)] = CStringW(std::to_wstring(i).c_str());
    presets += Text(std::to_string(i));
  }
  o.m_nDryingTimePerPage = 60;
  o.m_nResolutionDivisorVertical = 5;
  o.m_nResolutionDivisorHorizontal = 6;
  o.m_nUnitBase = 1440;
  o.m_nResolutionBase = 5760;
  // The two flags appear in the record as the ints 1 and 0, white before silver.
  o.SetWhiteAndSilver(true, false);
  o.m_nPrinterModel = 7;
  // Version 3 record: the presets follow the second stored text. The eight closing ints are drying
  // time 60, the resolution divisors 5 and 6, the bases 1440 and 5760, the two ink flags and model
  // 7.
  const std::string expected = Text("CStrObEpsonS40600") + Int32(3) + Ints({1, 2, 3, 1}) + Double(0.5) +
                               Ints({4, 21, 22, 23, 24, 25, 26, 27, 29, 28}) + NamesRecord() + Int32(20) +
                               Text("more") + presets + Ints({60, 5, 6, 1440, 5760, 1, 0, 7});
  EXPECT_EQ(Hex(SaveToBytes(o)), Hex(expected));
}

TEST(EpsonRecords, GS6000RecordHoldsItsFieldsInOrder) {
  // No helper fills this class; every field is set one by one, and the journal is expected as the
  // record's last text.
  CStrObEpsonGS6000 o;
  o.m_nPrintDirection = 1;
  o.m_nMicroWeave = 2;
  o.m_dPaperFeed = 1.25;
  o.m_dPaperFeedOffset = -0.25;
  o.m_nPreHeaterMode = 2;
  o.m_nPreHeaterTemp = 21;
  o.m_nPrintHeaterMode = 1;
  o.m_nPrintHeaterTemp = 22;
  o.m_nDryHeaterMode = 0;
  o.m_nDryHeaterTemp = 23;
  o.m_bMoveHeadFullWidth = 1;
  o.m_nPaperSuction = 2;
  o.m_dDryingTimePerScan = 250.0;
  o.m_nDryingTimePerPage = 30;
  o.m_nInkLayers = 8;
  o.m_nDotSize = 4;
  o.m_nWeaveFirstByte = 5;
  o.m_strStoredText1 = L"one";
  o.m_strStoredText2 = L"two";
  o.m_nUnitDivisorVertical = 6;
  o.m_nUnitDivisorHorizontal = 7;
  o.m_nPageFormatTop = 8;
  o.m_nPageFormatBottom = 9;
  o.m_nPaperWidth = 10;
  o.m_nPaperLength = 11;
  o.m_strJournal = L"PrintData changed:\r\n";
  // Version 1 record, in order: direction and micro weave, two doubles, the three heater mode and
  // temperature pairs, full width 1 and suction 2. Then come the drying time per scan as a double,
  // drying per page, ink layers, dot size, the weave byte, two texts, divisors vertical 6 before
  // horizontal 7, top, bottom, width, length and the journal.
  const std::string expected = Text("CStrObEpsonGS6000") + Int32(1) + Ints({1, 2}) + Double(1.25) + Double(-0.25) +
                               Ints({2, 21, 1, 22, 0, 23, 1, 2}) + Double(250.0) + Ints({30, 8, 4, 5}) +
                               Text("one") + Text("two") + Ints({6, 7, 8, 9, 10, 11}) +
                               Text("PrintData changed:\r\n");
  EXPECT_EQ(Hex(SaveToBytes(o)), Hex(expected));
}

// An object of the class with every field given a value of its own.
std::unique_ptr<CStrOb> FilledObject(const std::function<std::unique_ptr<CStrOb>()>& make) {
  // The n-th field that DumpFields reports, counted from 1, gets n + 0.125, "text n" or 1000 + n
  // according to its type. As every value differs, a field saved or loaded in another field's
  // place changes the bytes. A SetField failure is reported with the field's name and the error.
  std::unique_ptr<CStrOb> object = make();
  int n = 0;
  for (const kvx::FieldValue& field : kvx::DumpFields(*object)) {
    kvx::FieldValue value = field;
    ++n;
    switch (field.type) {
      case kvx::FieldType::Double: value.value = n + 0.125; break;
      case kvx::FieldType::StringA:
      case kvx::FieldType::StringW: value.value = "text " + std::to_string(n); break;
      default: value.value = std::int64_t{1000 + n}; break;
    }
    std::string error;
    EXPECT_TRUE(kvx::SetField(*object, field.name, value, &error)) << field.name << ": " << error;
  }
  return object;
}

// Every field survives Save and Load and CopyData; nothing is copied from
// an object of another class.
TEST(EpsonRecords, EveryFieldSurvivesSaveLoadAndCopy) {
  // Four classes in a fixed order. Index (i + 1) % 4 always names a different class from index i,
  // and the cross-class copy below depends on that.
  const std::vector<std::function<std::unique_ptr<CStrOb>()>> makers = {
      [] { return std::make_unique<CStrObEpsonF6000>(); }, [] { return std::make_unique<CStrObEpsonGS6000>(); },
      [] { return std::make_unique<CStrObEpsonS30600>(); }, [] { return std::make_unique<CStrObEpsonS40600>(); }};
  for (std::size_t i = 0; i < makers.size(); ++i) {
    const auto& make = makers[i];
    std::unique_ptr<CStrOb> original = FilledObject(make);
    SCOPED_TRACE(original->GetRuntimeClass()->m_lpszClassName);
    // The filled original's record is the reference for the load and for both copies.
    const std::string record = SaveToBytes(*original);

    std::unique_ptr<CStrOb> loaded = make();
    LoadFromBytes(*loaded, record);
    // Saving the loaded object must give the same bytes, so every field was read back into its own
    // member.
    EXPECT_EQ(Hex(SaveToBytes(*loaded)), Hex(record));

    std::unique_ptr<CStrOb> copy = make();
    copy->CopyData(*original);
    EXPECT_EQ(Hex(SaveToBytes(*copy)), Hex(record));

    // CopyData from the next class in the list, wrapping from the last to the first, must leave a
    // default object's bytes as they were.
    std::unique_ptr<CStrOb> untouched = make();
    const std::string fresh = SaveToBytes(*untouched);
    untouched->CopyData(*FilledObject(makers[(i + 1) % makers.size()]));
    EXPECT_EQ(Hex(SaveToBytes(*untouched)), Hex(fresh));
  }
}

TEST(EpsonRecords, F6000ReadsTheFixedTwoAndWritesItBack) {
  CStrObEpsonF6000 o;
  std::string record = SaveToBytes(o);
  // The fixed int sits before the dot size and the SN A7 value.
  const std::size_t at = record.size() - 12;
  // The last 12 bytes are three ints: the fixed 2, dot size and SN A7. A default object must
  // already write 2 there.
  ASSERT_EQ(Hex(record.substr(at, 4)), Hex(Int32(2)));
  // With 77 in place of 2, loading still finds dot size and SN A7 at their offsets, and saving
  // again writes 2. So the loader consumes those four bytes without keeping them.
  record.replace(at, 4, Int32(77));
  CStrObEpsonF6000 loaded;
  LoadFromBytes(loaded, record);
  EXPECT_EQ(Hex(SaveToBytes(loaded)), Hex(SaveToBytes(o)));
}

TEST(EpsonRecords, OlderRecordsGiveTheLaterFieldsTheirDefaults) {
  // F6000 version 1: cut mode 0, dot size 17, no SN A7.
  {
    CStrObEpsonF6000 writer;
    writer.m_nMediaMode = 1;
    std::string record = SaveToBytes(writer);
    // Dropping 16 bytes removes the four version-4 ints. The version int sits right after the
    // class name's Text, which gives the offset used on the next line.
    record.resize(record.size() - 16);  // cut mode, fixed two, dot size, SN A7
    record.replace(Text("CStrObEpsonF6000").size(), 4, Int32(1));
    CStrObEpsonF6000 loaded;
    // These fields start at non-default values, so the checks show that the load writes the
    // defaults rather than leaving the fields alone.
    loaded.m_nCutMode = 2;
    loaded.m_nDotSize = 3;
    loaded.m_nSnA7 = 4;
    LoadFromBytes(loaded, record);
    EXPECT_EQ(loaded.m_nMediaMode, 1);
    EXPECT_EQ(loaded.m_nCutMode, 0);
    EXPECT_EQ(loaded.m_nDotSize, 17);
    EXPECT_EQ(loaded.m_nSnA7, -1);
  }
  // S30600 version 1: thickness 0 (mode and mm), dot size 17, ink set 49,
  // no media file, reel tension fields -1, no SN A7.
  {
    CStrObEpsonS30600 writer;
    writer.m_strHostName = L"host";
    std::string record = SaveToBytes(writer);
    // Eight bytes for the thickness double, then eight four-byte ints: thickness mode, dot size,
    // ink set, the empty media file text, reel tension mode, reel tension, blank data feed speed
    // and SN A7. That makes 40 bytes in all.
    const std::size_t tail = 8 + 4 + 4 + 4 + 4 + 4 + 4 + 4 + 4;  // thickness .. SN A7 (empty media file)
    record.resize(record.size() - tail);
    record.replace(Text("CStrObEpsonS30600").size(), 4, Int32(1));
    CStrObEpsonS30600 loaded;
    loaded.m_dPaperThickness = 0.5;
    loaded.m_nPaperThicknessMode = 1;
    loaded.m_nDotSize = 3;
    loaded.m_nInkSetCode = 7;
    loaded.m_strPMRFile = L"old.pmr";
    loaded.m_nReelTensionMode = 2;
    loaded.m_nReelTension = 3;
    loaded.m_nBlankDataFeedSpeed = 1;
    loaded.m_nSnA7 = 1;
    LoadFromBytes(loaded, record);
    EXPECT_EQ(loaded.m_strHostName, L"host");
    EXPECT_EQ(loaded.m_dPaperThickness, 0.0);
    EXPECT_EQ(loaded.m_nPaperThicknessMode, 0);
    EXPECT_EQ(loaded.m_nDotSize, 17);
    EXPECT_EQ(loaded.m_nInkSetCode, 49);
    EXPECT_EQ(loaded.m_strPMRFile, L"");
    EXPECT_EQ(loaded.m_nReelTensionMode, -1);
    EXPECT_EQ(loaded.m_nReelTension, -1);
    EXPECT_EQ(loaded.m_nBlankDataFeedSpeed, -1);
    EXPECT_EQ(loaded.m_nSnA7, -1);
  }
  // S40600 versions 0 and 1: the bases and drying time, the ink flags and
  // the model take their defaults.
  for (int version : {0, 1}) {
    SCOPED_TRACE(version);
    CStrObEpsonS40600 writer;
    // The last preset is set so the check below shows that the fields before the cut were still
    // read whole.
    writer.m_strMediaPresets[29] = L"last";
    std::string record = SaveToBytes(writer);
    // From the version-3 record, version 0 drops 32 bytes (eight ints, drying time through model)
    // and version 1 drops 12 (the two ink flags and the model). The writer is a default object, so
    // any of these fields that a version still holds carries the writer's own value.
    record.resize(record.size() - (version == 0 ? 32 : 12));
    record.replace(Text("CStrObEpsonS40600").size(), 4, Int32(version));
    CStrObEpsonS40600 loaded;
    // Every field named in the checks starts away from its expected value, so each check shows a
    // value that the load wrote.
    loaded.m_nDryingTimePerPage = 5;
    loaded.m_nUnitBase = 1;
    loaded.m_nResolutionBase = 1;
    loaded.m_nResolutionDivisorVertical = 1;
    loaded.m_nResolutionDivisorHorizontal = 1;
    loaded.SetWhiteAndSilver(true, true);
    loaded.m_nPrinterModel = 9;
    LoadFromBytes(loaded, record);
    EXPECT_EQ(loaded.m_strMediaPresets[29], L"last");
    EXPECT_EQ(loaded.m_nDryingTimePerPage, -1);
    EXPECT_EQ(loaded.m_nUnitBase, 2880);
    EXPECT_EQ(loaded.m_nResolutionBase, 14400);
    EXPECT_EQ(loaded.m_nResolutionDivisorVertical, 10);
    EXPECT_EQ(loaded.m_nResolutionDivisorHorizontal, 10);
    EXPECT_EQ(loaded.m_bWhiteInk, 0);
    EXPECT_EQ(loaded.m_bSilverInk, 0);
    EXPECT_EQ(loaded.m_nPrinterModel, 0);
  }
  // GS6000 version 0 reads like version 1.
  {
    CStrObEpsonGS6000 writer;
    writer.m_nMicroWeave = 4;
    writer.m_strJournal = L"journal";
    std::string record = SaveToBytes(writer);
    // Only the version changes, so the same layout must load under version 0.
    record.replace(Text("CStrObEpsonGS6000").size(), 4, Int32(0));
    CStrObEpsonGS6000 loaded;
    LoadFromBytes(loaded, record);
    EXPECT_EQ(loaded.m_nMicroWeave, 4);
    EXPECT_EQ(loaded.m_strJournal, L"journal");
  }
}

TEST(EpsonRecords, NewerVersionsAreRefused) {
  struct Case {
    std::function<std::unique_ptr<CStrOb>()> make;
    const char* className;
    int version;
  };
  // Each entry gives a class's current version; the record is rewritten with that version + 1.
  const Case cases[] = {
      {[] { return std::make_unique<CStrObEpsonF6000>(); }, "CStrObEpsonF6000", 4},
      {[] { return std::make_unique<CStrObEpsonGS6000>(); }, "CStrObEpsonGS6000", 1},
      {[] { return std::make_unique<CStrObEpsonS30600>(); }, "CStrObEpsonS30600", 7},
      {[] { return std::make_unique<CStrObEpsonS40600>(); }, "CStrObEpsonS40600", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.className);
    // Captures the log so the "Invalid spool file" entry can be checked after the load.
    kvx::test::ScopedLogCapture log;
    std::unique_ptr<CStrOb> object = c.make();
    std::string record = SaveToBytes(*object);
    // The version int follows the class name's Text.
    record.replace(Text(c.className).size(), 4, Int32(c.version + 1));
    try {
      LoadFromBytes(*object, record);
      ADD_FAILURE() << "loaded a newer version";
    } catch (const CStringW& message) {
      // The refusal arrives as a thrown CStringW. The message must name both the expected and the
      // actual version and the class's Load.
      CStringW expected;
      expected.Format(L"expected version is %d; actual is %d", c.version, c.version + 1);
      EXPECT_NE(message.Find(expected), -1) << message;
      EXPECT_NE(message.Find(CStringW(c.className) + L"::Load#"), -1) << message;
    }
    EXPECT_TRUE(log.Contains(L"Invalid spool file"));
  }
}

TEST(EpsonRecords, GS6000DryingTimeKeepsItsEightBytes) {
  // 0.1 + 0.2 and 1.0 / 3.0 have no short decimal form, and -0.0 compares equal to 0.0. Comparing
  // the saved bytes therefore checks all eight bytes, the sign included.
  for (double stored : {250.0, 0.1 + 0.2, 1.0 / 3.0, -0.0}) {
    CStrObEpsonGS6000 writer;
    writer.m_dDryingTimePerScan = stored;
    const std::string record = SaveToBytes(writer);
    CStrObEpsonGS6000 loaded;
    LoadFromBytes(loaded, record);
    EXPECT_EQ(Hex(SaveToBytes(loaded)), Hex(record)) << stored;
  }
}

TEST(EpsonRecords, EachHasOnePageAndItsJournal) {
  CStrObEpsonF6000 f6000;
  CStrObEpsonGS6000 gs6000;
  CStrObEpsonS30600 s30600;
  CStrObEpsonS40600 s40600;
  // All four objects go through the same checks by their base pointer.
  for (CStrOb* object : std::initializer_list<CStrOb*>{&f6000, &gs6000, &s30600, &s40600}) {
    SCOPED_TRACE(object->GetRuntimeClass()->m_lpszClassName);
    EXPECT_EQ(object->GetNumPropertyPage(), 1);
    // Indexes 1 and -1 lie outside the single page and give null.
    EXPECT_EQ(object->CreatePropertyPage(1), nullptr);
    EXPECT_EQ(object->CreatePropertyPage(-1), nullptr);
    EXPECT_EQ(object->NeedsPortCommunication(), 0);
    EXPECT_EQ(object->GetJournalString(), L"");
  }
  // Only the F6000 is checked to return its journal field as it was set.
  f6000.m_strJournal = L"changed";
  EXPECT_EQ(f6000.GetJournalString(), L"changed");
}

}  // namespace
