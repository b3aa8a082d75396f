// The HP status-sensor printers (HP1, MarcoPolo, Jaguar, Latex): records,
// filling the message texts, and the status dialogues with a scripted
// sensor of each status-monitor class, prompt and abort flag.
#include <kvxspooldata/devices/hp/StrObHP1.h>
#include <kvxspooldata/devices/hp/StrObHPJaguar.h>
#include <kvxspooldata/devices/hp/StrObHPLatex.h>
#include <kvxspooldata/devices/hp/StrObHPMarcoPolo.h>
#include <kvxspooldata/platform/Host.h>
#include <kvxspooldata/platform/StringTable.h>
#include <kvxspooldata/spooldata/Record.h>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "devices/hp/HPStatusMessage.h"
#include "support/FakeAbort.h"
#include "support/FakeStatusSensor.h"
#include "support/HostFakes.h"
#include "support/RecordBytes.h"

namespace {

using kvx::test::Double;
using kvx::test::FakeAbort;
using kvx::test::FakeJaguarSensor;
using kvx::test::FakeLatexSensor;
using kvx::test::FakeSensorScript;
using kvx::test::FakeStatusSensor;
using kvx::test::FakeUnilibSensor;
using kvx::test::Hex;
using kvx::test::Int32;
using kvx::test::LoadFromBytes;
using kvx::test::SaveToBytes;
using kvx::test::ScopedHostFakes;
using kvx::test::ScopedLogCapture;
using kvx::test::Text;
using Arguments = std::vector<std::string>;
using Fields = std::vector<std::pair<std::string, int>>;
using Names = std::vector<std::string>;

// English text id with each "%s" replaced by the next value.
CStringW Filled(int id, const std::vector<CStringW>& values) {
  // Builds expected texts without FillText. It loads the English text and replaces each %s with
  // the next value by plain search, stopping when no %s is left, so extra values are ignored. The
  // search restarts from the beginning each time, so it is only used with values that contain no
  // %s.
  CStringW text = kvx::LoadString(id, L"en-US");
  for (const CStringW& value : values) {
    const int at = text.Find(L"%s");
    if (at < 0) break;
    text = CStringW(text.str().substr(0, static_cast<std::size_t>(at)) + value.str() +
                    text.str().substr(static_cast<std::size_t>(at) + 2));
  }
  return text;
}

CStringW English(int id) { return kvx::LoadString(id, L"en-US"); }

// Each field's name paired with the record version that added it, in record order.
Fields FieldsOf(CStrOb& object) {
  Fields fields;
  for (const kvx::FieldValue& field : kvx::DumpFields(object)) fields.emplace_back(field.name, field.since);
  return fields;
}

// --- Records -----------------------------------------------------------------

const Fields kHP1Fields = {
    {"m_strJobInfo1", 0},         {"m_strInkSystem1", 0},       {"m_strInkSystem2", 0},
    {"m_strMediaId", 0},          {"m_bInkSystemCheck", 2},     {"m_bMediaCheck", 2},
    {"m_dAdvanceFactor", 2},      {"m_strMediaName", 3},        {"m_strJobInfo2", 3},
    {"m_bReducedVariant", 4},     {"m_nReserved5", 5},          {"m_strDryTemp", 5},
    {"m_strCureTemp", 5},         {"m_strVacuum", 5},           {"m_bFullBleedCheck", 6},
    {"m_strPaperModeId", 6},      {"m_nJobParameter", 7},       {"m_bInkAmountCheck", 8},
    {"m_strInkCheckText1", 8},    {"m_strInkCheckText2", 8},    {"m_nInkCheckValue", 8},
    {"m_nReserved8", 8},          {"m_dInkAmount1", 8},         {"m_dInkAmount2", 8},
    {"m_dInkAmount3", 8},         {"m_dInkAmount4", 8},         {"m_bTransferPaperById", 9},
    {"m_strTransferPaperType", 9}, {"m_strTransferPaperId", 9}, {"m_strTransferPaperName", 9},
    {"m_bTransferPaperCheckOff", 9}, {"m_strJobInfo3", 10}};

TEST(HPRecord, FieldsInRecordOrderWithTheVersionThatAddedThem) {
  struct Case {
    std::unique_ptr<CStrOb> object;
    const char* className;
    int version;
    Fields fields;
  };
  Case cases[] = {
      {std::make_unique<CStrObHP1>(), "CStrObHP1", 10, kHP1Fields},
      {std::make_unique<CStrObHPMarcoPolo>(), "CStrObHPMarcoPolo", 10, kHP1Fields},
      {std::make_unique<CStrObHPJaguar>(),
       "CStrObHPJaguar",
       4,
       {{"m_strJobUUID", 0},
        {"m_strMediaId", 0},
        {"m_bMediaCheck", 0},
        {"m_strMediaName", 0},
        {"m_strReservedText", 0},
        {"m_strMediaSource", 0},
        {"m_nRequiredMediaLength", 0},
        {"m_bVerticalCutter", 3},
        {"m_bExistenceCheck", 4},
        {"m_strPrintModeId", 4},
        {"m_bIccCheckOff", 4},
        {"m_strPrintModeName", 4}}},
      {std::make_unique<CStrObHPLatex>(),
       "CStrObHPLatex",
       1,
       {{"m_strJobText1", 0},
        {"m_strJobText2", 0},
        {"m_strJobText3", 0},
        {"m_strJobText4", 0},
        {"m_bIccProfileApplied", 0},
        {"m_strMediaText", 0},
        {"m_strReservedText", 0},
        {"m_nReserved", 0},
        {"m_bCheck", 0}}},
  };
  for (Case& c : cases) {
    // For each class this checks the runtime name, the record version, the field list, that status
    // communication is needed and the port is not, an empty abort reason, and an empty read
    // stream.
    EXPECT_STREQ(c.object->GetRuntimeClass()->m_lpszClassName, c.className);
    EXPECT_EQ(c.object->RecordVersion(), c.version) << c.className;
    EXPECT_EQ(FieldsOf(*c.object), c.fields) << c.className;
    EXPECT_EQ(c.object->NeedsStatusCommunication(), 1) << c.className;
    EXPECT_EQ(c.object->NeedsPortCommunication(), 0) << c.className;
    EXPECT_TRUE(c.object->GetAbortReason().IsEmpty()) << c.className;
    CReadByteStream* raw = nullptr;
    // GetReadByteStream sets the pointer through a reference. It must be non-null and the stream
    // it points to must be empty.
    c.object->GetReadByteStream(raw);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw->GetSize(), 0u) << c.className;
  }
  // MarcoPolo is an HP1 in every respect but its name.
  CStrObHPMarcoPolo marcoPolo;
  // CStrObHPMarcoPolo derives from CStrObHP1, which is why it shares the HP1 fields, record and
  // dialogue.
  EXPECT_NE(dynamic_cast<CStrObHP1*>(&marcoPolo), nullptr);
}

