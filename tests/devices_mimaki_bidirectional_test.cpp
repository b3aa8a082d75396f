// The Mimaki printers that answer on their port (JV300, TS300P, UCJV300,
// UJV100) and the remote-idle prompt of layered printing: records, the port
// dialogue, the row-shift check and the prompt, with a scripted port,
// sensor, abort flag, prompt and clock.
#include <kvxspooldata/devices/mimaki/StrObMimakiJV300.h>
#include <kvxspooldata/devices/mimaki/StrObMimakiLayers.h>
#include <kvxspooldata/devices/mimaki/StrObMimakiTS300P.h>
#include <kvxspooldata/devices/mimaki/StrObMimakiUCJV300.h>
#include <kvxspooldata/devices/mimaki/StrObMimakiUJV100.h>
#include <kvxspooldata/platform/StringTable.h>
#include <kvxspooldata/spooldata/Record.h>

#include <gtest/gtest.h>

#include <climits>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/FakeAbort.h"
#include "support/FakePort.h"
#include "support/FakeStatusSensor.h"
#include "support/HostFakes.h"
#include "support/RecordBytes.h"

namespace {

using kvx::test::FakeAbort;
using kvx::test::FakePort;
using kvx::test::FakeStatusSensor;
using kvx::test::Hex;
using kvx::test::Int32;
using kvx::test::LoadFromBytes;
using kvx::test::SaveToBytes;
using kvx::test::ScopedHostFakes;
using kvx::test::ScopedLogCapture;
using kvx::test::Text;
using Names = std::vector<std::string>;

// Any name other than the first three yields a UJV100, so a misspelt class name quietly tests the
// UJV100 instead of failing.
std::unique_ptr<CStrObMimakiPortDialogue> Make(const std::string& className) {
  if (className == "CStrObMimakiJV300") return std::make_unique<CStrObMimakiJV300>();
  if (className == "CStrObMimakiTS300P") return std::make_unique<CStrObMimakiTS300P>();
  if (className == "CStrObMimakiUCJV300") return std::make_unique<CStrObMimakiUCJV300>();
  return std::make_unique<CStrObMimakiUJV100>();
}

// The four port-dialogue classes; the loops below run each port-dialogue case against every one of
// them.
const char* const kAllClasses[] = {"CStrObMimakiJV300", "CStrObMimakiTS300P", "CStrObMimakiUCJV300",
                                   "CStrObMimakiUJV100"};

// A template that sends each of the nine values as one byte.
const char kNineBytes[] = "\\%03o\\%03o\\%03o\\%03o\\%03o\\%03o\\%03o\\%03o\\%03o";

// Builds an expected byte string through the shared Command helper with an empty command name, so
// only the listed values appear.
std::string Bytes(std::initializer_list<int> values) { return kvx::test::Command("", values); }

// The bytes of every Write, in order.
std::vector<std::string> Writes(const FakePort& port) {
  // Keeps only Write calls, one entry per call, so a trailer sent by a second Write stays apart
  // from the command, and Query, GetNumCopies or parameter calls never count as output.
  std::vector<std::string> writes;
  for (const FakePort::Call& call : port.calls) {
    if (call.name == "Write") writes.push_back(call.bytes);
  }
  return writes;
}

// --- Records ---------------------------------------------------------------

TEST(MimakiPortDialogueRecord, FieldsInRecordOrderWithTheVersionThatAddedThem) {
  // Each field is paired with the record version that first carried it, so both the order in
  // DumpFields and the version gating are checked at once.
  struct Case {
    const char* className;
    int version;
    std::vector<std::pair<std::string, int>> fields;
  };
  // The JV300 and TS300P carry the same first ten fields in different orders and versions; only
  // the TS300P adds m_vecTrailer, and the UJV100 has neither row-shift fields nor a trailer. The
  // UCJV300 is checked separately below.
  const Case cases[] = {
      {"CStrObMimakiJV300",
       4,
       {{"m_strCommand", 1},
        {"m_nValue1", 1},
        {"m_nValue2", 1},
        {"m_bMultiplyByCopies", 1},
        {"m_nSleepSeconds", 2},
        {"m_bFormat", 3},
        {"m_strPortParameter", 3},
        {"m_nPortParameter", 3},
        {"m_vecRowShiftRequest", 4},
        {"m_nRowShiftReplyLength", 4},
        {"m_nRowShift", 4}}},
      {"CStrObMimakiTS300P",
       4,
       {{"m_strCommand", 1},
        {"m_nValue1", 1},
        {"m_nValue2", 1},
        {"m_bMultiplyByCopies", 1},
        {"m_bFormat", 1},
        {"m_strPortParameter", 1},
        {"m_nPortParameter", 1},
        {"m_nSleepSeconds", 2},
        {"m_vecRowShiftRequest", 3},
        {"m_nRowShiftReplyLength", 3},
        {"m_nRowShift", 3},
        {"m_vecTrailer", 4}}},
      {"CStrObMimakiUJV100",
       1,
       {{"m_strCommand", 1},
        {"m_nValue1", 1},
        {"m_nValue2", 1},
        {"m_bMultiplyByCopies", 1},
        {"m_nSleepSeconds", 1},
        {"m_bFormat", 1},
        {"m_strPortParameter", 1},
        {"m_nPortParameter", 1}}},
  };
  for (const Case& c : cases) {
    auto object = Make(c.className);
    // The runtime class name must match the requested one, which also catches a misspelt name
    // falling through Make to the UJV100.
    EXPECT_STREQ(object->GetRuntimeClass()->m_lpszClassName, c.className);
    EXPECT_EQ(object->RecordVersion(), c.version) << c.className;
    std::vector<std::pair<std::string, int>> fields;
    for (const kvx::FieldValue& field : kvx::DumpFields(*object)) fields.emplace_back(field.name, field.since);
    EXPECT_EQ(fields, c.fields) << c.className;
  }
  // The UCJV300 has the TS300P's record.
  CStrObMimakiUCJV300 ucjv;
  CStrObMimakiTS300P ts;
  // The sizes are asserted first so that the loop below cannot index past the end of the UCJV300's
  // field list; only names are compared, not the versions that added them.
  ASSERT_EQ(kvx::DumpFields(ucjv).size(), kvx::DumpFields(ts).size());
  for (std::size_t i = 0; i < kvx::DumpFields(ts).size(); ++i) {
    EXPECT_EQ(kvx::DumpFields(ucjv)[i].name, kvx::DumpFields(ts)[i].name);
  }
}

TEST(MimakiPortDialogueRecord, SavesEveryFieldByteForByte) {
  CStrObMimakiTS300P ts;
  // The literal holds a backslash before the percent sign; the record stores the template text
  // unchanged, with no escape or format processing.
  ts.m_strCommand = "QP\\%03o";
  ts.m_nValue1 = -2;
  ts.m_nValue2 = 7;
  ts.m_bMultiplyByCopies = 1;
  ts.m_bFormat = 0;
  // A wide port parameter with non-ASCII letters must save as the same bytes that Text produces
  // for the narrow literal.
  ts.m_strPortParameter = L"Größe";
  ts.m_nPortParameter = 9;
  ts.m_nSleepSeconds = 3;
  // The byte vector is saved as hex text, so {0x1B, 0xAB} becomes the string "1BAB" and {0x0C}
  // becomes "0C".
  ts.m_vecRowShiftRequest = {0x1B, 0xAB};
  // The value is above INT_MAX, so it goes out as the signed 32-bit pattern with the same bits and
  // must load back as the unsigned 0x80000001.
  ts.m_nRowShiftReplyLength = 0x80000001u;
  ts.m_nRowShift = 12;
  ts.m_vecTrailer = {0x0C};
  // Class name, version 4, then the fields in exactly the order of the TS300P table above.
  const std::string expected = Text("CStrObMimakiTS300P") + Int32(4) + Text("QP\\%03o") + Int32(-2) + Int32(7) +
                               Int32(1) + Int32(0) + Text("Größe") + Int32(9) + Int32(3) + Text("1BAB") +
                               Int32(static_cast<std::int32_t>(0x80000001u)) + Int32(12) + Text("0C");
  EXPECT_EQ(Hex(SaveToBytes(ts)), Hex(expected));

  CStrObMimakiTS300P loaded;
  // Loading the expected bytes and saving them again must reproduce them exactly, so load and save
  // agree field by field.
  LoadFromBytes(loaded, expected);
  EXPECT_EQ(SaveToBytes(loaded), expected);
  EXPECT_EQ(loaded.m_nRowShiftReplyLength, 0x80000001u);
  EXPECT_EQ(loaded.m_vecTrailer, (std::vector<std::uint8_t>{0x0C}));
}

TEST(MimakiPortDialogueRecord, OlderVersionsKeepTheDefaultsOfLaterFields) {
  // A JV300 record of version 2: the sleep is there, the format flag is not
  // (it stays 1, so the template is filled).
  CStrObMimakiJV300 jv300;
  // Version 2 layout: command "AB", values 1 and 2, the multiply flag 1, then sleep 5; every field
  // that arrived in version 3 or later keeps its constructor default.
  LoadFromBytes(jv300, Text("CStrObMimakiJV300") + Int32(2) + Text("AB") + Int32(1) + Int32(2) + Int32(1) + Int32(5));
  EXPECT_EQ(jv300.m_strCommand, "AB");
  EXPECT_EQ(jv300.m_nSleepSeconds, 5);
  EXPECT_EQ(jv300.m_bFormat, 1);
  EXPECT_TRUE(jv300.m_vecRowShiftRequest.empty());
  // With no row-shift request loaded, the JV300 stays on the port dialogue.
  EXPECT_TRUE(jv300.NeedsPortCommunication());

  // A UCJV300 record of version 3 has the row-shift fields but no trailer.
  CStrObMimakiUCJV300 ucjv;
  // Version 3 follows the TS300P order: command "C", values 1 and 2, multiply 0, format 0, empty
  // port parameter, 0, sleep 0, then request "0102", reply length 6 and row shift 4.
  LoadFromBytes(ucjv, Text("CStrObMimakiUCJV300") + Int32(3) + Text("C") + Int32(1) + Int32(2) + Int32(0) + Int32(0) +
                          Text("") + Int32(0) + Int32(0) + Text("0102") + Int32(6) + Int32(4));
  EXPECT_EQ(ucjv.m_vecRowShiftRequest, (std::vector<std::uint8_t>{1, 2}));
  EXPECT_EQ(ucjv.m_nRowShiftReplyLength, 6u);
  EXPECT_EQ(ucjv.m_nRowShift, 4);
  EXPECT_TRUE(ucjv.m_vecTrailer.empty());
}

TEST(MimakiPortDialogueRecord, NewerVersionsAreRejected) {
  struct Case {
    std::unique_ptr<CStrOb> object;
    int storedVersion;
    const wchar_t* function;
  };
  // Each object is paired with a version one past the ones read above (5 against 4, 2 against 1)
  // and with the function name expected in the rejection; the helper's answer must be the empty
  // string.
  Case cases[] = {
      {std::make_unique<CStrObMimakiJV300>(), 5, L"CStrObMimakiJV300::Load"},
      {std::make_unique<CStrObMimakiTS300P>(), 5, L"CStrObMimakiTS300P::Load"},
      {std::make_unique<CStrObMimakiUJV100>(), 2, L"CStrObMimakiUJV100::Load"},
      {std::make_unique<CStrObMimakiLayers>(), 2, L"CStrObMimakiLayers::Load"},
  };
  for (Case& c : cases) {
    ScopedLogCapture log;
    EXPECT_EQ(kvx::test::NewerVersionProblem(*c.object, c.storedVersion, c.function), "");
  }
}

TEST(MimakiPortDialogueClasses, SayWhichDialogueTheyNeed) {
  struct Case {
    const char* className;
    bool withRequest;
    int port;
    int status;
  };
  // A row-shift request moves the JV300, TS300P and UCJV300 from the port dialogue to the status
  // dialogue, while the UJV100 stays on the port dialogue; all four give status monitor ID 3.
  const Case cases[] = {
      {"CStrObMimakiJV300", false, 1, 0},   {"CStrObMimakiJV300", true, 0, 1},
      {"CStrObMimakiTS300P", false, 1, 0},  {"CStrObMimakiTS300P", true, 0, 1},
      {"CStrObMimakiUCJV300", false, 1, 0}, {"CStrObMimakiUCJV300", true, 0, 1},
      {"CStrObMimakiUJV100", false, 1, 0},  {"CStrObMimakiUJV100", true, 1, 0},
  };
  for (const Case& c : cases) {
    auto object = Make(c.className);
    // A single request byte is enough to count as having a row-shift request.
    if (c.withRequest) object->m_vecRowShiftRequest = {0x51};
    EXPECT_EQ(object->NeedsPortCommunication(), c.port) << c.className << " " << c.withRequest;
    EXPECT_EQ(object->NeedsStatusCommunication(), c.status) << c.className << " " << c.withRequest;
    EXPECT_EQ(object->GetStatusMonitorDefaultID(), 3) << c.className;
  }
  CStrObMimakiLayers layers;
  EXPECT_EQ(layers.NeedsStatusCommunication(), 0);
  EXPECT_EQ(layers.NeedsPortCommunication(), 0);
  EXPECT_EQ(layers.GetStatusMonitorDefaultID(), 0);
  // The layers object never needs the port and needs the status dialogue only while
  // m_bWaitForRemoteIdle is set.
  layers.m_bWaitForRemoteIdle = 1;
  EXPECT_NE(layers.NeedsStatusCommunication(), 0);
}

TEST(MimakiPortDialogueClasses, ProduceNoRawData) {
  for (const char* className : kAllClasses) {
    auto object = Make(className);
    object->m_strCommand = "QP";
    CReadByteStream* raw = nullptr;
    // Even with a command set, the raw stream is empty: these objects send their bytes only
    // through the port dialogue, never as job data.
    object->GetReadByteStream(raw);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw->GetSize(), 0u) << className;
  }
  CStrObMimakiLayers layers;
  CReadByteStream* raw = nullptr;
  layers.GetReadByteStream(raw);
  EXPECT_EQ(raw->GetSize(), 0u);
}

