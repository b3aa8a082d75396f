// The Epson SureColor T-series: its settings document written and read back,
// read from hand-written and damaged documents, its record, copying, and the
// raw data it builds with a scripted identity.
#include <kvxspooldata/devices/epson/ByteVector.h>
#include <kvxspooldata/devices/epson/StrObEpsonScTx000.h>
#include <kvxspooldata/devices/epson/StrObEpsonS40600.h>
#include <kvxspooldata/platform/Host.h>
#include <kvxspooldata/platform/StringTable.h>
#include <kvxspooldata/spooldata/Record.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "support/EpsonRun.h"
#include "support/HostFakes.h"
#include "support/RecordBytes.h"

#ifdef KVX_TOOL_PATH
#include <nlohmann/json.hpp>

#include "support/ToolProcess.h"
#endif

namespace {

using kvx::test::Hex;
using kvx::test::Remote;

using Data = CStrObEpsonDevData<CDevParmsDataScTx000>;

// An identity that answers what the test set.
class ScriptedIdentity final : public kvx::IIdentity {
 public:
  // Each answer is a public field below, so a test changes the identity by assigning user,
  // computer or os. The application name is fixed.
  CStringW UserName() override { return user; }
  CStringW ComputerName() override { return computer; }
  CStringW OsVersion() override { return os; }
  CStringW ApplicationName() override { return L"tests"; }

  CStringW user = L"operator";
  CStringW computer = L"RIP-PC";
  CStringW os = L"10.0.19045";
};

class ScopedIdentity {
 public:
  // identity_ is declared before previous_, so it already exists when SetIdentity installs it.
  // Whatever SetIdentity returns is kept and put back by the destructor, so the scripted identity
  // lasts only for the enclosing scope.
  ScopedIdentity() : identity_(std::make_shared<ScriptedIdentity>()), previous_(kvx::SetIdentity(identity_)) {}
  ~ScopedIdentity() { kvx::SetIdentity(previous_); }
  // Lets a test reach the scripted fields while the identity is installed.
  ScriptedIdentity* operator->() { return identity_.get(); }

 private:
  std::shared_ptr<ScriptedIdentity> identity_;
  std::shared_ptr<kvx::IIdentity> previous_;
};

// Gives a UTF-8 std::string, so gtest prints differing documents readably.
std::string Utf8(const CStringW& text) { return kvx::WideToUtf8(text.view()); }

// Fails the test unless SaveToXml returns 1. With both flags at 1 the text starts with the XML
// declaration, which the round-trip test checks.
CStringW Document(Data& data, int declaration = 1, int indent = 1) {
  CStringW text;
  EXPECT_EQ(data.SaveToXml(text, declaration, indent), 1);
  return text;
}

// Fails the test, printing the document, unless LoadFromXml returns 1. The Data is returned by
// value.
Data Read(const wchar_t* document) {
  Data data;
  EXPECT_EQ(data.LoadFromXml(document, 1, 0), 1) << Utf8(document);
  return data;
}

// The values a fresh CDevParmsDataScTx000 holds, used wherever no DevParms element was read.
void ExpectDefaults(const CDevParmsDataScTx000& d) {
  EXPECT_EQ(d.m_ePaperSource, MSP_ROLL1);
  EXPECT_EQ(d.m_eBlackInkMode, BIM_MATTE);
  EXPECT_EQ(d.m_eDirection, DIR_BIDIRECTIONAL);
  EXPECT_EQ(d.m_eMediaMode, MEM_USER_DEFINED);
  EXPECT_EQ(d.m_nILV, 1);
  EXPECT_EQ(d.m_nRollCount, 1);
  EXPECT_EQ(d.m_eMediaType, MET_SHEET);
  EXPECT_EQ(d.m_nMediaSelection, 0);
  EXPECT_EQ(d.m_ePlatenGap, PGA_PANEL);
  EXPECT_EQ(d.m_eCutMode, CUM_OFF);
  EXPECT_EQ(d.m_dPaperFeedAdjustment, 0.0);
  EXPECT_EQ(d.m_nPaperSuction, 0);
  EXPECT_EQ(d.m_dPaperFeedOffset, 0.0);
  EXPECT_EQ(d.m_nDryingTimePerPage, 0);
  EXPECT_EQ(d.m_nWeave, 0);
  EXPECT_EQ(d.m_nDotSize, 0);
}

// Every field away from its default.
Data FilledData() {
  Data data;
  data.m_nPageFormatTop = 120;
  data.m_nPageFormatBottom = -5;
  data.m_nPaperWidth = 30000;
  data.m_nPaperLength = 40000;
  data.m_nREH = 7;
  data.m_nREV = 8;
  data.m_nUnitDivisorVertical = 4;
  data.m_nUnitDivisorHorizontal = 2;
  data.m_nBorderless = 1;
  // The job name holds <, &, quotes and a non-ASCII letter. The written document must escape them,
  // and the round trip proves they come back unchanged.
  data.m_strJobName = L"Poster <A&B> \"\u00e9\"";
  data.m_strJournal = L"PrintData changed:\r\nline";
  CDevParmsDataScTx000& d = data.m_DevParms;
  d.m_ePaperSource = MSP_AUTO_ROLL;
  d.m_eBlackInkMode = BIM_BOTH_ANY;
  d.m_eDirection = DIR_UNIDIRECTIONAL;
  d.m_eMediaMode = MEM_PRINTER_DEFINED;
  d.m_eMediaType = MET_ROLL2;
  d.m_nMediaSelection = 7;
  d.m_ePlatenGap = PGA_MINIMUM;
  d.m_ePaperFeedMode = PFM_USER;
  d.m_ePaperSuctionMode = PSM_USER;
  d.m_ePaperTension = PTE_HIGHER;
  d.m_ePaperThicknessMode = PTM_USER;
  d.m_eFeedOffsetMode = POM_USER;
  d.m_eCutMode = CUM_PRINT_LINE;
  d.m_eBorderlessCutMode = BCM_DOUBLE;
  d.m_dPaperFeedAdjustment = 0.1;
  d.m_nPaperSuction = 168;
  d.m_dPaperThickness = 1.3;
  d.m_dPaperFeedOffset = -0.7;
  d.m_nDryingTimePerPage = 3600;
  d.m_eMoveFullWidth = MFW_ON;
  d.m_nILV = 3;
  d.m_nWeave = 9;
  d.m_nDotSize = 17;
  d.m_nRollCount = 2;
  return data;
}

TEST(SureColorDocument, WrittenAndReadBackEqual) {
  Data original = FilledData();
  const CStringW text = Document(original);
  Data copy = Read(text.GetString());
  // Writing the read copy must give the same text, so reading loses nothing that the writer puts
  // out.
  EXPECT_EQ(Utf8(Document(copy)), Utf8(text));
  EXPECT_EQ(copy.m_nUnitDivisorHorizontal, 2);
  EXPECT_EQ(copy.m_nUnitDivisorVertical, 4);
  EXPECT_EQ(copy.m_strJobName, original.m_strJobName);
  EXPECT_EQ(copy.m_strJournal, original.m_strJournal);
  EXPECT_EQ(copy.m_DevParms.m_dPaperFeedAdjustment, 0.1);
  EXPECT_EQ(copy.m_DevParms.m_dPaperFeedOffset, -0.7);
  EXPECT_EQ(copy.m_DevParms.m_dPaperThickness, 1.3);
  EXPECT_EQ(copy.m_DevParms.m_eMediaType, MET_ROLL2);
  EXPECT_EQ(copy.m_DevParms.m_nRollCount, 2);

  // The writer's order: MSH before MSV, the device options last, each
  // option in its place.
  const std::string xml = Utf8(text);
  // rfind at position 0 checks that the document begins with the declaration.
  EXPECT_EQ(xml.rfind("<?xml", 0), 0u) << xml;
  EXPECT_LT(xml.find("<MSH>2</MSH>"), xml.find("<MSV>4</MSV>"));
  EXPECT_LT(xml.find("<PWM>"), xml.find("<JON>"));
  EXPECT_LT(xml.find("<JOS>"), xml.find("<DevParms>"));
  EXPECT_NE(xml.find("<DevParms>"), std::string::npos);
  EXPECT_NE(xml.find("<DevParmsEpsonScTx000>"), std::string::npos);
  // Each device tag must be found after the previous one, which fixes the writer's order for all
  // 24 options.
  std::size_t previous = 0;
  for (const char* tag : {"PSO", "BIM", "DIR", "MEM", "MET", "MIN", "PGA", "PFM", "PSM", "PTE", "PTM", "POM", "CUM",
                          "BCM", "PAF", "PAS", "PAT", "PFO", "DTP", "MFW", "ILV", "MIW", "DSM", "NRL"}) {
    const std::size_t at = xml.find(std::string("<") + tag + ">");
    ASSERT_NE(at, std::string::npos) << tag;
    EXPECT_GT(at, previous) << tag;
    previous = at;
  }
  // 0.1 and -0.7 are written in their short decimal form, without trailing digits.
  EXPECT_NE(xml.find("<PAF>0.1</PAF>"), std::string::npos);
  EXPECT_NE(xml.find("<PFO>-0.7</PFO>"), std::string::npos);
}

TEST(SureColorDocument, WithoutDeviceOptionsKeepsTheirDefaults) {
  // A document with no DevParms. The three outer fields are read, the absent horizontal divisor
  // stays 0, and every device option keeps its default.
  Data data = Read(L"<StrObEpsonDevData><TOP>5</TOP><MSV>3</MSV><JON>job</JON></StrObEpsonDevData>");
  EXPECT_EQ(data.m_nPageFormatTop, 5);
  EXPECT_EQ(data.m_nUnitDivisorVertical, 3);
  EXPECT_EQ(data.m_nUnitDivisorHorizontal, 0);
  EXPECT_EQ(data.m_strJobName, L"job");
  ExpectDefaults(data.m_DevParms);
}

TEST(SureColorDocument, MissingElementsKeepValuesAndUnknownOnesAreIgnored) {
  Data data = FilledData();
  // The document is loaded over FilledData, so a field it lacks keeps its filled value. The
  // version attribute and the a="b" attribute have no effect.
  ASSERT_EQ(data.LoadFromXml(LR"(<StrObEpsonDevData version="9">
      <Extra><TOP>999</TOP></Extra>
      <BOT>11</BOT>
      <Unknown>1</Unknown>
      <DevParms>
        <DevParmsEpsonScTx000 a="b">
          <PAS>40</PAS>
          <XYZ>5</XYZ>
          <Group><BIM>0</BIM></Group>
        </DevParmsEpsonScTx000>
      </DevParms>
    </StrObEpsonDevData>)",
                             1, 0),
            1);
  // Only direct children of the root and of DevParmsEpsonScTx000 count. TOP inside Extra and BIM
  // inside Group change nothing, and Unknown and XYZ are skipped.
  EXPECT_EQ(data.m_nPageFormatTop, 120) << "an element inside an unknown one is not a field";
  EXPECT_EQ(data.m_nPageFormatBottom, 11);
  EXPECT_EQ(data.m_nPaperWidth, 30000);
  EXPECT_EQ(data.m_strJobName, FilledData().m_strJobName);
  EXPECT_EQ(data.m_DevParms.m_nPaperSuction, 40);
  EXPECT_EQ(data.m_DevParms.m_eBlackInkMode, BIM_BOTH_ANY);
  EXPECT_EQ(data.m_DevParms.m_dPaperFeedOffset, -0.7);
}