TEST(HPRecord, HP1SavesEveryFieldByteForByteAndMarcoPoloTheSameUnderItsName) {
  auto fill = [](CStrObHP1& hp) {
    hp.m_strJobInfo1 = L"job 1";
    hp.m_strInkSystem1 = L"ink A";
    hp.m_strInkSystem2 = L"ink B";
    hp.m_strMediaId = L"M-17";
    hp.m_bInkSystemCheck = 1;
    hp.m_bMediaCheck = 1;
    hp.m_dAdvanceFactor = 2.5;
    hp.m_strMediaName = L"Vinyl glänzend";
    hp.m_strJobInfo2 = L"job 2";
    hp.m_bReducedVariant = 0;
    hp.m_nReserved5 = -5;
    hp.m_strDryTemp = L"50";
    hp.m_strCureTemp = L"110";
    hp.m_strVacuum = L"3";
    hp.m_bFullBleedCheck = 1;
    hp.m_strPaperModeId = L"PM";
    hp.m_nJobParameter = 7;
    hp.m_bInkAmountCheck = 1;
    hp.m_strInkCheckText1 = L"t1";
    hp.m_strInkCheckText2 = L"t2";
    hp.m_nInkCheckValue = 3;
    hp.m_nReserved8 = 8;
    hp.m_dInkAmount1 = 0.25;
    hp.m_dInkAmount2 = 1.5;
    hp.m_dInkAmount3 = -2;
    hp.m_dInkAmount4 = 1e10;
    hp.m_bTransferPaperById = 1;
    hp.m_strTransferPaperType = L"TT";
    hp.m_strTransferPaperId = L"TI";
    hp.m_strTransferPaperName = L"Transfer";
    hp.m_bTransferPaperCheckOff = 0;
    hp.m_strJobInfo3 = L"job 3";
  };
  // The record is version 10, then every field in kHP1Fields order. Texts are written as Text,
  // flags and integers as Int32, and the factor and ink amounts as Double. MarcoPolo's bytes
  // differ only in the class name.
  const std::string fields = Int32(10) + Text("job 1") + Text("ink A") + Text("ink B") + Text("M-17") + Int32(1) +
                             Int32(1) + Double(2.5) + Text("Vinyl glänzend") + Text("job 2") + Int32(0) + Int32(-5) +
                             Text("50") + Text("110") + Text("3") + Int32(1) + Text("PM") + Int32(7) + Int32(1) +
                             Text("t1") + Text("t2") + Int32(3) + Int32(8) + Double(0.25) + Double(1.5) +
                             Double(-2) + Double(1e10) + Int32(1) + Text("TT") + Text("TI") + Text("Transfer") +
                             Int32(0) + Text("job 3");
  CStrObHP1 hp1;
  fill(hp1);
  EXPECT_EQ(Hex(SaveToBytes(hp1)), Hex(Text("CStrObHP1") + fields));
  CStrObHPMarcoPolo marcoPolo;
  fill(marcoPolo);
  EXPECT_EQ(Hex(SaveToBytes(marcoPolo)), Hex(Text("CStrObHPMarcoPolo") + fields));

  CStrObHPMarcoPolo loaded;
  // Loading the MarcoPolo record and saving it again must give the same bytes.
  LoadFromBytes(loaded, Text("CStrObHPMarcoPolo") + fields);
  EXPECT_EQ(SaveToBytes(loaded), SaveToBytes(marcoPolo));
}

TEST(HPRecord, JaguarAndLatexSaveEveryFieldByteForByte) {
  CStrObHPJaguar jaguar;
  jaguar.m_strJobUUID = L"6f1c";
  jaguar.m_strMediaId = L"M1";
  jaguar.m_bMediaCheck = 1;
  jaguar.m_strMediaName = L"Paper";
  jaguar.m_strReservedText = L"r";
  jaguar.m_strMediaSource = L"Roll 1";
  jaguar.m_nRequiredMediaLength = 1200;
  jaguar.m_bVerticalCutter = 1;
  jaguar.m_bExistenceCheck = 1;
  jaguar.m_strPrintModeId = L"PM1";
  jaguar.m_bIccCheckOff = 0;
  jaguar.m_strPrintModeName = L"Best";
  // The Jaguar writes version 4 with its twelve fields in the order of the field list above.
  const std::string jaguarRecord = Text("CStrObHPJaguar") + Int32(4) + Text("6f1c") + Text("M1") + Int32(1) +
                                   Text("Paper") + Text("r") + Text("Roll 1") + Int32(1200) + Int32(1) + Int32(1) +
                                   Text("PM1") + Int32(0) + Text("Best");
  EXPECT_EQ(Hex(SaveToBytes(jaguar)), Hex(jaguarRecord));
  CStrObHPJaguar jaguarLoaded;
  LoadFromBytes(jaguarLoaded, jaguarRecord);
  EXPECT_EQ(SaveToBytes(jaguarLoaded), jaguarRecord);

  CStrObHPLatex latex;
  latex.m_strJobText1 = L"a";
  latex.m_strJobText2 = L"b";
  latex.m_strJobText3 = L"c";
  latex.m_strJobText4 = L"d";
  latex.m_bIccProfileApplied = 1;
  latex.m_strMediaText = L"Banner";
  latex.m_strReservedText = L"x";
  latex.m_nReserved = 9;
  latex.m_bCheck = 1;
  const std::string latexFields = Text("a") + Text("b") + Text("c") + Text("d") + Int32(1) + Text("Banner") +
                                  Text("x") + Int32(9) + Int32(1);
  EXPECT_EQ(Hex(SaveToBytes(latex)), Hex(Text("CStrObHPLatex") + Int32(1) + latexFields));
  // Version 0 holds the same fields.
  CStrObHPLatex latexLoaded;
  // A version-0 record with the same fields loads to the same object as version 1.
  LoadFromBytes(latexLoaded, Text("CStrObHPLatex") + Int32(0) + latexFields);
  EXPECT_EQ(SaveToBytes(latexLoaded), SaveToBytes(latex));
}