// --- Port dialogue ---------------------------------------------------------

TEST(MimakiPortDialogue, FillsTheTemplateWithTheCountByteAndBothValuesLowByteFirst) {
  // The template below is "QP" followed by nine escaped octal conversions. The values arrive in
  // this order: the count byte 8, then value1 (times the copies if the flag is set) low byte
  // first, then value2 low byte first. Example: 0x01020304 times 2 is 0x02040608, which gives 08
  // 06 04 02.
  struct Case {
    const char* what;
    int value1;
    int value2;
    int multiply;
    int copies;
    std::string expected;
  };
  // Copies of 0 count as one copy. INT_MAX times 2 is 0xFFFFFFFE; -1 times 3 is -3, which is FD FF
  // FF FF; INT_MIN times INT_MIN is 2^62, whose low 32 bits are all zero.
  const Case cases[] = {
      {"copies 2 multiplied", 0x01020304, 5, 1, 2, Bytes({8, 0x08, 0x06, 0x04, 0x02, 0x05, 0, 0, 0})},
      {"copies 0 count as one", 0x01020304, 5, 1, 0, Bytes({8, 0x04, 0x03, 0x02, 0x01, 0x05, 0, 0, 0})},
      {"copies ignored without the flag", 0x01020304, -2, 0, 3,
       Bytes({8, 0x04, 0x03, 0x02, 0x01, 0xFE, 0xFF, 0xFF, 0xFF})},
      {"the product's low 32 bits", INT_MAX, 0, 1, 2, Bytes({8, 0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0})},
      {"a negative product", -1, 0, 1, 3, Bytes({8, 0xFD, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0})},
      {"the largest product", INT_MIN, 0, 1, INT_MIN, Bytes({8, 0, 0, 0, 0, 0, 0, 0, 0})},
  };
  for (const char* className : kAllClasses) {
    for (const Case& c : cases) {
      // Fresh host fakes for every run, so each case starts from an empty clock and an empty log.
      ScopedHostFakes host;
      FakePort port;
      port.numCopies = c.copies;
      auto object = Make(className);
      object->m_strCommand = CStringA("QP") + kNineBytes;
      object->m_nValue1 = c.value1;
      object->m_nValue2 = c.value2;
      object->m_bMultiplyByCopies = c.multiply;
      EXPECT_EQ(object->DoPortCommunication(&port, nullptr), 1) << className << ": " << c.what;
      EXPECT_EQ(Hex(port.written), Hex("QP" + c.expected)) << className << ": " << c.what;
      // GetNumCopies is called even when the multiply flag is 0, and the whole command goes out as
      // one Write.
      EXPECT_EQ(port.CallNames(), (Names{"GetNumCopies", "Write"})) << className;
    }
  }
}