TEST(SureColorDocument, PlainAndIndentedDocumentsReadAlike) {
  // The same values appear in reversed element order, with a declaration and line breaks, and PAF
  // is written as -1 in one and -1.0 in the other. Both documents must write out identically.
  const wchar_t* plain =
      L"<StrObEpsonDevData><PDX>100</PDX><MSH>2</MSH><MSV>4</MSV><JON>a b</JON><DevParms><DevParmsEpsonScTx000>"
      L"<BIM>0</BIM><PAF>-1</PAF><NRL>2</NRL></DevParmsEpsonScTx000></DevParms></StrObEpsonDevData>";
  const wchar_t* indented =
      L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      L"<StrObEpsonDevData>\n  <JON>a b</JON>\n  <MSV>4</MSV>\n  <MSH>2</MSH>\n  <PDX>100</PDX>\n"
      L"  <DevParms>\n    <DevParmsEpsonScTx000>\n      <NRL>2</NRL>\n      <PAF>-1.0</PAF>\n"
      L"      <BIM>0</BIM>\n    </DevParmsEpsonScTx000>\n  </DevParms>\n</StrObEpsonDevData>\n";
  Data a = Read(plain);
  Data b = Read(indented);
  EXPECT_EQ(Utf8(Document(a)), Utf8(Document(b)));
  EXPECT_EQ(b.m_nPaperWidth, 100);
  EXPECT_EQ(b.m_strJobName, L"a b");
  EXPECT_EQ(b.m_DevParms.m_dPaperFeedAdjustment, -1.0);
  // The number 0 read for BIM maps to BIM_PHOTO.
  EXPECT_EQ(b.m_DevParms.m_eBlackInkMode, BIM_PHOTO);
  EXPECT_EQ(b.m_DevParms.m_nRollCount, 2);
}