TEST(HPRecord, AnOlderRecordShowsNoChecksAndTheFieldsItLacksAreEmpty) {
  // Loaded into objects whose every check was on: what the old record lacks
  // is off, empty or 0, not what the object held.
  CStrObHP1 hp;
  // Every check is turned on before loading, to show that the load resets what the old record
  // lacks rather than keeping the object's values.
  hp.m_bInkSystemCheck = hp.m_bMediaCheck = hp.m_bFullBleedCheck = hp.m_bInkAmountCheck = 1;
  hp.m_bTransferPaperCheckOff = 0;
  hp.m_strJobInfo2 = L"old";
  hp.m_dAdvanceFactor = 4;
  hp.m_bReducedVariant = 1;
  // A version-1 record holds only the first four fields. All later fields are reset: the checks to
  // 0, m_bTransferPaperCheckOff to 1, the factor to 0 and the texts to empty.
  LoadFromBytes(hp, Text("CStrObHP1") + Int32(1) + Text("j1") + Text("i1") + Text("i2") + Text("M1"));
  EXPECT_EQ(hp.m_strJobInfo1, L"j1");
  EXPECT_EQ(hp.m_strMediaId, L"M1");
  EXPECT_EQ(hp.m_bInkSystemCheck, 0);
  EXPECT_EQ(hp.m_bMediaCheck, 0);
  EXPECT_EQ(hp.m_bFullBleedCheck, 0);
  EXPECT_EQ(hp.m_bInkAmountCheck, 0);
  EXPECT_EQ(hp.m_bTransferPaperCheckOff, 1);
  EXPECT_EQ(hp.m_bReducedVariant, 0);
  EXPECT_EQ(hp.m_dAdvanceFactor, 0.0);
  EXPECT_TRUE(hp.m_strJobInfo2.IsEmpty());

  // A version-8 record: the ink checks are there, the transfer paper not.
  CStrObHP1 v8;
  v8.m_bTransferPaperCheckOff = 0;
  // This record holds every field up to m_dInkAmount4, which are the fields of versions 0 to 8.
  // The media and ink-amount checks load as 1, and the version-9 m_bTransferPaperCheckOff is reset
  // to 1.
  std::string record = Text("CStrObHP1") + Int32(8) + Text("") + Text("") + Text("") + Text("") + Int32(0) +
                       Int32(1) + Double(1) + Text("") + Text("") + Int32(0) + Int32(0) + Text("") + Text("") +
                       Text("") + Int32(0) + Text("") + Int32(0) + Int32(1) + Text("") + Text("") + Int32(0) +
                       Int32(0) + Double(0) + Double(0) + Double(0) + Double(0);
  LoadFromBytes(v8, record);
  EXPECT_EQ(v8.m_bMediaCheck, 1);
  EXPECT_EQ(v8.m_bInkAmountCheck, 1);
  EXPECT_EQ(v8.m_bTransferPaperCheckOff, 1);

  CStrObHPJaguar jaguar;
  jaguar.m_bVerticalCutter = jaguar.m_bExistenceCheck = 1;
  jaguar.m_bIccCheckOff = 0;
  jaguar.m_strPrintModeId = L"PM";
  // A version-2 record with the seven version-0 fields. The cutter from version 3 and the fields
  // from version 4 are reset.
  LoadFromBytes(jaguar, Text("CStrObHPJaguar") + Int32(2) + Text("u") + Text("M1") + Int32(1) + Text("n") + Text("") +
                            Text("s") + Int32(10));
  EXPECT_EQ(jaguar.m_nRequiredMediaLength, 10);
  EXPECT_EQ(jaguar.m_bVerticalCutter, 0);
  EXPECT_EQ(jaguar.m_bExistenceCheck, 0);
  EXPECT_EQ(jaguar.m_bIccCheckOff, 1);
  EXPECT_TRUE(jaguar.m_strPrintModeId.IsEmpty());

  // Run against a printer where every check would fail: nothing is asked.
  ScopedHostFakes host;
  // The sensor would fail every HP1 check, yet with the loaded checks off the run passes without
  // showing any prompt.
  FakeUnilibSensor unilib;
  unilib.printerState = {22};
  unilib.inkSystem = {{1, L"X", L"Y"}};
  unilib.loadedMediaId = {L"M2"};
  unilib.transferPaperId = {L"T2"};
  unilib.inkCollectorPresent = {0};
  EXPECT_EQ(hp.DoStatusSensorCommunication(&unilib, nullptr, nullptr), 1);
  FakeJaguarSensor jaguarSensor;
  jaguarSensor.loadedMediaId = {L"M1"};
  jaguarSensor.remainingMediaLength = {5};
  jaguarSensor.existence = {{0, 0, 1}};
  // The length check has no switch of its own: 5 remaining against 10 required shows one prompt,
  // and the run returns 0. With the existence check reset, the existence query is never made.
  EXPECT_EQ(jaguar.DoStatusSensorCommunication(&jaguarSensor, nullptr, nullptr), 0);  // media too short
  EXPECT_EQ(jaguarSensor.Calls("CheckMediaAndPrintModeExist"), 0);
  ASSERT_EQ(host.prompt().shown.size(), 1u);
  EXPECT_EQ(host.prompt().shown[0].text, English(20858));
}

TEST(HPRecord, NewerVersionsAreRejected) {
  struct Case {
    std::unique_ptr<CStrOb> object;
    int storedVersion;
    const wchar_t* function;
  };
  Case cases[] = {
      {std::make_unique<CStrObHP1>(), 11, L"CStrObHP1::Load"},
      {std::make_unique<CStrObHPMarcoPolo>(), 11, L"CStrObHP1::Load"},
      {std::make_unique<CStrObHPJaguar>(), 5, L"CStrObHPJaguar::Load"},
      {std::make_unique<CStrObHPLatex>(), 2, L"CStrObHPLatex::Load"},
  };
  for (Case& c : cases) {
    ScopedLogCapture log;
    // NewerVersionProblem returns an empty string when the check it makes passes. MarcoPolo is
    // expected to report CStrObHP1::Load.
    EXPECT_EQ(kvx::test::NewerVersionProblem(*c.object, c.storedVersion, c.function), "");
  }
}

// --- Filling a message ---------------------------------------------------------

TEST(HPMessageText, FillsEachPercentSOnceWhateverTheCount) {
  struct Case {
    const char* what;
    const wchar_t* text;
    std::vector<CStringW> values;
    const wchar_t* expected;
  };
  // FillText honours width and flags on %s and collapses %% when it formats. Other conversions
  // such as %d are left as text. Inserted values are never scanned again, a lone trailing % stays,
  // and any %s without a value stays as it is.
  const Case cases[] = {
      {"as many as given", L"in job : %s\non printer %s", {L"A", L"B"}, L"in job : A\non printer B"},
      {"fewer in the text: extra values unused", L"%s and %s.", {L"A", L"B", L"C", L"D"}, L"A and B."},
      {"more in the text: the rest stay", L"%s/%s/%s/%s", {L"A", L"B"}, L"A/B/%s/%s"},
      {"width and flags are honoured", L"[%-4s][%3s]", {L"A", L"B"}, L"[A   ][  B]"},
      {"%% is literal when formatted", L"100%% %s", {L"A"}, L"100% A"},
      {"another conversion: replaced in turn", L"%d %s %s", {L"A"}, L"%d A %s"},
      {"inserted values are not scanned again", L"%s|%s|%d", {L"%s", L"B"}, L"%s|B|%d"},
      {"inserted values are not scanned when formatted", L"%s|%s", {L"%s%d", L"B"}, L"%s%d|B"},
      {"a lone % at the end", L"%s 50%", {L"A"}, L"A 50%"},
      {"no values", L"%s stays", {}, L"%s stays"},
      {"no conversion", L"plain", {L"A"}, L"plain"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kvx::hp::FillText(c.text, c.values), CStringW(c.expected)) << c.what;
  }
}

// --- Status dialogues ---------------------------------------------------------------

// The messages shown: text and type.
using Messages = std::vector<std::pair<CStringW, UINT>>;

// A status object with a scripted sensor, prompt and clock.
template <class Object, class Sensor>
struct DialogueSetup {
  // Runs the dialogue with the scripted sensor. The second argument is always null, and the abort
  // object is optional.
  int Run(CAbortable* abort = nullptr) { return object.DoStatusSensorCommunication(&sensor, nullptr, abort); }

  // The messages shown so far; each has the application's title.
  Messages Shown() {
    Messages shown;
    for (const auto& prompt : host.prompt().shown) {
      EXPECT_EQ(prompt.caption, kvx::Identity().ApplicationName());
      shown.emplace_back(prompt.text, prompt.type);
    }
    return shown;
  }

  // host is declared first, so the host fakes are in place before the object and sensor are built
  // and are removed after them.
  ScopedHostFakes host;
  Object object;
  Sensor sensor;
};

// The message type of every OK/Cancel prompt in the HP1, Latex and most Jaguar cases.
constexpr UINT kOkCancel = kvx::MB_OKCANCEL;

// --- HP1 -------------------------------------------------------------------------