TEST(MimakiPortDialogue, TemplateMayUseFewerValuesAndOtherIntegerConversions) {
  ScopedHostFakes host;
  FakePort port;
  CStrObMimakiJV300 jv300;
  // Formatting happens before escape processing: "\%03o" with the count 8 becomes the text \010,
  // which then turns into byte 0x08, while "\033" becomes ESC directly.
  jv300.m_strCommand = "\\033QP\\%03o%02x;%c";  // the count, then the first value byte
  // value1 is 0x412A: its low byte 0x2A prints as "2a" through %02x, and the next byte 0x41 prints
  // as 'A' through %c.
  jv300.m_nValue1 = 0x41 << 8 | 0x2A;
  EXPECT_EQ(jv300.DoPortCommunication(&port, nullptr), 1);
  EXPECT_EQ(port.written, "\x1bQP\x08" "2a;A");
}

TEST(MimakiPortDialogue, WithoutFormatTheTemplateGoesOutAfterEscapesOnly) {
  ScopedHostFakes host;
  FakePort port;
  CStrObMimakiUJV100 ujv;
  // With formatting off, even %s and %n stay literal text, which would be refused if the template
  // were formatted, and only the \033 and \x0a escapes become bytes.
  ujv.m_bFormat = 0;
  ujv.m_strCommand = "%d%s%n\\033@\\x0a";
  ujv.m_nValue1 = 7;
  EXPECT_EQ(ujv.DoPortCommunication(&port, nullptr), 1);
  EXPECT_EQ(port.written, "%d%s%n\x1b@\n");
}