TEST(SureColorDocument, TextsThatAreNotNumbers) {
  struct Case {
    const wchar_t* element;
    const wchar_t* text;
    std::function<void(const Data&)> check;
  };
  // Each case starts from FilledData, so a kept value shows as BIM_BOTH_ANY or MSP_AUTO_ROLL,
  // while a failed int or double shows as 0. 99999999999 is beyond a 32-bit int and also gives 0,
  // and 1,5 with a comma is not read as a number.
  const Case cases[] = {
      // An enumeration keeps its value; an int or a double becomes 0.
      {L"BIM", L"matte", [](const Data& d) { EXPECT_EQ(d.m_DevParms.m_eBlackInkMode, BIM_BOTH_ANY); }},
      {L"PSO", L"4x", [](const Data& d) { EXPECT_EQ(d.m_DevParms.m_ePaperSource, MSP_AUTO_ROLL); }},
      {L"PAS", L"lots", [](const Data& d) { EXPECT_EQ(d.m_DevParms.m_nPaperSuction, 0); }},
      {L"PAF", L"1,5", [](const Data& d) { EXPECT_EQ(d.m_DevParms.m_dPaperFeedAdjustment, 0.0); }},
      {L"DTP", L"99999999999", [](const Data& d) { EXPECT_EQ(d.m_DevParms.m_nDryingTimePerPage, 0); }},
      // Blanks around a number do not count; doubles in any usual form.
      {L"PAS", L"  42\n ", [](const Data& d) { EXPECT_EQ(d.m_DevParms.m_nPaperSuction, 42); }},
      {L"BIM", L" 2 ", [](const Data& d) { EXPECT_EQ(d.m_DevParms.m_eBlackInkMode, BIM_BOTH_RECOMMENDED); }},
      {L"PAF", L"0.5", [](const Data& d) { EXPECT_EQ(d.m_DevParms.m_dPaperFeedAdjustment, 0.5); }},
      {L"PAF", L"-2.0", [](const Data& d) { EXPECT_EQ(d.m_DevParms.m_dPaperFeedAdjustment, -2.0); }},
      {L"PAT", L"1e+20", [](const Data& d) { EXPECT_EQ(d.m_DevParms.m_dPaperThickness, 1e20); }},
  };
  for (const Case& c : cases) {
    Data data = FilledData();
    CStringW text;
    // Builds a document with a single device element, inserting each wide text as it stands.
    text.Format(L"<StrObEpsonDevData><DevParms><DevParmsEpsonScTx000><%s>%s</%s></DevParmsEpsonScTx000></DevParms>"
                L"</StrObEpsonDevData>",
                c.element, c.text, c.element);
    SCOPED_TRACE(Utf8(text));
    ASSERT_EQ(data.LoadFromXml(text.GetString(), 1, 0), 1);
    c.check(data);
  }

  // The outer element's numbers and texts, the same way.
  Data data = FilledData();
  // The outer fields: TOP holding a word becomes 0, BOT with blanks reads 9, an empty JON clears
  // the job name, and JOS sets the journal.
  ASSERT_EQ(data.LoadFromXml(L"<StrObEpsonDevData><TOP>top</TOP><BOT> 9 </BOT><JON></JON><JOS>x</JOS>"
                             L"</StrObEpsonDevData>",
                             1, 0),
            1);
  EXPECT_EQ(data.m_nPageFormatTop, 0);
  EXPECT_EQ(data.m_nPageFormatBottom, 9);
  EXPECT_EQ(data.m_strJobName, L"") << "an element that is there but empty gives an empty text";
  EXPECT_EQ(data.m_strJournal, L"x");
}

TEST(SureColorObject, RecordHoldsTheDocumentAndLoadsBack) {
  CStrObEpsonScTx000 object;
  object.m_Data = FilledData();
  const std::string record = kvx::test::SaveToBytes(object);
  // 4 + 18 + 4 bytes: the class name as Text, that is a four-byte length and its 18 characters,
  // then the version int 1.
  EXPECT_EQ(record.substr(0, 4 + 18 + 4), kvx::test::Text("CStrObEpsonScTx000") + kvx::test::Int32(1));

  CStrObEpsonScTx000 loaded;
  kvx::test::LoadFromBytes(loaded, record);
  // The loaded object writes the same document and the same record, so the record carries the
  // whole of the settings.
  EXPECT_EQ(Utf8(loaded.Document()), Utf8(object.Document()));
  EXPECT_EQ(kvx::test::SaveToBytes(loaded), record);

  // The record field is the document, as the tools show and set it.
  const std::vector<kvx::FieldValue> fields = kvx::DumpFields(object);
  // The record has exactly one field: the whole document as UTF-8 text, which is what the tools
  // show and set.
  ASSERT_EQ(fields.size(), 1u);
  EXPECT_EQ(fields[0].name, "m_strDevData");
  EXPECT_EQ(std::get<std::string>(fields[0].value), Utf8(object.Document()));
  CStrObEpsonScTx000 set;
  std::string error;
  // Setting the field reads the document into m_Data. PDX gives width 77, and with no DevParms
  // element every device option stays at its default.
  kvx::FieldValue value{.name = "m_strDevData", .type = kvx::FieldType::StringW, .since = 1,
                        .value = std::string("<StrObEpsonDevData><PDX>77</PDX></StrObEpsonDevData>")};
  ASSERT_TRUE(kvx::SetField(set, "m_strDevData", value, &error)) << error;
  EXPECT_EQ(set.m_Data.m_nPaperWidth, 77);
  ExpectDefaults(set.m_Data.m_DevParms);
}

TEST(SureColorObject, NewerVersionIsRefusedWithItsMessage) {
  kvx::test::ScopedLogCapture log;
  CStrObEpsonScTx000 object;
  // A record whose version int is 2, one above the version 1 the class reads.
  const std::string record = kvx::test::Text("CStrObEpsonScTx000") + kvx::test::Int32(2) + kvx::test::Int32(0);
  try {
    kvx::test::LoadFromBytes(object, record);
    FAIL() << "a version 2 record loaded";
  } catch (const CStringW& message) {
    const std::string text = Utf8(message);
    // The message must start with the class's Load marker and carry both the version text and the
    // device explanation. The same message must also appear in the log.
    EXPECT_EQ(text.rfind("***CStrObEpsonScTx000::Load#", 0), 0u) << text;
    EXPECT_NE(text.find(": Invalid spool file: expected version is 1; actual is 2(Unable to load device parameters "
                        "for Epson SurecColor Tx000. Unknown version of data.)"),
              std::string::npos)
        << text;
    EXPECT_TRUE(log.Contains(message));
  }
}

TEST(SureColorObject, DocumentThatDoesNotParseLeavesDefaultsAndIsLogged) {
  kvx::test::ScopedLogCapture log;
  CStrObEpsonScTx000 object;
  // The document breaks off before its closing tags.
  CStringW damaged = L"<StrObEpsonDevData><PDX>5</PDX><DevParms><DevParmsEpsonScTx000><BIM>0</BIM>";
  CWriteStringStream stream;
  // The record as the stream writes it: class name, version 1, then the damaged document.
  stream << "CStrObEpsonScTx000" << 1 << damaged;
  kvx::test::LoadFromBytes(object, stream.Data().str());
  // The load does not throw and applies nothing. Even PDX 5, which comes before the damage, is not
  // taken, and the device options keep their defaults.
  EXPECT_EQ(object.m_Data.m_nPaperWidth, 0);
  ExpectDefaults(object.m_Data.m_DevParms);
  EXPECT_TRUE(log.Contains(L"CStrObEpsonScTx000: the device parameters do not parse"));
}