// An HP1 with every check on and a sensor on which all of them pass.
struct HP1Setup : DialogueSetup<CStrObHP1, FakeUnilibSensor> {
  // The job fields match the sensor's answers: printer kind 10, the same two ink-system texts and
  // the same media id. Every check therefore passes unless a case changes one side.
  HP1Setup() {
    CStrObHP1& hp = object;
    hp.m_strJobInfo1 = L"info 1";
    hp.m_strJobInfo2 = L"info 2";
    hp.m_strJobInfo3 = L"info 3";
    hp.m_nJobParameter = 7;
    hp.m_dAdvanceFactor = 2.5;
    hp.m_strPaperModeId = L"PM-3";
    hp.m_bInkSystemCheck = 1;
    hp.m_strInkSystem1 = L"HP 792";
    hp.m_strInkSystem2 = L"6 colours";
    hp.m_bInkAmountCheck = 1;
    hp.m_strInkCheckText1 = L"usage";
    hp.m_strInkCheckText2 = L"mode";
    hp.m_nInkCheckValue = 2;
    hp.m_dInkAmount1 = 1.5;
    hp.m_dInkAmount2 = 2;
    hp.m_dInkAmount3 = 0.25;
    hp.m_dInkAmount4 = 4;
    hp.m_bMediaCheck = 1;
    hp.m_strMediaId = L"M-1";
    hp.m_strMediaName = L"Vinyl";
    hp.m_bTransferPaperCheckOff = 1;
    hp.m_bFullBleedCheck = 1;
    hp.m_strDryTemp = L"50";
    hp.m_strCureTemp = L"110";
    hp.m_strVacuum = L"2";
    sensor.printerState = {10};
    sensor.inkSystem = {{1, L"HP 792", L"6 colours"}};
    sensor.loadedMediaId = {L"M-1"};
  }

};

TEST(HP1Dialogue, ChecksEverythingAndTellsTheSensorTheJob) {
  HP1Setup s;
  EXPECT_EQ(s.Run(), 1);
  EXPECT_TRUE(s.host.prompt().shown.empty());
  // The full call order of a passing run on kind 10: state, the job settings, the ink, media and
  // collector checks, preparation and the near-end query, then drying, curing and vacuum last.
  EXPECT_EQ(s.sensor.CallNames(),
            (Names{"GetPrinterState", "SetJobInfo", "SetJobParameter", "SetAdvanceFactor", "SetPaperModeId",
                   "GetInkSystemInfo", "CheckInkForJob", "GetLoadedMediaId", "IsInkCollectorPresent",
                   "DoPrepareForPrint", "IsMediaNearEnd", "SetDryTemp", "SetCureTemp", "SetVacuum"}));
  EXPECT_EQ(s.sensor.Arguments("SetJobInfo")[0], (Arguments{"info 1", "info 2", "info 3"}));
  EXPECT_EQ(s.sensor.Arguments("SetJobParameter")[0], (Arguments{"7"}));
  // 2.5 is sent as 3, following RoundedAdvanceFactor.
  EXPECT_EQ(s.sensor.Arguments("SetAdvanceFactor")[0], (Arguments{"3"}));
  EXPECT_EQ(s.sensor.Arguments("SetPaperModeId")[0], (Arguments{"PM-3"}));
  EXPECT_EQ(s.sensor.Arguments("CheckInkForJob")[0], (Arguments{"usage", "mode", "2", "1.5", "2", "0.25", "4"}));
  EXPECT_EQ(s.sensor.Arguments("GetLoadedMediaId")[0], (Arguments{"0"}));
  EXPECT_EQ(s.sensor.Arguments("SetDryTemp")[0], (Arguments{"50"}));
  EXPECT_EQ(s.sensor.Arguments("SetCureTemp")[0], (Arguments{"110"}));
  EXPECT_EQ(s.sensor.Arguments("SetVacuum")[0], (Arguments{"2"}));
  // The fake sets m_bJobChecked only in runs that go through; the cancel cases leave it false.
  EXPECT_TRUE(s.sensor.m_bJobChecked);
  EXPECT_TRUE(s.object.GetAbortReason().IsEmpty());
}

TEST(HP1Dialogue, PrinterKindsDecideWhatIsChecked) {
  struct Case {
    int kind;
    bool checked;
    bool heated;
  };
  // Kinds 8, 9, 10, 11, 14, 15, 18 and 22 are checked. Of these, 10, 11, 14, 15 and 22 also get
  // the drying, curing and vacuum settings. Any other value, including 0, 21 and negatives, stops
  // after the state query and still returns 1.
  const Case cases[] = {{5, false, false},  {0, false, false}, {8, true, false},   {9, true, false},
                        {10, true, true},   {11, true, true},  {14, true, true},   {15, true, true},
                        {18, true, false},  {22, true, true},  {21, false, false}, {-8, false, false}};
  for (const Case& c : cases) {
    HP1Setup s;
    s.sensor.printerState = {c.kind};
    EXPECT_EQ(s.Run(), 1) << c.kind;
    if (!c.checked) {
      EXPECT_EQ(s.sensor.CallNames(), (Names{"GetPrinterState"})) << c.kind;
      EXPECT_FALSE(s.sensor.m_bJobChecked) << c.kind;
      continue;
    }
    EXPECT_TRUE(s.sensor.m_bJobChecked) << c.kind;
    EXPECT_EQ(s.sensor.Calls("SetDryTemp") == 1, c.heated) << c.kind;
    EXPECT_EQ(s.sensor.Calls("SetVacuum") == 1, c.heated) << c.kind;
  }
}

TEST(HP1Dialogue, ASensorThatIsNotAUnifiedLibrarySensorStopsTheJobWithALoggedError) {
  // On the checked kinds 8 and 22, a plain or Latex sensor ends the run with 0 after only the
  // state query, logs an error and shows nothing. A Jaguar sensor is accepted and the job passes.
  for (int kind : {8, 22}) {
    ScopedHostFakes host;
    ScopedLogCapture log;
    CStrObHP1 hp;
    FakeStatusSensor plain;
    plain.printerState = {kind};
    EXPECT_EQ(hp.DoStatusSensorCommunication(&plain, nullptr, nullptr), 0);
    EXPECT_EQ(plain.CallNames(), (Names{"GetPrinterState"}));
    FakeLatexSensor latex;
    latex.printerState = {kind};
    EXPECT_EQ(hp.DoStatusSensorCommunication(&latex, nullptr, nullptr), 0);
    EXPECT_EQ(latex.CallNames(), (Names{"GetPrinterState"}));
    EXPECT_TRUE(log.Contains(L"not a unified-library sensor"));
    EXPECT_TRUE(host.prompt().shown.empty());
    // A Jaguar sensor is a unified-library sensor.
    FakeJaguarSensor jaguar;
    jaguar.printerState = {kind};
    EXPECT_EQ(hp.DoStatusSensorCommunication(&jaguar, nullptr, nullptr), 1);
    EXPECT_TRUE(jaguar.m_bJobChecked);
  }
  // No sensor: nothing to check.
  ScopedLogCapture log;
  CStrObHP1 hp;
  // Without a sensor the run returns 1 and logs that the sensor was missing.
  EXPECT_EQ(hp.DoStatusSensorCommunication(nullptr, nullptr, nullptr), 1);
  EXPECT_TRUE(log.Contains(L"Status sensor was missing."));
}