TEST(MimakiPortDialogue, RefusedTemplatesSendNothing) {
  // Refused templates: string and %n conversions, ten conversions, a * width, a positional
  // argument, a length modifier, a floating conversion, and a lone % at the end.
  const char* const templates[] = {
      "QP%s",
      "QP%n\\%03o",
      "%d%d%d%d%d%d%d%d%d%d",  // ten conversions
      "%*d",
      "%1$d",
      "%ld",
      "%f",
      "100%",
  };
  for (const char* className : kAllClasses) {
    for (const char* text : templates) {
      ScopedHostFakes host;
      ScopedLogCapture log;
      FakePort port;
      auto object = Make(className);
      object->m_strCommand = text;
      // The port parameter and the sleep are set so the checks below can show that a refusal
      // happens before either of them is used.
      object->m_strPortParameter = L"never set";
      object->m_nSleepSeconds = 1;
      EXPECT_EQ(object->DoPortCommunication(&port, nullptr), 0) << className << " " << text;
      EXPECT_TRUE(port.calls.empty()) << className << " " << text;
      EXPECT_TRUE(host.clock().sleeps.empty());
      // A refusal is logged with the "***" prefix and the class-qualified function name, and it
      // also sets an abort reason.
      EXPECT_TRUE(log.Contains(L"***" + CStringW(className) + L"::DoPortCommunication")) << text;
      EXPECT_FALSE(object->GetAbortReason().IsEmpty());
    }
  }
  // Nine conversions are the most a template may take.
  ScopedHostFakes host;
  FakePort port;
  CStrObMimakiJV300 jv300;
  jv300.m_strCommand = "%d%d%d%d%d%d%d%d%d";
  // Nine conversions pass: %d prints the count 8 and then eight zero value bytes, which gives
  // "800000000".
  EXPECT_EQ(jv300.DoPortCommunication(&port, nullptr), 1);
  EXPECT_EQ(port.written, "800000000");
  EXPECT_TRUE(jv300.GetAbortReason().IsEmpty());
}