TEST(SureColorObject, CopyDataTakesTheWholeDocumentFromItsOwnClassOnly) {
  CStrObEpsonScTx000 source;
  source.m_Data = FilledData();
  CStrObEpsonScTx000 target;
  // Copying from the same class takes the document as a whole, roll count and journal included.
  target.CopyData(source);
  EXPECT_EQ(Utf8(target.Document()), Utf8(source.Document()));
  EXPECT_EQ(target.m_Data.m_DevParms.m_nRollCount, 2);
  EXPECT_EQ(target.GetJournalString(), L"PrintData changed:\r\nline");

  CStrObEpsonScTx000 untouched;
  CStrObEpsonS40600 other;
  // Copying from an S40600 leaves the document just as a fresh object's.
  untouched.CopyData(other);
  EXPECT_EQ(Utf8(untouched.Document()), Utf8(CStrObEpsonScTx000().Document()));
  EXPECT_EQ(untouched.GetNumPropertyPage(), 1);
  EXPECT_EQ(untouched.NeedsPortCommunication(), 0);
}

TEST(SureColorMedia, ListsFollowMediaModeAndBlackInk) {
  using kvx::surecolor::MediaList;
  // 23 predefined media in all. Photo lists 12 of them and matte 13, so 12 + 13 - 23 = 2 media
  // fall in both. That matches the two entries BIM_BOTH_RECOMMENDED lists, codes 128 and 146.
  EXPECT_EQ(kvx::surecolor::PredefinedMedia().size(), 23u);
  const auto both = MediaList(MEM_PREDEFINED, BIM_BOTH_RECOMMENDED);
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[0].text, L"Singleweight Matte Paper");
  EXPECT_EQ(both[0].value, 128);
  EXPECT_EQ(both[1].text, L"Singleweight Matte Paper (line drawing)");
  EXPECT_EQ(both[1].value, 146);
  // Photo takes classes 1 and 3, matte 2 and 3, any medium all.
  EXPECT_EQ(MediaList(MEM_PREDEFINED, BIM_PHOTO).size(), 12u);
  EXPECT_EQ(MediaList(MEM_PREDEFINED, BIM_MATTE).size(), 13u);
  EXPECT_EQ(MediaList(MEM_PREDEFINED, BIM_BOTH_ANY).size(), 23u);
  EXPECT_EQ(MediaList(MEM_PREDEFINED, BIM_PHOTO)[0].value, 11);
  EXPECT_EQ(MediaList(MEM_PREDEFINED, BIM_MATTE)[0].text, L"Plain Paper");

  // Printer-defined mode lists ten slots by number, right-aligned in two characters (" 1" to
  // "10"), each with its slot number as value. Panel-settings and user-defined modes list no
  // media.
  const auto slots = MediaList(MEM_PRINTER_DEFINED, BIM_PHOTO);
  ASSERT_EQ(slots.size(), 10u);
  EXPECT_EQ(slots[0].text, L" 1");
  EXPECT_EQ(slots[8].text, L" 9");
  EXPECT_EQ(slots[9].text, L"10");
  EXPECT_EQ(slots[9].value, 10);
  EXPECT_TRUE(MediaList(MEM_PANEL_SETTINGS, BIM_BOTH_ANY).empty());
  EXPECT_TRUE(MediaList(MEM_USER_DEFINED, BIM_BOTH_ANY).empty());
}

TEST(SureColorByteVector, ObjectsAppendTheirBytes) {
  using namespace NSByteVector;
  // C1BDat prefixes a one-byte length and C2BDat a two-byte little-endian one. CByteSeq repeats a
  // byte, CLeWord and CLeDword write little-endian, and a string literal adds its characters
  // without the closing null.
  const ByteVector text{'a', 'b', 'c'};
  ByteVector out{0xEE};
  Append(out, C1BDat(text));
  Append(out, C2BDat(text));
  Append(out, CByteSeq(0x11, 3));
  Append(out, CLeWord(0x1234));
  Append(out, CLeDword(0x89ABCDEF));
  Append(out, "xy");
  const ByteVector expected{0xEE, 3, 'a', 'b', 'c', 3, 0, 'a', 'b', 'c', 0x11, 0x11, 0x11,
                            0x34, 0x12, 0xEF, 0xCD, 0xAB, 0x89, 'x', 'y'};
  EXPECT_EQ(out, expected);
  // operator+ appends a byte or an object to a copy, giving 1, 2 and then 0x0304 as the bytes 4,
  // 3.
  EXPECT_EQ(ByteVector{1} + std::uint8_t{2} + CLeWord(0x0304), (ByteVector{1, 2, 4, 3}));
  // 256 bytes cannot fit a one-byte length, so C1BDat throws std::length_error.
  const ByteVector tooLong(256, 0);
  EXPECT_THROW(Append(out, C1BDat(tooLong)), std::length_error);
}

// --- raw data ---------------------------------------------------------------

std::string SureColorPrologue() {
  static const char kPreamble[] = "\x00\x00\x00\x1b\x01@EJL 1284.4\n@EJL     \n\x1b@\x1b(R\x08\x00\x00REMOTE1";
  // 16384 filler bytes of 0x11, then the preamble. sizeof - 1 keeps the preamble's embedded null
  // bytes and drops only the literal's closing null; a construction from a plain char pointer
  // would stop at the first null.
  return std::string(16384, '\x11') + std::string(kPreamble, sizeof kPreamble - 1);
}

kvx::test::EpsonRun SureColorRun(CStrObEpsonScTx000& object) {
  // Splits the raw bytes into commands after the prologue. A parse error fails the test, and the
  // run is returned either way.
  kvx::test::EpsonRun run = kvx::test::ParseEpsonRun(kvx::test::RawBytes(object), SureColorPrologue());
  EXPECT_EQ(run.error, "");
  return run;
}

// Serves both for command parameters and for whole ESC sequences in the expectations.
std::string Bytes(std::initializer_list<int> values) { return kvx::test::Command("", values); }

// The JX parameters for these texts (already cut).
std::string Identification(const std::string& job, const std::string& user, const std::string& computer,
                           const std::string& os) {
  // Five fixed bytes, then for each text a tag, a one-byte length and the bytes. The tags are 0x08
  // job, 0x0C user, 0x0D computer, 0x17 version and 0x18 the fixed application text. The length
  // goes through a char cast, so callers pass texts that are already cut.
  std::string out = Bytes({0, 0, 1, 1, 1});
  auto row = [&](int tag, const std::string& text) {
    out += static_cast<char>(tag);
    out += static_cast<char>(text.size());
    out += text;
  };
  row(0x08, job);
  row(0x0C, user);
  row(0x0D, computer);
  row(0x17, os);
  row(0x18, "Orvelind RIP 17.5.5.0350");
  return out;
}