TEST(HP1Dialogue, EveryCancelDropsTheJobWithItsAbortReason) {
  // The text that ends the ink-short message, after the list of short channels.
  const CStringW choices = English(20848);
  struct Case {
    const char* what;
    std::function<void(HP1Setup&)> arrange;
    CStringW shown;
    CStringW reason;
  };
  // Each failed check shows one OK/Cancel prompt. With OK the run goes on and passes. With Cancel
  // it returns 0, sets the abort reason, clears the job info with three empty texts as its last
  // call and sends no heating settings. Ink channels and flags pair by index, a nonzero flag marks
  // a channel short, and the names are joined with ", ": flags 1, 0 and 2 give "Cyan, Black". The
  // abort reason for short ink is a different text from the prompt.
  const Case cases[] = {
      {"ink system differs",
       [](HP1Setup& s) { s.sensor.inkSystem = {{1, L"HP 792", L"8 colours"}}; },
       English(20746), English(20746)},
      {"ink short: the flagged channels",
       [](HP1Setup& s) { s.sensor.ink = {{0, {L"Cyan", L"Magenta", L"Black"}, {1, 0, 2}}}; },
       English(20846) + L"Cyan, Black\n" + choices, English(20844)},
      {"ink short without a flagged channel",
       [](HP1Setup& s) { s.sensor.ink = {{0, {L"Cyan"}, {0}}}; },
       English(20846) + L"\n" + choices, English(20844)},
      {"a channel without a flag is not short, a flag without a channel belongs to none",
       [](HP1Setup& s) { s.sensor.ink = {{0, {L"Cyan", L"Yellow", L"Light cyan"}, {0, 1}}}; },
       English(20846) + L"Yellow\n" + choices, English(20844)},
      {"media differs",
       [](HP1Setup& s) {
         // The media message is filled with the job's media name first, then the printer's.
         s.sensor.loadedMediaId = {L"M-2"};
         s.sensor.mediaName = {L"Canvas"};
       },
       Filled(20799, {L"Vinyl", L"Canvas"}), Filled(20799, {L"Vinyl", L"Canvas"})},
      {"media differs, reduced variant",
       [](HP1Setup& s) {
         // With the reduced variant the media message is text 20800 instead of 20799.
         s.object.m_bReducedVariant = 1;
         s.sensor.loadedMediaId = {L"M-2"};
         s.sensor.mediaName = {L"Canvas"};
       },
       Filled(20800, {L"Vinyl", L"Canvas"}), Filled(20800, {L"Vinyl", L"Canvas"})},
      {"transfer paper differs by id",
       [](HP1Setup& s) {
         // The transfer-paper message takes the loaded name first, then the job's, which is the
         // reverse of the media message. With m_bTransferPaperById set, the ids are compared.
         s.sensor.printerState = {22};
         s.object.m_bTransferPaperCheckOff = 0;
         s.object.m_bTransferPaperById = 1;
         s.object.m_strTransferPaperId = L"T-1";
         s.object.m_strTransferPaperName = L"Job paper";
         s.sensor.transferPaperId = {L"T-2"};
         s.sensor.transferPaperName = {L"Loaded paper"};
       },
       Filled(20847, {L"Loaded paper", L"Job paper"}), Filled(20847, {L"Loaded paper", L"Job paper"})},
      {"transfer paper differs by type",
       [](HP1Setup& s) {
         // Without comparison by id, equal ids with different types still count as different
         // paper.
         s.sensor.printerState = {22};
         s.object.m_bTransferPaperCheckOff = 0;
         s.object.m_strTransferPaperId = L"T-1";
         s.object.m_strTransferPaperType = L"Heavy";
         s.object.m_strTransferPaperName = L"Job paper";
         s.sensor.transferPaperId = {L"T-1"};
         s.sensor.transferPaperType = {L"Light"};
         s.sensor.transferPaperName = {L"Loaded paper"};
       },
       Filled(20847, {L"Loaded paper", L"Job paper"}), Filled(20847, {L"Loaded paper", L"Job paper"})},
      {"full bleed without the ink collection unit: no reason",
       [](HP1Setup& s) { s.sensor.inkCollectorPresent = {0}; }, English(20798), CStringW()},
      {"media near the end of the roll", [](HP1Setup& s) { s.sensor.mediaNearEnd = {1}; }, English(20755),
       English(20755)},
  };
  for (const Case& c : cases) {
    for (int answer : {kvx::IDCANCEL, kvx::IDOK}) {
      HP1Setup s;
      c.arrange(s);
      // The prompt returns the scripted answer.
      s.host.prompt().answers = {answer};
      const int result = s.Run();
      EXPECT_EQ(s.Shown(), (Messages{{c.shown, kOkCancel}})) << c.what;
      if (answer == kvx::IDOK) {
        EXPECT_EQ(result, 1) << c.what;
        EXPECT_TRUE(s.object.GetAbortReason().IsEmpty()) << c.what;
        EXPECT_TRUE(s.sensor.m_bJobChecked) << c.what;
        continue;
      }
      EXPECT_EQ(result, 0) << c.what;
      EXPECT_EQ(s.object.GetAbortReason(), c.reason) << c.what;
      EXPECT_FALSE(s.sensor.m_bJobChecked) << c.what;
      // A cancelled run's last sensor call clears the job info.
      EXPECT_EQ(s.sensor.CallNames().back(), "SetJobInfo") << c.what;
      EXPECT_EQ(s.sensor.Arguments("SetJobInfo").back(), (Arguments{"", "", ""})) << c.what;
      EXPECT_EQ(s.sensor.Calls("SetDryTemp"), 0) << c.what;
    }
  }
}