TEST(MimakiPortDialogue, HandsThePortParameterOverBeforeSending) {
  ScopedHostFakes host;
  FakePort port;
  CStrObMimakiTS300P ts;
  ts.m_strCommand = "X";
  ts.m_strPortParameter = L"Layer=2";
  ts.m_nPortParameter = -1;
  EXPECT_EQ(ts.DoPortCommunication(&port, nullptr), 1);
  // The parameter is set and committed before the copies are read and before anything is written.
  EXPECT_EQ(port.CallNames(), (Names{"SetPortParameters", "CommitPortParameters", "GetNumCopies", "Write"}));
  EXPECT_EQ(port.calls[0].bytes, "Layer=2");
  // The integer parameter -1 reaches the port with the bit pattern 0xFFFFFFFF.
  EXPECT_EQ(static_cast<std::uint32_t>(port.calls[0].argument), 0xFFFFFFFFu);

  FakePort other;
  ts.m_strPortParameter = L"";
  // An empty port parameter skips SetPortParameters altogether.
  EXPECT_EQ(ts.DoPortCommunication(&other, nullptr), 1);
  EXPECT_EQ(other.CountCalls("SetPortParameters"), 0);
}

TEST(MimakiPortDialogue, SleepsOnTheHostClockInFiftyMillisecondSteps) {
  ScopedHostFakes host;
  ScopedLogCapture log;
  FakePort port;
  FakeAbort abort;
  CStrObMimakiJV300 jv300;
  jv300.m_strCommand = "X";
  jv300.m_nSleepSeconds = 2;
  EXPECT_EQ(jv300.DoPortCommunication(&port, &abort), 1);
  // Two seconds are slept as 40 steps of 50 ms on the fake clock, which ends at 2000 ms; the
  // command is written only after that.
  EXPECT_EQ(host.clock().sleeps, std::vector<DWORD>(40, 50));
  EXPECT_EQ(host.clock().now, 2000u);
  EXPECT_GE(abort.polls, 40);  // polled in every step
  EXPECT_TRUE(log.Contains(L"CStrObMimakiJV300::DoPortCommunication: Sleep(2)"));
  EXPECT_EQ(port.written, "X");

  // No sleep for 0 or a negative number of seconds.
  ScopedHostFakes quiet;
  // Zero or negative seconds produce no sleep at all.
  jv300.m_nSleepSeconds = -5;
  FakePort again;
  EXPECT_EQ(jv300.DoPortCommunication(&again, nullptr), 1);
  EXPECT_TRUE(quiet.clock().sleeps.empty());
}

TEST(MimakiPortDialogue, AbortEndsTheSleepWithNothingSent) {
  ScopedHostFakes host;
  FakePort port;
  // With FakeAbort(4) only three 50 ms steps pass before the abort; neither the command nor the
  // trailer set below is written.
  FakeAbort abort(4);  // the first poll is before the sleep
  CStrObMimakiUCJV300 ucjv;
  ucjv.m_strCommand = "X";
  ucjv.m_nSleepSeconds = 100;
  ucjv.m_vecTrailer = {1};
  EXPECT_EQ(ucjv.DoPortCommunication(&port, &abort), 0);
  EXPECT_EQ(host.clock().sleeps.size(), 3u);
  EXPECT_EQ(port.CountCalls("Write"), 0);
}

TEST(MimakiPortDialogue, NoPortOrAnAbortedJobSendsNothing) {
  for (const char* className : kAllClasses) {
    ScopedHostFakes host;
    auto object = Make(className);
    object->m_strCommand = "X";
    object->m_strPortParameter = L"p";
    // A null port returns 0; an abort already signalled at the first poll also returns 0, without
    // even handing over the port parameter.
    EXPECT_EQ(object->DoPortCommunication(nullptr, nullptr), 0);
    FakePort port;
    FakeAbort abort(1);
    EXPECT_EQ(object->DoPortCommunication(&port, &abort), 0);
    EXPECT_TRUE(port.calls.empty()) << className;
  }
}

TEST(MimakiPortDialogue, TrailerAndSizeCheckFollowTheClass) {
  struct Case {
    const char* className;
    std::deque<FakePort::WriteAnswer> answers;
    int expected;
    std::vector<std::string> writes;
    bool shortWriteLogged;
  };
  // Each answer pairs a write result with a byte count. The TS300P and UCJV300 send the trailer as
  // a second Write even after a failed first one. The UCJV300 checks only bit 0 of the result, so
  // 2 fails while 3 with a short count still passes. The JV300 and UJV100 send no trailer, log a
  // short count and still succeed on an odd result.
  const Case cases[] = {
      {"CStrObMimakiTS300P", {{1, 2}, {1, 1}}, 1, {"AB", "\x0c"}, false},
      {"CStrObMimakiTS300P", {{0, 2}, {1, 1}}, 0, {"AB", "\x0c"}, false},  // the trailer goes all the same
      {"CStrObMimakiUCJV300", {{1, 2}, {2, 1}}, 0, {"AB", "\x0c"}, false},  // bit 0 of the result
      {"CStrObMimakiUCJV300", {{3, 1}, {1, 0}}, 1, {"AB", "\x0c"}, false},  // no size check
      {"CStrObMimakiJV300", {{1, 1}}, 1, {"AB"}, true},                       // no trailer
      {"CStrObMimakiJV300", {{2, 2}}, 0, {"AB"}, false},
      {"CStrObMimakiUJV100", {{5, 0}}, 1, {"AB"}, true},
  };
  for (const Case& c : cases) {
    ScopedHostFakes host;
    ScopedLogCapture log;
    FakePort port;
    port.writeAnswers = c.answers;
    auto object = Make(c.className);
    object->m_strCommand = "AB";
    object->m_vecTrailer = {0x0C};
    EXPECT_EQ(object->DoPortCommunication(&port, nullptr), c.expected) << c.className;
    EXPECT_EQ(Writes(port), c.writes) << c.className;
    EXPECT_EQ(log.Contains(L"dwToBeWritten=2 dwWritten="), c.shortWriteLogged) << c.className;
  }
}