// Non-default top, bottom, size, divisors, weave and dot size make each page-setup field show;
// every other setting stays at its default.
TEST(SureColorRaw, DefaultObjectGivesTheWholeRun) {
  ScopedIdentity identity;
  CStrObEpsonScTx000 object;
  object.m_Data.m_strJobName = L"Banner";
  object.m_Data.m_nUnitDivisorVertical = 4;
  object.m_Data.m_nUnitDivisorHorizontal = 2;
  object.m_Data.m_nPageFormatTop = 0x01020304;
  object.m_Data.m_nPageFormatBottom = -1;
  object.m_Data.m_nPaperWidth = 14400;
  object.m_Data.m_nPaperLength = 28800;
  object.m_Data.m_DevParms.m_nWeave = 5;
  object.m_Data.m_DevParms.m_nDotSize = 17;

  std::string expected = SureColorPrologue();
  // The version 10.0.19045 goes as major.minor(build), cut to ten bytes. 10.0(19045) has eleven,
  // so the closing bracket is dropped.
  expected += Remote("JX", Identification("Banner", "operator", "RIP-PC", "10.0(19045"));
  // With the default user-defined media mode, MI carries 0xFF 0xFF where a media code would go.
  expected += Remote("MI", {0, 1, 0xFF, 0xFF});
  // The four SN settings 0x01, 0x04, 0x05 and 0x89 each carry 0 for the default values.
  expected += Remote("SN", {0, 0x01, 0}) + Remote("SN", {0, 0x04, 0}) + Remote("SN", {0, 0x05, 0}) +
              Remote("SN", {0, 0x89, 0});
  // PH carries 0x80 with the default thickness mode.
  expected += Remote("PH", {0, 0x80});
  expected += Remote("SN", {0, 0x82, 0}) + Remote("SN", {0, 0x08, 0}) + Remote("SN", {0, 0x84, 0});
  // Roll 1 with cut off: FP is all zeros, the paper path is 3 0, and AC sends 0 then 0x40.
  expected += Remote("FP", {0, 0, 0}) + Remote("PP", {0, 3, 0}) + Remote("AC", {0, 0}) + Remote("AC", {0, 0x40});
  expected += Remote("EX", {0, 0, 0, 0, 5, 0}) + Remote("EX", {0, 0, 0, 0, 0x14, 0});
  // DR gives the drying time as two little-endian bytes after the 1; for example 3600 = 0x0E10
  // goes as 0x10 0x0E. IK is 0x51 for the default matte black ink, 0x31 for photo and 0x71 for
  // both modes.
  expected += Remote("DR", {0, 1, 0, 0}) + Remote("IK", {0, 0x51});
  expected += Bytes({0x1B, 0, 0, 0, 0x1B, '@'});
  expected += Bytes({0x1B, '(', 'G', 1, 0, 1});
  // The vertical divisor's low byte appears twice and the horizontal's once, then 2880 as 0x40
  // 0x0B. ESC ( D repeats 2880 before the two divisors.
  expected += Bytes({0x1B, '(', 'U', 5, 0, 4, 4, 2, 0x40, 0x0B});
  // 0 for bidirectional printing; unidirectional gives 1.
  expected += Bytes({0x1B, 'U', 0});
  expected += Bytes({0x1B, '(', 'K', 2, 0, 0, 2});
  // Weave 5 here and, on the next line, dot size 17.
  expected += Bytes({0x1B, '(', 'i', 3, 0, 1, 5, 0});
  expected += Bytes({0x1B, '(', 'e', 2, 0, 0, 17});
  // Top 0x01020304 goes as four little-endian bytes, and bottom -1 as four 0xFF bytes.
  expected += Bytes({0x1B, '(', 'c', 8, 0, 4, 3, 2, 1, 0xFF, 0xFF, 0xFF, 0xFF});
  // Width 14400 = 0x3840 and length 28800 = 0x7080, each as four little-endian bytes.
  expected += Bytes({0x1B, '(', 'S', 8, 0, 0x40, 0x38, 0, 0, 0x80, 0x70, 0, 0});
  expected += Bytes({0x1B, '(', 'D', 4, 0, 0x40, 0x0B, 4, 2});
  const std::string raw = kvx::test::RawBytes(object);
  // The hex comparison starts at byte 16000, inside the filler; the size check covers the total
  // length.
  EXPECT_EQ(Hex(raw.substr(16000)), Hex(expected.substr(16000)));
  EXPECT_EQ(raw.size(), expected.size());
}