TEST(HP1Dialogue, ChecksThatHaveNothingToCompareStaySilent) {
  struct Case {
    const char* what;
    std::function<void(HP1Setup&)> arrange;
  };
  // A check is skipped without a prompt when the sensor query fails (first value 0), when either
  // side's value is empty, or when its switch is off.
  const Case cases[] = {
      {"ink system info fails", [](HP1Setup& s) { s.sensor.inkSystem = {{0, L"X", L"Y"}}; }},
      {"printer ink system value empty", [](HP1Setup& s) { s.sensor.inkSystem = {{1, L"", L"8 colours"}}; }},
      {"job ink system value empty",
       [](HP1Setup& s) {
         s.object.m_strInkSystem2.Empty();
         s.sensor.inkSystem = {{1, L"X", L"Y"}};
       }},
      {"ink system check off",
       [](HP1Setup& s) {
         s.object.m_bInkSystemCheck = 0;
         s.sensor.inkSystem = {{1, L"X", L"Y"}};
       }},
      {"ink amount check off",
       [](HP1Setup& s) {
         s.object.m_bInkAmountCheck = 0;
         s.sensor.ink = {{0, {L"Cyan"}, {1}}};
       }},
      {"loaded media id empty", [](HP1Setup& s) { s.sensor.loadedMediaId = {L""}; }},
      {"job media id empty",
       [](HP1Setup& s) {
         s.object.m_strMediaId.Empty();
         s.sensor.loadedMediaId = {L"M-2"};
       }},
      {"media check off",
       [](HP1Setup& s) {
         s.object.m_bMediaCheck = 0;
         s.sensor.loadedMediaId = {L"M-2"};
       }},
      {"transfer paper check on kind 22 with an empty job id: media ids not compared",
       [](HP1Setup& s) {
         // On kind 22 with the transfer-paper check on, the transfer paper takes the place of the
         // media comparison, so differing media ids go unnoticed. An empty transfer id on either
         // side skips the comparison altogether.
         s.sensor.printerState = {22};
         s.object.m_bTransferPaperCheckOff = 0;
         s.sensor.transferPaperId = {L"T-2"};
         s.sensor.loadedMediaId = {L"M-2"};
       }},
      {"transfer paper check on kind 22 with an empty loaded id",
       [](HP1Setup& s) {
         s.sensor.printerState = {22};
         s.object.m_bTransferPaperCheckOff = 0;
         s.object.m_strTransferPaperId = L"T-1";
         s.sensor.loadedMediaId = {L"M-2"};
       }},
      {"full bleed check off", [](HP1Setup& s) {
         s.object.m_bFullBleedCheck = 0;
         s.sensor.inkCollectorPresent = {0};
       }},
  };
  for (const Case& c : cases) {
    HP1Setup s;
    c.arrange(s);
    EXPECT_EQ(s.Run(), 1) << c.what;
    EXPECT_TRUE(s.host.prompt().shown.empty()) << c.what;
    EXPECT_TRUE(s.sensor.m_bJobChecked) << c.what;
  }
  // With the transfer-paper check on kind 22, the media ids are never asked.
  HP1Setup s;
  s.sensor.printerState = {22};
  s.object.m_bTransferPaperCheckOff = 0;
  EXPECT_EQ(s.Run(), 1);
  EXPECT_EQ(s.sensor.Calls("GetLoadedMediaId"), 0);
  EXPECT_EQ(s.sensor.Calls("GetLoadedTransferPaperId"), 1);
  // On another kind the transfer paper is not looked at.
  HP1Setup other;
  // On kind 10 the transfer-paper switch has no effect, and the media ids are compared as usual.
  other.object.m_bTransferPaperCheckOff = 0;
  EXPECT_EQ(other.Run(), 1);
  EXPECT_EQ(other.sensor.Calls("GetLoadedTransferPaperId"), 0);
  EXPECT_EQ(other.sensor.Calls("GetLoadedMediaId"), 1);
}

TEST(HP1Dialogue, TheReducedVariantSendsNoAdvanceFactorAndPreparesNothing) {
  HP1Setup s;
  // The reduced variant leaves out the advance factor and the preparation, but still sends the
  // paper mode and asks about the near end.
  s.object.m_bReducedVariant = 1;
  EXPECT_EQ(s.Run(), 1);
  EXPECT_EQ(s.sensor.Calls("SetAdvanceFactor"), 0);
  EXPECT_EQ(s.sensor.Calls("DoPrepareForPrint"), 0);
  EXPECT_EQ(s.sensor.Calls("SetPaperModeId"), 1);
  EXPECT_EQ(s.sensor.Calls("IsMediaNearEnd"), 1);
}

TEST(HP1Dialogue, AMediaTextWithFourPlaceholdersAlsoShowsBothIds) {
  // 20748 is the support variant of the media message: it has the ids too.
  const CStringW text = kvx::hp::FillText(English(20748), {L"Vinyl", L"Canvas", L"M-2", L"M-1"});
  EXPECT_EQ(text, Filled(20748, {L"Vinyl", L"Canvas", L"M-2", L"M-1"}));
  EXPECT_NE(text.Find(L"Support Info MediaID Printer M-2 MediaID Job M-1"), -1);
}

TEST(HP1Dialogue, TheAdvanceFactorIsRoundedHalfUpAndSaturated) {
  struct Case {
    double value;
    int expected;
  };
  // The results match adding 0.5 and truncating toward zero: 2.49 gives 2, -0.7 gives 0, -1.7
  // gives -1 and -2.5 gives -2. Out-of-range values clamp, 2147483646.6 rounds to INT_MAX, NaN
  // gives 0 and infinity gives INT_MAX.
  const Case cases[] = {{2.5, 3},         {2.49, 2},         {0, 0},
                        {-0.7, 0},        {-1.7, -1},        {-2.5, -2},
                        {1e300, INT_MAX}, {-1e300, INT_MIN}, {2147483646.6, INT_MAX},
                        {std::numeric_limits<double>::quiet_NaN(), 0},
                        {std::numeric_limits<double>::infinity(), INT_MAX}};
  for (const Case& c : cases) EXPECT_EQ(CStrObHP1::RoundedAdvanceFactor(c.value), c.expected) << c.value;
}

TEST(HP1Dialogue, MarcoPoloRunsTheSameDialogue) {
  ScopedHostFakes host;
  CStrObHPMarcoPolo marcoPolo;
  marcoPolo.m_bMediaCheck = 1;
  marcoPolo.m_strMediaId = L"M-1";
  marcoPolo.m_strMediaName = L"Vinyl";
  FakeUnilibSensor sensor;
  // Kind 9 is checked but not heated, and a media mismatch gives the same message and reason as
  // for HP1.
  sensor.printerState = {9};
  sensor.loadedMediaId = {L"M-2"};
  sensor.mediaName = {L"Canvas"};
  host.prompt().answers = {kvx::IDCANCEL};
  EXPECT_EQ(marcoPolo.DoStatusSensorCommunication(&sensor, nullptr, nullptr), 0);
  EXPECT_EQ(marcoPolo.GetAbortReason(), Filled(20799, {L"Vinyl", L"Canvas"}));
  EXPECT_EQ(marcoPolo.NeedsStatusCommunication(), 1);
}

// --- Jaguar ----------------------------------------------------------------------

// A Jaguar with every check on and a sensor on which all of them pass.
struct JaguarSetup : DialogueSetup<CStrObHPJaguar, FakeJaguarSensor> {
  // Media ids match, and the remaining length equals the required 1000, which counts as enough.
  // The only input device carries the job's media id with status Ready.
  JaguarSetup() {
    CStrObHPJaguar& jaguar = object;
    jaguar.m_strJobUUID = L"uuid-1";
    jaguar.m_strMediaSource = L"Roll 2";
    jaguar.m_bMediaCheck = 1;
    jaguar.m_strMediaId = L"M-1";
    jaguar.m_strMediaName = L"Photo satin";
    jaguar.m_nRequiredMediaLength = 1000;
    jaguar.m_bExistenceCheck = 1;
    jaguar.m_strPrintModeId = L"PM-1";
    jaguar.m_strPrintModeName = L"Best";
    jaguar.m_bIccCheckOff = 1;
    sensor.loadedMediaId = {L"M-1"};
    sensor.remainingMediaLength = {1000};
    sensor.inputDevices = {{{L"M-1", {L"Ready"}}}};
  }

};

TEST(JaguarDialogue, EqualMediaWithEnoughLengthShowsNothing) {
  JaguarSetup s;
  EXPECT_EQ(s.Run(), 1);
  EXPECT_TRUE(s.host.prompt().shown.empty());
  // On a passing run the media source table is read last. The Jaguar never sets m_bJobChecked.
  EXPECT_EQ(s.sensor.CallNames(),
            (Names{"SetCurrentJobUUID", "SetMediaSourceCurrentJob", "GetLoadedMediaId", "GetRemainingMediaLength",
                   "CheckMediaAndPrintModeExist", "GetMediaSourceTable"}));
  EXPECT_EQ(s.sensor.Arguments("SetCurrentJobUUID")[0], (Arguments{"uuid-1"}));
  EXPECT_EQ(s.sensor.Arguments("SetMediaSourceCurrentJob")[0], (Arguments{"Roll 2"}));
  EXPECT_EQ(s.sensor.Arguments("GetLoadedMediaId")[0], (Arguments{"0"}));
  EXPECT_EQ(s.sensor.Arguments("CheckMediaAndPrintModeExist")[0], (Arguments{"M-1", "PM-1"}));
  EXPECT_FALSE(s.sensor.m_bJobChecked);
}