// --- Status dialogue -------------------------------------------------------

// A row-shift reply: four status bytes, the row shift low byte first, and
// any further bytes.
std::string Reply(int rowShift, std::size_t size = 8) {
  // The reply is filled with 0x55; the row shift goes into bytes 4 and 5, low byte first, only
  // when the reply has at least six bytes. Example: 0x1234 gives byte 4 = 0x34 and byte 5 = 0x12.
  std::string reply(size, '\x55');
  if (size > 5) {
    reply[4] = static_cast<char>(rowShift & 0xFF);
    reply[5] = static_cast<char>((rowShift >> 8) & 0xFF);
  }
  return reply;
}

// reply is what the fake port returns; replyLength is what the object asks for; storedRowShift is
// the value the object was rastered with.
struct StatusCase {
  const char* what;
  std::string reply;
  unsigned int replyLength;
  int storedRowShift;
  int expected;
  const wchar_t* logged;  // a log text, or null
};

TEST(MimakiStatusDialogue, ChecksTheRowShiftThenRunsThePortDialogue) {
  // The row shift is read as an unsigned 16-bit value, so 0xFFFF reads as 65535 and can never
  // equal a stored -1. A mismatch returns 0 and writes nothing. A reply longer or shorter than the
  // requested length is only logged, and the job goes on. A five-byte reply reads as row shift 0.
  const StatusCase cases[] = {
      {"same row shift", Reply(0x1234), 8, 0x1234, 1, nullptr},
      {"an unsigned 16-bit row shift", Reply(0xFFFF), 8, 0xFFFF, 1, nullptr},
      {"a negative stored row shift never matches", Reply(0xFFFF), 8, -1, 0,
       L"Retrieved layer row shift 65535 differs from value -1 used during rastering."},
      {"another row shift stops the job", Reply(3), 8, 2, 0,
       L"Retrieved layer row shift 3 differs from value 2 used during rastering."},
      {"exactly six bytes", Reply(2, 6), 6, 2, 1, nullptr},
      {"five bytes give row shift 0", Reply(9, 5), 5, 0, 1, nullptr},
      {"five bytes against a stored row shift", Reply(9, 5), 5, 4, 0,
       L"Retrieved layer row shift 0 differs from value 4 used during rastering."},
      {"a short reply is logged, the job goes on", Reply(3, 6), 8, 2, 1, L"Retrieving layer row shift failed."},
      {"a long reply is logged, the job goes on", Reply(3, 9), 8, 2, 1, L"Retrieving layer row shift failed."},
      {"no reply", "", 8, 2, 1, L"Retrieving layer row shift failed."},
  };
  // The UJV100 is left out because it has no status dialogue; see the test without a request
  // further below.
  for (const char* className : {"CStrObMimakiJV300", "CStrObMimakiTS300P", "CStrObMimakiUCJV300"}) {
    for (const StatusCase& c : cases) {
      ScopedHostFakes host;
      ScopedLogCapture log;
      FakePort port;
      port.readData = c.reply;
      FakeStatusSensor sensor;
      auto object = Make(className);
      object->m_strCommand = "GO";
      object->m_vecRowShiftRequest = {0x1B, 0x52};
      object->m_nRowShiftReplyLength = c.replyLength;
      object->m_nRowShift = c.storedRowShift;
      EXPECT_EQ(object->DoStatusSensorCommunication(&sensor, &port, nullptr), c.expected) << className << ": " << c.what;
      ASSERT_GE(port.calls.size(), 1u);
      EXPECT_EQ(port.calls[0].name, "Query");
      // The request bytes {0x1B, 0x52} go out as one Query that carries the requested reply
      // length.
      EXPECT_EQ(port.calls[0].bytes, "\x1bR");
      EXPECT_EQ(port.calls[0].argument, static_cast<int>(c.replyLength));
      // The command "GO" is written only when the check passes.
      EXPECT_EQ(port.written, c.expected ? "GO" : "") << className << ": " << c.what;
      if (c.logged) {
        EXPECT_TRUE(log.Contains(CStringW(className) + L"::DoStatusSensorCommunication[")) << c.what;
        EXPECT_TRUE(log.Contains(c.logged)) << className << ": " << c.what;
      }
      // An abort reason is set exactly when the check stops the job.
      EXPECT_EQ(object->GetAbortReason().IsEmpty(), c.expected == 1) << c.what;
    }
  }
}

TEST(MimakiStatusDialogue, WaitsUntilThePrinterIsReady) {
  ScopedHostFakes host;
  FakePort port;
  port.readData = Reply(1);
  FakeStatusSensor sensor;
  // The printer reports ready only on the fourth check, which gives three 50 ms sleeps and four
  // readiness calls before the Query.
  sensor.printerReady = {0, 0, 0, 1};
  FakeAbort abort;
  CStrObMimakiJV300 jv300;
  jv300.m_strCommand = "GO";
  jv300.m_vecRowShiftRequest = {0x51};
  jv300.m_nRowShiftReplyLength = 8;
  jv300.m_nRowShift = 1;
  EXPECT_EQ(jv300.DoStatusSensorCommunication(&sensor, &port, &abort), 1);
  EXPECT_EQ(host.clock().sleeps, (std::vector<DWORD>{50, 50, 50}));
  EXPECT_EQ(sensor.Calls("IsPrinterReady"), 4);
  EXPECT_EQ(port.CallNames(), (Names{"Query", "GetNumCopies", "Write"}));
}