TEST(SureColorRaw, DerivedValues) {
  ScopedIdentity identity;
  struct Case {
    const char* name;
    std::function<void(Data&)> set;
    std::function<void(const kvx::test::EpsonRun&)> check;
  };
  auto first = [](const kvx::test::EpsonRun& run, const char* letters) {
    const auto all = run.All(letters);
    return all.empty() ? std::string("<none>") : all.front();
  };
  const Case cases[] = {
      {"panel settings send neutral user values",
       [](Data& d) {
         d.m_DevParms.m_eMediaMode = MEM_PANEL_SETTINGS;
         d.m_DevParms.m_ePaperFeedMode = PFM_USER;
         d.m_DevParms.m_dPaperFeedAdjustment = 1.0;
         d.m_DevParms.m_ePlatenGap = PGA_SMALL;
       },
       [&](const kvx::test::EpsonRun& run) {
         // In panel-settings mode all four SN settings go as 0 and PH as 0x80, even with a user
         // feed of 1.0 and a small gap set.
         EXPECT_EQ(run.Setting(0x01), Bytes({0}));
         EXPECT_EQ(run.Setting(0x04), Bytes({0}));
         EXPECT_EQ(run.Setting(0x05), Bytes({0}));
         EXPECT_EQ(run.Setting(0x89), Bytes({0}));
         EXPECT_EQ(first(run, "PH"), Bytes({0, 0x80}));
         EXPECT_EQ(first(run, "MI"), Bytes({0, 1, 0xFF, 0xFF}));
       }},
      {"manual source: no cut, manual path",
       [](Data& d) {
         d.m_DevParms.m_ePaperSource = MSP_MANUAL;
         d.m_DevParms.m_eCutMode = CUM_ON;
         d.m_nBorderless = 1;
         d.m_DevParms.m_eBorderlessCutMode = BCM_SINGLE;
       },
       [&](const kvx::test::EpsonRun& run) {
         // A manual source sends no cut. AC stays 0 then 0x40 though cut is on, and SN 0x84 stays
         // 0 despite the single borderless cut. With the borderless switch at 1, FP carries 0xD5
         // 0xFF.
         EXPECT_EQ(run.All("AC"), (std::vector<std::string>{Bytes({0, 0}), Bytes({0, 0x40})}));
         EXPECT_EQ(first(run, "PP"), Bytes({0, 2, 0}));
         EXPECT_EQ(run.Setting(0x84), Bytes({0}));
         EXPECT_EQ(first(run, "FP"), Bytes({0, 0xD5, 0xFF}));
       }},
      {"roll 2 with cut, print line",
       [](Data& d) {
         d.m_DevParms.m_ePaperSource = MSP_ROLL2;
         d.m_DevParms.m_eCutMode = CUM_PRINT_LINE;
       },
       [&](const kvx::test::EpsonRun& run) {
         // Roll 2 with a cut at the print line gives 2 as the first AC value.
         EXPECT_EQ(first(run, "AC"), Bytes({0, 2}));
         // PP's last two bytes follow the source: roll 1 gives 3 0, roll 2 3 1, automatic roll 3
         // 0x80, manual 2 0 and front 2 1. The unknown value 9 gives 2 0, the same as manual.
         EXPECT_EQ(first(run, "PP"), Bytes({0, 3, 1}));
       }},
      {"paths of the front sheet, automatic roll and an unknown source",
       [](Data& d) { d.m_DevParms.m_ePaperSource = MSP_AUTO_ROLL; },
       [&](const kvx::test::EpsonRun& run) { EXPECT_EQ(first(run, "PP"), Bytes({0, 3, 0x80})); }},
      {"front", [](Data& d) { d.m_DevParms.m_ePaperSource = MSP_MANUAL_FRONT; },
       [&](const kvx::test::EpsonRun& run) { EXPECT_EQ(first(run, "PP"), Bytes({0, 2, 1})); }},
      {"unknown source", [](Data& d) { d.m_DevParms.m_ePaperSource = static_cast<enmMediaSourcePath>(9); },
       [&](const kvx::test::EpsonRun& run) { EXPECT_EQ(first(run, "PP"), Bytes({0, 2, 0})); }},
      {"feed adjustment clamped high",
       [](Data& d) {
         d.m_DevParms.m_ePaperFeedMode = PFM_USER;
         // In SN 0x04, 1.6 lies above the range and goes as 255, -2.0 lies below it and goes as 1,
         // and NaN goes as 101, the value for 0.
         d.m_DevParms.m_dPaperFeedAdjustment = 1.6;
       },
       [&](const kvx::test::EpsonRun& run) { EXPECT_EQ(run.Setting(0x04), Bytes({255})); }},
      {"feed adjustment clamped low",
       [](Data& d) {
         d.m_DevParms.m_ePaperFeedMode = PFM_USER;
         d.m_DevParms.m_dPaperFeedAdjustment = -2.0;
       },
       [&](const kvx::test::EpsonRun& run) { EXPECT_EQ(run.Setting(0x04), Bytes({1})); }},
      {"feed adjustment NaN counts as 0",
       [](Data& d) {
         d.m_DevParms.m_ePaperFeedMode = PFM_USER;
         d.m_DevParms.m_dPaperFeedAdjustment = std::numeric_limits<double>::quiet_NaN();
       },
       [&](const kvx::test::EpsonRun& run) { EXPECT_EQ(run.Setting(0x04), Bytes({101})); }},
      {"user suction, tension, thickness and gap",
       [](Data& d) {
         d.m_DevParms.m_ePaperSuctionMode = PSM_USER;
         d.m_DevParms.m_nPaperSuction = 168;
         d.m_DevParms.m_ePaperTension = PTE_HIGH;
         d.m_DevParms.m_ePaperThicknessMode = PTM_USER;
         d.m_DevParms.m_dPaperThickness = 1.5;
         d.m_DevParms.m_ePlatenGap = PGA_MEDIUM;
       },
       [&](const kvx::test::EpsonRun& run) {
         // User suction 168 goes to SN 0x05 as 85. The high tension and the medium gap set SN 0x89
         // and SN 0x01 to 2, and a thickness of 1.5 gives PH 15.
         EXPECT_EQ(run.Setting(0x05), Bytes({85}));
         EXPECT_EQ(run.Setting(0x89), Bytes({2}));
         EXPECT_EQ(first(run, "PH"), Bytes({0, 15}));
         EXPECT_EQ(run.Setting(0x01), Bytes({2}));
       }},
      {"suction off and thickness beyond the range",
       [](Data& d) {
         d.m_DevParms.m_ePaperSuctionMode = PSM_OFF;
         d.m_DevParms.m_nPaperSuction = 100;
         d.m_DevParms.m_ePaperThicknessMode = PTM_USER;
         d.m_DevParms.m_dPaperThickness = 1e300;
       },
       [&](const kvx::test::EpsonRun& run) {
         // With suction off, SN 0x05 is 0 whatever the value. A thickness of 1e300 gives the same
         // 15 as 1.5.
         EXPECT_EQ(run.Setting(0x05), Bytes({0}));
         EXPECT_EQ(first(run, "PH"), Bytes({0, 15}));
       }},
      {"feed offset sent whatever the media mode",
       [](Data& d) {
         // SN 0x82 carries the user feed offset even in panel-settings mode: -0.7 goes as 1, while
         // 5.0 lies above the range and goes as 141.
         d.m_DevParms.m_eMediaMode = MEM_PANEL_SETTINGS;
         d.m_DevParms.m_eFeedOffsetMode = POM_USER;
         d.m_DevParms.m_dPaperFeedOffset = -0.7;
       },
       [&](const kvx::test::EpsonRun& run) { EXPECT_EQ(run.Setting(0x82), Bytes({1})); }},
      {"feed offset clamped", [](Data& d) {
         d.m_DevParms.m_eFeedOffsetMode = POM_USER;
         d.m_DevParms.m_dPaperFeedOffset = 5.0;
       },
       [&](const kvx::test::EpsonRun& run) { EXPECT_EQ(run.Setting(0x82), Bytes({141})); }},
      {"borderless switch off with a borderless cut mode",
       [](Data& d) {
         // With the switch at 0 the borderless cut mode is not sent and FP stays zero.
         d.m_nBorderless = 0;
         d.m_DevParms.m_eBorderlessCutMode = BCM_DOUBLE;
       },
       [&](const kvx::test::EpsonRun& run) {
         EXPECT_EQ(run.Setting(0x84), Bytes({0}));
         EXPECT_EQ(first(run, "FP"), Bytes({0, 0, 0}));
       }},
      {"negative borderless switch: cut, but no borderless page",
       [](Data& d) {
         // With the switch at -1 the double cut goes to SN 0x84 as 2, but FP stays zero, unlike
         // with the switch at 1 in the manual case.
         d.m_nBorderless = -1;
         d.m_DevParms.m_eBorderlessCutMode = BCM_DOUBLE;
       },
       [&](const kvx::test::EpsonRun& run) {
         EXPECT_EQ(run.Setting(0x84), Bytes({2}));
         EXPECT_EQ(first(run, "FP"), Bytes({0, 0, 0}));
       }},
      {"predefined media code",
       [](Data& d) {
         d.m_DevParms.m_eMediaMode = MEM_PREDEFINED;
         d.m_DevParms.m_nMediaSelection = 146;
       },
       [&](const kvx::test::EpsonRun& run) {
         // A predefined code goes into MI's third byte, and the run still holds the default two EX
         // commands.
         EXPECT_EQ(first(run, "MI"), Bytes({0, 1, 146, 0xFF}));
         EXPECT_EQ(run.All("EX").size(), 2u);
       }},
      {"printer defined slot and type in EX before MI",
       [](Data& d) {
         d.m_DevParms.m_eMediaMode = MEM_PRINTER_DEFINED;
         d.m_DevParms.m_nMediaSelection = 10;
         d.m_DevParms.m_eMediaType = MET_BOARD;
       },
       [&](const kvx::test::EpsonRun& run) {
         // In printer-defined mode an extra EX comes first, carrying 0x1C, slot 10 and 1 for a
         // board. It follows JX and precedes MI, whose code bytes stay 0xFF.
         EXPECT_EQ(first(run, "EX"), Bytes({0, 0, 0, 0, 0x1C, 10, 1}));
         EXPECT_EQ(first(run, "MI"), Bytes({0, 1, 0xFF, 0xFF}));
         const auto order = run.Order();
         ASSERT_GE(order.size(), 3u);
         EXPECT_EQ(order[0], "JX");
         EXPECT_EQ(order[1], "EX");
         EXPECT_EQ(order[2], "MI");
       }},
      {"ink codes", [](Data& d) { d.m_DevParms.m_eBlackInkMode = BIM_PHOTO; },
       [&](const kvx::test::EpsonRun& run) { EXPECT_EQ(first(run, "IK"), Bytes({0, 0x31})); }},
      {"both inks", [](Data& d) { d.m_DevParms.m_eBlackInkMode = BIM_BOTH_RECOMMENDED; },
       [&](const kvx::test::EpsonRun& run) { EXPECT_EQ(first(run, "IK"), Bytes({0, 0x71})); }},
      {"both inks, any medium", [](Data& d) { d.m_DevParms.m_eBlackInkMode = BIM_BOTH_ANY; },
       [&](const kvx::test::EpsonRun& run) { EXPECT_EQ(first(run, "IK"), Bytes({0, 0x71})); }},
      {"low bytes of large values",
       [](Data& d) {
         d.m_DevParms.m_eMediaMode = MEM_PREDEFINED;
         d.m_DevParms.m_nMediaSelection = 271;
         d.m_nUnitDivisorVertical = 258;
         d.m_DevParms.m_nDryingTimePerPage = 0x12345;
       },
       [&](const kvx::test::EpsonRun& run) {
         // Only low bytes go out: media 271 = 0x10F as 15, vertical divisor 258 = 0x102 as 2 in
         // ESC ( U and ESC ( D, and drying time 0x12345 as 0x45 0x23.
         EXPECT_EQ(first(run, "MI"), Bytes({0, 1, 15, 0xFF}));
         EXPECT_EQ(first(run, "DR"), Bytes({0, 1, 0x45, 0x23}));
         EXPECT_NE(run.pageSetup.find(Bytes({0x1B, '(', 'U', 5, 0, 2, 2, 0, 0x40, 0x0B})), std::string::npos);
         EXPECT_NE(run.pageSetup.find(Bytes({0x1B, '(', 'D', 4, 0, 0x40, 0x0B, 2, 0})), std::string::npos);
       }},
      {"unidirectional sends a raw 1",
       [](Data& d) { d.m_DevParms.m_eDirection = DIR_UNIDIRECTIONAL; },
       [&](const kvx::test::EpsonRun& run) {
         EXPECT_NE(run.pageSetup.find(Bytes({0x1B, 'U', 1})), std::string::npos);
       }},
      {"drying time per page",
       [](Data& d) { d.m_DevParms.m_nDryingTimePerPage = 3600; },
       [&](const kvx::test::EpsonRun& run) { EXPECT_EQ(first(run, "DR"), Bytes({0, 1, 0x10, 0x0E})); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CStrObEpsonScTx000 object;
    // Each case starts from a fresh object, so only its own settings differ from the default run.
    c.set(object.m_Data);
    c.check(SureColorRun(object));
  }
}

TEST(SureColorRaw, IdentificationTextsAreCutAtCharacters) {
  ScopedIdentity identity;
  struct Case {
    CStringW job, user, computer, os;
    std::string expected;
  };
  // Cuts count UTF-8 bytes and never split a character. Forty J go as 32; the 21-byte user and the
  // 20-byte computer go as 16. In the second case J, ü, rgen-, M, ü and ller take 15 bytes; ä's
  // two bytes would make 17, so the text ends there. Each of the fourteen characters in the third
  // case takes three bytes, so ten of them fill 30 bytes and an eleventh would need 33.
  const Case cases[] = {
      // A 40-character job name goes as 32 bytes; long names are cut.
      {CStringW(L'J', 40), L"a-very-long-user-name", L"computer-name-longer", L"6.1.7601",
       Identification(std::string(32, 'J'), "a-very-long-user", "computer-name-lo", "6.1(7601)")},
      // A two-byte character that would straddle the cut is left out.
      {L"Druck", L"J\u00fcrgen-M\u00fcller\u00e4x", L"PC", L"6.2",
       Identification("Druck", "J\xC3\xBCrgen-M\xC3\xBCller", "PC", "6.2(0)")},
      {L"\u65e5\u672c\u8a9e\u306e\u30b8\u30e7\u30d6\u540d\u524d\u3067\u3059\u3088", L"", L"", L"",
       Identification("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x82\xB8\xE3\x83\xA7\xE3\x83\x96\xE5\x90\x8D"
                      "\xE5\x89\x8D\xE3\x81\xA7",
                      "", "", "0.0(0)")},
      // The version's text is cut to ten bytes.
      {L"j", L"u", L"c", L"12345.67890.1",
       Identification("j", "u", "c", "12345.6789")},
  };
  // The identity installed at the top of the test answers with these fields for the run made next.
  for (const Case& c : cases) {
    identity->user = c.user;
    identity->computer = c.computer;
    identity->os = c.os;
    CStrObEpsonScTx000 object;
    object.m_Data.m_strJobName = c.job;
    const kvx::test::EpsonRun run = SureColorRun(object);
    ASSERT_FALSE(run.All("JX").empty());
    // Version texts: 6.1.7601 becomes 6.1(7601), 6.2 becomes 6.2(0), an empty one becomes 0.0(0),
    // and 12345.67890.1 becomes 12345.67890(1), cut to 12345.6789.
    EXPECT_EQ(Hex(run.All("JX").front()), Hex(c.expected)) << Utf8(c.user);
  }
}

// --- through kvxspool ---------------------------------------------------------

#ifdef KVX_TOOL_PATH

// A job written by create from a hand-written document: objects shows it,
// raw and a print to the virtual printer give its bytes with this machine's
// identity (the tool's as much as ours), and settings edits it.
class SureColorToolTest : public ::testing::Test {
 protected:
  // BIM 0 reads as photo black ink, and MIN 128 is expected in MI. The é is checked below as the
  // UTF-8 bytes C3 A9.
  static constexpr const char* kDocument =
      "<StrObEpsonDevData><PDX>14400</PDX><PDY>28800</PDY><MSH>2</MSH><MSV>2</MSV><JON>Banner \u00e9</JON>"
      "<DevParms><DevParmsEpsonScTx000><MEM>2</MEM><MIN>128</MIN><BIM>0</BIM></DevParmsEpsonScTx000></DevParms>"
      "</StrObEpsonDevData>";

  void SetUp() override {
    // One section of kind 2 holding one object, given only by its document field. create writes it
    // into the job file and must exit with 0.
    const nlohmann::json job = {
        {"job_name", "surecolor"},
        {"sections",
         {{{"kind", 2},
           {"objects", {{{"class", "CStrObEpsonScTx000"}, {"fields", {{"m_strDevData", kDocument}}}}}}}}}};
    kvxtest::WriteFile(folder_.Path("job.json"), job.dump());
    const kvxtest::ToolResult created = kvxtest::RunTool({"create", job_, "--from", folder_.Path("job.json")});
    ASSERT_EQ(created.exitCode, 0) << created.err;
  }

  // The object the document describes, made here.
  static std::string ExpectedRaw(enmBlackInkMode blackInk) {
    // Builds the same object in this process from kDocument and gives its raw bytes. No scripted
    // identity is installed here, so the identification uses the identity service that the tool
    // also sees.
    CStrObEpsonScTx000 object;
    EXPECT_TRUE(object.ReadDocument(CStringW(kvx::Utf8ToWide(kDocument))));
    object.m_Data.m_DevParms.m_eBlackInkMode = blackInk;
    return kvx::test::RawBytes(object);
  }

  // folder_ is declared before job_, whose initializer needs its path.
  kvxtest::TempFolder folder_;
  std::string job_ = folder_.Path("job.kvl");
};

TEST_F(SureColorToolTest, ObjectsRawAndPrintGiveTheDocumentAndItsBytes) {
  const kvxtest::ToolResult objects = kvxtest::RunTool({"objects", job_, "--json"});
  ASSERT_EQ(objects.exitCode, 0) << objects.err;
  const nlohmann::json object = nlohmann::json::parse(objects.out)[0]["objects"][0];
  EXPECT_EQ(object["class"], "CStrObEpsonScTx000");
  // The stored version is 1, and the one field holds the document as UTF-8.
  EXPECT_EQ(object["version"], 1);
  const std::string document = object["fields"][0]["value"].get<std::string>();
  EXPECT_EQ(object["fields"][0]["name"], "m_strDevData");
  EXPECT_NE(document.find("<MIN>128</MIN>"), std::string::npos) << document;
  EXPECT_NE(document.find("<JON>Banner \xC3\xA9</JON>"), std::string::npos) << document;

  // BIM 0 in the document is photo.
  const std::string expected = ExpectedRaw(BIM_PHOTO);
  const std::vector<std::string> raw = kvxtest::ObjectRawHex(job_);
  ASSERT_EQ(raw.size(), 1u);
  EXPECT_EQ(raw[0], kvxtest::LowerHex(expected));
  // The identification names this machine as its identity service does.
  kvx::IIdentity& identity = kvx::Identity();
  // The user and computer texts cut to 16 bytes, as the identification rows carry them.
  const std::string user = kvx::WideToUtf8(identity.UserName().view()).substr(0, 16);
  const std::string computer = kvx::WideToUtf8(identity.ComputerName().view()).substr(0, 16);
  const kvx::test::EpsonRun run = kvx::test::ParseEpsonRun(expected, SureColorPrologue());
  ASSERT_FALSE(run.All("JX").empty());
  const std::string jx = run.All("JX").front();
  EXPECT_NE(jx.find(std::string(1, '\x0C') + static_cast<char>(user.size()) + user), std::string::npos);
  EXPECT_NE(jx.find(std::string(1, '\x0D') + static_cast<char>(computer.size()) + computer), std::string::npos);
  // The job row: tag 0x08 and length 9, that is seven ASCII characters plus the two bytes of é.
  EXPECT_NE(jx.find(std::string("\x08\x09") + "Banner \xC3\xA9"), std::string::npos);
  EXPECT_EQ(run.All("MI").front(), Bytes({0, 1, 128, 0xFF}));

  // A simulated port that accepts writes; the transcript records each call made to it.
  kvxtest::WriteFile(folder_.Path("printer.json"), R"({"port": {"write": {"accept": 5000}}})");
  const std::string transcript = folder_.Path("transcript.json");
  const kvxtest::ToolResult printed =
      kvxtest::RunTool({"print", job_, "--port", "sim:" + folder_.Path("printer.json"), "--transcript", transcript});
  ASSERT_EQ(printed.exitCode, 0) << printed.err;
  std::string written;
  // The hex of every Write is joined in order and must equal the raw bytes, and no MessageBox call
  // may appear.
  for (const nlohmann::json& entry : nlohmann::json::parse(kvxtest::ReadFile(transcript))) {
    EXPECT_NE(entry["call"], "MessageBox");
    if (entry["call"] == "Write") written += entry["hex"].get<std::string>();
  }
  EXPECT_EQ(written, kvxtest::LowerHex(expected));
}

TEST_F(SureColorToolTest, SettingsChangesTheDocumentAndTheBytes) {
  const std::string edited = folder_.Path("edited.kvl");
  // Chooses Both (any medium) in the black ink control, confirms with OK and writes the edited
  // job.
  const kvxtest::ToolResult result = kvxtest::RunTool(
      {"settings", job_, "--object", "0", "--set", "Black Ink=Both (any medium)", "--ok", "--out", edited, "--json"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const nlohmann::json report = nlohmann::json::parse(result.out);
  EXPECT_EQ(report["applied"], true);
  // Exactly one note, the English text of string 20843, which is also printed to stderr.
  ASSERT_EQ(report["notes"].size(), 1u);
  EXPECT_EQ(report["notes"][0], kvx::WideToUtf8(kvx::LoadString(20843, L"en-US").view()));
  EXPECT_NE(result.err.find("note: The usage of photo and matte black ink together"), std::string::npos) << result.err;
  for (const nlohmann::json& control : report["pages"][0]["controls"]) {
    // The black ink list offers the item data 0 to 3.
    if (control["id"] == 1411) {  // the black ink list
      EXPECT_EQ(control["item_data"], (std::vector<int>{0, 1, 2, 3}));
    }
  }

  const kvxtest::ToolResult objects = kvxtest::RunTool({"objects", edited, "--json"});
  ASSERT_EQ(objects.exitCode, 0) << objects.err;
  const std::string document =
      nlohmann::json::parse(objects.out)[0]["objects"][0]["fields"][0]["value"].get<std::string>();
  // The new BIM 3 is written, and MIN 128 is kept.
  EXPECT_NE(document.find("<BIM>3</BIM>"), std::string::npos) << document;
  EXPECT_NE(document.find("<MIN>128</MIN>"), std::string::npos) << document;
  const std::vector<std::string> raw = kvxtest::ObjectRawHex(edited);
  ASSERT_EQ(raw.size(), 1u);
  // The edited raw bytes equal those of a local object with BIM_BOTH_ANY and carry IK 0x71.
  EXPECT_EQ(raw[0], kvxtest::LowerHex(ExpectedRaw(BIM_BOTH_ANY)));
  EXPECT_NE(raw[0].find(kvxtest::LowerHex(Remote("IK", {0, 0x71}))), std::string::npos);
}

#endif  // KVX_TOOL_PATH

}  // namespace