TEST(JaguarDialogue, ASensorOfAnotherClassStopsTheJob) {
  ScopedHostFakes host;
  ScopedLogCapture log;
  CStrObHPJaguar jaguar;
  FakeUnilibSensor unilib;
  FakeLatexSensor latex;
  // A sensor of another class ends the run with 0 before any call is made. No sensor at all gives
  // 1.
  EXPECT_EQ(jaguar.DoStatusSensorCommunication(&unilib, nullptr, nullptr), 0);
  EXPECT_EQ(jaguar.DoStatusSensorCommunication(&latex, nullptr, nullptr), 0);
  EXPECT_TRUE(unilib.calls.empty());
  EXPECT_TRUE(latex.calls.empty());
  EXPECT_TRUE(log.Contains(L"not a Jaguar sensor"));
  EXPECT_EQ(jaguar.DoStatusSensorCommunication(nullptr, nullptr, nullptr), 1);
}

TEST(JaguarDialogue, EveryStopHasItsAbortReason) {
  const UINT okOnly = kvx::MB_OK | kvx::MB_ICONEXCLAMATION;
  const UINT retryCancel = kvx::MB_RETRYCANCEL | kvx::MB_ICONEXCLAMATION;
  struct Case {
    const char* what;
    std::function<void(JaguarSetup&)> arrange;
    CStringW shown;
    UINT type;
    bool okGoesOn;
  };
  // OK/Cancel prompts go on with OK. OK-only and Retry/Cancel prompts end with 0 whatever the
  // answer, and the abort reason is then the shown text. 999 of 1000 is too short. The vertical
  // cutter changes the media text. The existence answers {1,1,1}, {0,0,0} and {1,0,0} give the
  // not-ready, media-gone and print-mode-gone messages. The almost-out status matches ignoring
  // case.
  const Case cases[] = {
      {"media too short", [](JaguarSetup& s) { s.sensor.remainingMediaLength = {999}; }, English(20858), kOkCancel,
       true},
      {"media differs",
       [](JaguarSetup& s) {
         s.sensor.loadedMediaId = {L"M-2"};
         s.sensor.mediaName = {L"Canvas"};
       },
       Filled(20799, {L"Photo satin", L"Canvas"}), kOkCancel, true},
      {"media differs with the vertical cutter",
       [](JaguarSetup& s) {
         s.object.m_bVerticalCutter = 1;
         s.sensor.loadedMediaId = {L"M-2"};
         s.sensor.mediaName = {L"Canvas"};
       },
       Filled(20859, {L"Photo satin", L"Canvas"}), kOkCancel, true},
      {"printer not ready", [](JaguarSetup& s) { s.sensor.existence = {{1, 1, 1}}; }, English(20869), retryCancel,
       false},
      {"media gone", [](JaguarSetup& s) { s.sensor.existence = {{0, 0, 0}}; }, Filled(20866, {L"Photo satin"}),
       okOnly, false},
      {"print mode gone", [](JaguarSetup& s) { s.sensor.existence = {{1, 0, 0}}; }, Filled(20867, {L"Best"}),
       okOnly, false},
      {"no ICC profile", [](JaguarSetup& s) { s.object.m_bIccCheckOff = 0; }, English(20868), kOkCancel, true},
      {"almost out of media, in any case",
       [](JaguarSetup& s) { s.sensor.inputDevices = {{{L"M-1", {L"Ready", L"ALMOST out of MEDIA"}}}}; },
       English(20871), kOkCancel, true},
  };
  for (const Case& c : cases) {
    for (int answer : {kvx::IDCANCEL, kvx::IDOK}) {
      JaguarSetup s;
      c.arrange(s);
      s.host.prompt().answers = {answer};
      const int result = s.Run();
      EXPECT_EQ(s.Shown(), (Messages{{c.shown, c.type}})) << c.what;
      if (answer == kvx::IDOK && c.okGoesOn) {
        EXPECT_EQ(result, 1) << c.what;
        EXPECT_TRUE(s.object.GetAbortReason().IsEmpty()) << c.what;
      } else {
        EXPECT_EQ(result, 0) << c.what << " " << answer;
        EXPECT_EQ(s.object.GetAbortReason(), c.shown) << c.what << " " << answer;
      }
    }
  }
}

TEST(JaguarDialogue, RetryAsksThePrinterAgainUntilItIsReady) {
  JaguarSetup s;
  // The printer is not ready twice, then ready: two retries give three queries, and the abort
  // object is polled once per retry.
  s.sensor.existence = {{1, 1, 1}, {1, 1, 1}, {1, 1, 0}};
  s.host.prompt().answers = {kvx::IDRETRY, kvx::IDRETRY};
  FakeAbort abort;
  EXPECT_EQ(s.Run(&abort), 1);
  EXPECT_EQ(s.sensor.Calls("CheckMediaAndPrintModeExist"), 3);
  EXPECT_EQ(s.host.prompt().shown.size(), 2u);
  EXPECT_EQ(abort.polls, 2);

  // Ready, but the media is gone by then.
  JaguarSetup gone;
  // The second answer leads to the media-gone prompt, which is OK-only, so IDOK still ends the run
  // with its text as the abort reason.
  gone.sensor.existence = {{1, 1, 1}, {0, 1, 0}};
  gone.host.prompt().answers = {kvx::IDRETRY, kvx::IDOK};
  EXPECT_EQ(gone.Run(), 0);
  EXPECT_EQ(gone.object.GetAbortReason(), Filled(20866, {L"Photo satin"}));
}

TEST(JaguarDialogue, OnlyRetryRepeatsAndAnAbortEndsTheRetries) {
  // Any answer but Retry stops.
  for (int answer : {int{kvx::IDOK}, int{kvx::IDCANCEL}, int{kvx::IDYES}, 0}) {
    JaguarSetup s;
    s.sensor.existence = {{1, 1, 1}, {1, 1, 0}};
    s.host.prompt().answers = {answer};
    EXPECT_EQ(s.Run(), 0) << answer;
    EXPECT_EQ(s.sensor.Calls("CheckMediaAndPrintModeExist"), 1) << answer;
    EXPECT_EQ(s.object.GetAbortReason(), English(20869)) << answer;
  }
  // The job is aborted while the user retries against a printer that never
  // gets ready.
  JaguarSetup s;
  s.sensor.existence = {{1, 1, 1}};
  s.host.prompt().answers = {kvx::IDRETRY, kvx::IDRETRY, kvx::IDRETRY, kvx::IDRETRY};
  // With FakeAbort(3) the run stops after three polls and three queries. The media source table is
  // never read, and the not-ready text stays as the reason.
  FakeAbort abort(3);
  EXPECT_EQ(s.Run(&abort), 0);
  EXPECT_EQ(abort.polls, 3);
  EXPECT_EQ(s.sensor.Calls("CheckMediaAndPrintModeExist"), 3);
  EXPECT_EQ(s.object.GetAbortReason(), English(20869));
  EXPECT_EQ(s.sensor.Calls("GetMediaSourceTable"), 0);
}