TEST(MimakiStatusDialogue, AbortEndsTheReadinessWait) {
  ScopedHostFakes host;
  FakePort port;
  FakeStatusSensor sensor;
  // The printer would be ready only on the eleventh check; the abort comes after five sleeps,
  // before any Query.
  sensor.printerReady = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  FakeAbort abort(6);  // the first poll is before the wait
  CStrObMimakiTS300P ts;
  ts.m_strCommand = "GO";
  ts.m_vecRowShiftRequest = {0x51};
  ts.m_nRowShiftReplyLength = 8;
  EXPECT_EQ(ts.DoStatusSensorCommunication(&sensor, &port, &abort), 0);
  EXPECT_EQ(host.clock().sleeps.size(), 5u);
  EXPECT_TRUE(port.calls.empty());
}

TEST(MimakiStatusDialogue, WithoutASensorAsksAtOnce) {
  ScopedHostFakes host;
  ScopedLogCapture log;
  FakePort port;
  port.readData = Reply(7);
  CStrObMimakiUCJV300 ucjv;
  ucjv.m_strCommand = "GO";
  ucjv.m_vecRowShiftRequest = {0x51};
  ucjv.m_nRowShiftReplyLength = 8;
  ucjv.m_nRowShift = 7;
  // Without a sensor, the missing sensor is logged and the printer is asked at once, with no wait.
  EXPECT_EQ(ucjv.DoStatusSensorCommunication(nullptr, &port, nullptr), 1);
  EXPECT_TRUE(host.clock().sleeps.empty());
  EXPECT_TRUE(log.Contains(L"CStrObMimakiUCJV300::DoStatusSensorCommunication["));
  EXPECT_TRUE(log.Contains(L"]: Status sensor was missing."));
  EXPECT_EQ(port.CallNames(), (Names{"Query", "GetNumCopies", "Write"}));
}

TEST(MimakiStatusDialogue, ReplyLengthsBeyondAnyPrinterAreNotAskedFor) {
  // Lengths above 65536 are never queried; this is logged as a failed retrieval, and the job still
  // goes on and writes "GO".
  for (unsigned int length : {65537u, 0xFFFFFFFFu}) {
    ScopedHostFakes host;
    ScopedLogCapture log;
    FakePort port;
    FakeStatusSensor sensor;
    CStrObMimakiJV300 jv300;
    jv300.m_strCommand = "GO";
    jv300.m_vecRowShiftRequest = {0x51};
    jv300.m_nRowShiftReplyLength = length;
    EXPECT_EQ(jv300.DoStatusSensorCommunication(&sensor, &port, nullptr), 1);
    EXPECT_EQ(port.CountCalls("Query"), 0);
    EXPECT_TRUE(log.Contains(L"Retrieving layer row shift failed."));
    EXPECT_EQ(port.written, "GO");
  }
  // 65536 itself is asked for.
  ScopedHostFakes host;
  FakePort port;
  // 65536 zero bytes make a reply of exactly the requested length.
  port.readData = std::string(65536, '\0');
  CStrObMimakiJV300 jv300;
  jv300.m_vecRowShiftRequest = {0x51};
  jv300.m_nRowShiftReplyLength = 65536;
  EXPECT_EQ(jv300.DoStatusSensorCommunication(nullptr, &port, nullptr), 1);
  EXPECT_EQ(port.CountCalls("Query"), 1);
}

TEST(MimakiStatusDialogue, WithoutARequestOnlyThePortDialogueRuns) {
  ScopedHostFakes host;
  FakePort port;
  FakeStatusSensor sensor;
  // The printer would never report ready, yet without a request the sensor is not consulted and
  // only the port dialogue runs.
  sensor.printerReady = {0};
  CStrObMimakiTS300P ts;
  ts.m_strCommand = "GO";
  EXPECT_EQ(ts.DoStatusSensorCommunication(&sensor, &port, nullptr), 1);
  EXPECT_EQ(sensor.Calls("IsPrinterReady"), 0);
  EXPECT_EQ(port.CallNames(), (Names{"GetNumCopies", "Write"}));

  // The UJV100 has no status dialogue.
  FakePort ujvPort;
  CStrObMimakiUJV100 ujv;
  ujv.m_strCommand = "GO";
  // The UJV100 returns 1 without touching the port, so the command is not written from this path
  // either.
  EXPECT_EQ(ujv.DoStatusSensorCommunication(&sensor, &ujvPort, nullptr), 1);
  EXPECT_TRUE(ujvPort.calls.empty());
}

TEST(MimakiStatusDialogue, NoPortOrAnAbortedJobStops) {
  ScopedHostFakes host;
  FakeStatusSensor sensor;
  CStrObMimakiJV300 jv300;
  jv300.m_vecRowShiftRequest = {0x51};
  // A null port or an abort at the first poll returns 0 before either the sensor or the port is
  // used.
  EXPECT_EQ(jv300.DoStatusSensorCommunication(&sensor, nullptr, nullptr), 0);
  FakePort port;
  FakeAbort abort(1);
  EXPECT_EQ(jv300.DoStatusSensorCommunication(&sensor, &port, &abort), 0);
  EXPECT_TRUE(port.calls.empty());
  EXPECT_EQ(sensor.Calls("IsPrinterReady"), 0);
}

// --- Remote-idle prompt ----------------------------------------------------

CStrObMimakiLayers Layers(int wait) {
  // A layers object that asks for the remote-idle prompt only when wait is nonzero.
  CStrObMimakiLayers layers;
  layers.m_bWaitForRemoteIdle = wait;
  return layers;
}

TEST(MimakiLayers, NoPromptWhenNotAskedForOrThePrinterIsReady) {
  ScopedHostFakes host;
  FakePort port;
  CStrObMimakiLayers off = Layers(0);
  // With waiting off, a null sensor is enough to succeed.
  EXPECT_EQ(off.DoStatusSensorCommunication(nullptr, &port, nullptr), 1);
  FakeStatusSensor ready;
  CStrObMimakiLayers on = Layers(1);
  EXPECT_EQ(on.DoStatusSensorCommunication(&ready, &port, nullptr), 1);
  EXPECT_TRUE(host.prompt().shown.empty());
  EXPECT_TRUE(port.calls.empty());
}

TEST(MimakiLayers, AsksAgainAfterOkUntilThePrinterIsReady) {
  ScopedHostFakes host;
  // Readiness is checked before each prompt: not ready, prompt, OK; not ready, prompt, OK; ready.
  // This gives two prompts, and the third answer is never used.
  host.prompt().answers = {kvx::IDOK, kvx::IDOK, kvx::IDOK};
  FakePort port;
  FakeStatusSensor sensor;
  sensor.printerReady = {0, 0, 1};
  CStrObMimakiLayers layers = Layers(1);
  EXPECT_EQ(layers.DoStatusSensorCommunication(&sensor, &port, nullptr), 1);
  ASSERT_EQ(host.prompt().shown.size(), 2u);
  for (const auto& shown : host.prompt().shown) {
    EXPECT_EQ(shown.text, kvx::LoadString(20766));
    EXPECT_EQ(shown.caption, kvx::Identity().ApplicationName());
    // Only the low four bits of the type are compared, the button-set part of the flags.
    EXPECT_EQ(shown.type & 0xF, static_cast<UINT>(kvx::MB_OKCANCEL));
  }
  EXPECT_NE(host.prompt().shown[0].text.Find(L"\"remote idle\""), -1);
  EXPECT_TRUE(port.calls.empty());

  // Without a sensor OK is enough.
  ScopedHostFakes blind;
  // A fresh host with one OK answer; the same layers object, with no sensor, stops after the first
  // OK.
  blind.prompt().answers = {kvx::IDOK};
  EXPECT_EQ(layers.DoStatusSensorCommunication(nullptr, &port, nullptr), 1);
  EXPECT_EQ(blind.prompt().shown.size(), 1u);
}

TEST(MimakiLayers, CancelStopsTheJobAndReleasesThePort) {
  ScopedHostFakes host;
  // A sensor that never reports ready: OK, then Cancel, ends the job with 0.
  host.prompt().answers = {kvx::IDOK, kvx::IDCANCEL};
  FakePort port;
  FakeStatusSensor sensor;
  sensor.printerReady = {0};
  CStrObMimakiLayers layers = Layers(1);
  EXPECT_EQ(layers.DoStatusSensorCommunication(&sensor, &port, nullptr), 0);
  EXPECT_EQ(host.prompt().shown.size(), 2u);
  EXPECT_EQ(port.CallNames(), (Names{"PausePort", "ReleasePort"}));
  // Cancel pauses the port with argument 0 and then releases it with a zero token.
  EXPECT_EQ(port.calls[0].argument, 0);
  EXPECT_TRUE(port.calls[1].tokenWasZero);
}

TEST(MimakiLayers, NoPortOrAnAbortedJobStops) {
  ScopedHostFakes host;
  CStrObMimakiLayers layers = Layers(1);
  EXPECT_EQ(layers.DoStatusSensorCommunication(nullptr, nullptr, nullptr), 0);
  FakePort port;
  FakeAbort abort(1);
  // A null port or an abort at the first poll returns 0 without showing any prompt.
  EXPECT_EQ(layers.DoStatusSensorCommunication(nullptr, &port, &abort), 0);
  EXPECT_TRUE(host.prompt().shown.empty());

  // An abort between prompts ends the questions: a host whose prompt keeps
  // answering OK cannot hold the job for ever.
  host.prompt().answers = {kvx::IDOK, kvx::IDOK, kvx::IDOK, kvx::IDOK};
  FakeStatusSensor sensor;
  sensor.printerReady = {0};
  // With FakeAbort(3), two prompts are answered OK and then the abort ends the loop, although OK
  // answers remain.
  FakeAbort later(3);
  EXPECT_EQ(layers.DoStatusSensorCommunication(&sensor, &port, &later), 0);
  EXPECT_EQ(host.prompt().shown.size(), 2u);
}

}  // namespace