TEST(JaguarDialogue, ChecksThatHaveNothingToCompareStaySilent) {
  struct Case {
    const char* what;
    std::function<void(JaguarSetup&)> arrange;
  };
  // An empty job media id skips both the id and the length check, so length 0 shows nothing. The
  // almost-out status is looked for only on the first source whose name equals the job's media id
  // exactly, and only when the whole status text matches.
  const Case cases[] = {
      {"media check off",
       [](JaguarSetup& s) {
         s.object.m_bMediaCheck = 0;
         s.sensor.loadedMediaId = {L"M-2"};
       }},
      {"loaded media id empty", [](JaguarSetup& s) { s.sensor.loadedMediaId = {L""}; }},
      {"job media id empty, too short",
       [](JaguarSetup& s) {
         s.object.m_strMediaId.Empty();
         s.sensor.remainingMediaLength = {0};
       }},
      {"existence check off: whatever the printer would say",
       [](JaguarSetup& s) {
         s.object.m_bExistenceCheck = 0;
         s.sensor.existence = {{0, 0, 1}};
       }},
      {"almost out of media on another source",
       [](JaguarSetup& s) {
         s.sensor.inputDevices = {{{L"Other", {L"Almost out of media"}}, {L"M-1", {L"Ready"}}}};
       }},
      {"only the first source with the job's media counts",
       [](JaguarSetup& s) {
         s.sensor.inputDevices = {{{L"M-1", {L"Ready"}}, {L"M-1", {L"Almost out of media"}}}};
       }},
      {"a source name differing in case is another source",
       [](JaguarSetup& s) { s.sensor.inputDevices = {{{L"m-1", {L"Almost out of media"}}}}; }},
      {"a status that only contains the text",
       [](JaguarSetup& s) { s.sensor.inputDevices = {{{L"M-1", {L"Almost out of media soon"}}}}; }},
  };
  for (const Case& c : cases) {
    JaguarSetup s;
    c.arrange(s);
    EXPECT_EQ(s.Run(), 1) << c.what;
    EXPECT_TRUE(s.host.prompt().shown.empty()) << c.what;
  }
  // Media ids differing only in case differ.
  JaguarSetup s;
  // Ids differing only in case count as different. After that prompt the remaining length is never
  // asked.
  s.sensor.loadedMediaId = {L"m-1"};
  s.host.prompt().answers = {kvx::IDOK};
  EXPECT_EQ(s.Run(), 1);
  EXPECT_EQ(s.host.prompt().shown.size(), 1u);
  EXPECT_EQ(s.sensor.Calls("GetRemainingMediaLength"), 0);
}

// --- Latex -------------------------------------------------------------------------

struct LatexSetup : DialogueSetup<CStrObHPLatex, FakeLatexSensor> {
  // With the check on and the ICC profile applied, the sensor's default answer gives no prompt.
  LatexSetup() {
    CStrObHPLatex& latex = object;
    latex.m_bCheck = 1;
    latex.m_strJobText1 = L"media id";
    latex.m_strJobText2 = L"media type";
    latex.m_strJobText3 = L"mode id";
    latex.m_strJobText4 = L"mode name";
    latex.m_strMediaText = L"Banner 510";
    latex.m_bIccProfileApplied = 1;
  }

};

TEST(LatexDialogue, ChecksTheJobsMediaAndPrintMode) {
  LatexSetup s;
  EXPECT_EQ(s.Run(), 1);
  EXPECT_TRUE(s.host.prompt().shown.empty());
  EXPECT_EQ(s.sensor.CallNames(), (Names{"CheckJobMediaAndPrintMode"}));
  // The four job texts are passed in field order.
  EXPECT_EQ(s.sensor.Arguments("CheckJobMediaAndPrintMode")[0],
            (Arguments{"media id", "media type", "mode id", "mode name"}));

  // The check off or no sensor: nothing is asked.
  s.object.m_bCheck = 0;
  s.object.m_bIccProfileApplied = 0;
  EXPECT_EQ(s.Run(), 1);
  // With the check off and no ICC profile, the sensor is not asked again; its call count stays at
  // 1 from the first run.
  EXPECT_EQ(s.sensor.Calls("CheckJobMediaAndPrintMode"), 1);
  s.object.m_bCheck = 1;
  EXPECT_EQ(s.object.DoStatusSensorCommunication(nullptr, nullptr, nullptr), 1);
  EXPECT_TRUE(s.host.prompt().shown.empty());

  // A sensor of another class.
  ScopedLogCapture log;
  FakeJaguarSensor jaguar;
  EXPECT_EQ(s.object.DoStatusSensorCommunication(&jaguar, nullptr, nullptr), 0);
  EXPECT_TRUE(jaguar.calls.empty());
  EXPECT_TRUE(log.Contains(L"not a Latex sensor"));
}

TEST(LatexDialogue, EveryCancelHasItsAbortReason) {
  struct Case {
    const char* what;
    FakeSensorScript::LatexAnswer answer;
    int iccApplied;
    std::vector<CStringW> shown;  // with OK to each
  };
  // A first answer value of 0 means the check did not run, leaving only the ICC prompt. A zero
  // second value gives the media-missing text, which hides a missing print mode. The print-mode
  // text is also filled with the media text. ICC not applied adds 20862 after any other prompt.
  const Case cases[] = {
      {"media missing", {1, 0, 0, 0}, 1, {Filled(20860, {L"Banner 510"})}},
      {"media missing, print mode too: only the media", {1, 0, 1, 0}, 1, {Filled(20860, {L"Banner 510"})}},
      {"print mode missing: filled with the media text", {1, 1, 0, 0}, 1, {Filled(20861, {L"Banner 510"})}},
      {"no ICC profile", {1, 1, 1, 0}, 0, {English(20862)}},
      {"print mode missing and no ICC profile", {1, 1, 0, 0}, 0, {Filled(20861, {L"Banner 510"}), English(20862)}},
      {"the check did not run: only the ICC profile", {0, 0, 0, 0}, 0, {English(20862)}},
      {"the check did not run", {0, 0, 0, 1}, 1, {}},
  };
  for (const Case& c : cases) {
    LatexSetup ok;
    ok.sensor.latex = {c.answer};
    ok.object.m_bIccProfileApplied = c.iccApplied;
    ok.host.prompt().answers = {kvx::IDOK, kvx::IDOK};
    // With OK to every prompt the run returns 1 and shows the listed prompts in order.
    EXPECT_EQ(ok.Run(), 1) << c.what;
    Messages expected;
    for (const CStringW& text : c.shown) expected.emplace_back(text, kOkCancel);
    EXPECT_EQ(ok.Shown(), expected) << c.what;
    if (c.shown.empty()) continue;

    LatexSetup cancel;
    cancel.sensor.latex = {c.answer};
    cancel.object.m_bIccProfileApplied = c.iccApplied;
    cancel.host.prompt().answers = {kvx::IDCANCEL};
    EXPECT_EQ(cancel.Run(), 0) << c.what;
    EXPECT_EQ(cancel.host.prompt().shown.size(), 1u) << c.what;
    // Cancel on the first prompt ends the run with 0 after one prompt, and that prompt's text
    // becomes the abort reason.
    EXPECT_EQ(cancel.object.GetAbortReason(), c.shown[0]) << c.what;
  }
}

}  // namespace
