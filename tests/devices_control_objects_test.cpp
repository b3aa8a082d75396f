// The control objects that make the output stage wait or ask the operator:
// their records and their dialogues with a scripted host.
#include <kvxspooldata/devices/control/StrObPrompt.h>
#include <kvxspooldata/devices/control/StrObTest.h>
#include <kvxspooldata/devices/control/StrObWaitNMilliSeconds.h>
#include <kvxspooldata/platform/Object.h>
#include <kvxspooldata/spooldata/StreamObjectClasses.h>

#include <gtest/gtest.h>

#include <memory>

#include "support/FakeAbort.h"
#include "support/FakePort.h"
#include "support/HostFakes.h"
#include "support/RecordBytes.h"

namespace {

using kvx::test::Command;
using kvx::test::FakeAbort;
using kvx::test::FakePort;
using kvx::test::Int32;
using kvx::test::LoadFromBytes;
using kvx::test::SaveToBytes;
using kvx::test::ScopedHostFakes;
using kvx::test::Text;

template <class T>
std::unique_ptr<T> CreateByName(const char* name) {
  // The classes register in the runtime-class table only when they are linked in, so this call
  // comes before the name lookup.
  kvx::EnsureStreamObjectClassesLinked();
  CRuntimeClass* runtimeClass = CRuntimeClass::FromName(name);
  // An unknown name gives null. A registered class that is not a T also gives null, because
  // dynamic_cast fails.
  if (runtimeClass == nullptr) return nullptr;
  return std::unique_ptr<T>(dynamic_cast<T*>(runtimeClass->CreateObject()));
}

// The message an object throws for a record one version too new.
template <class T>
CStringW TooNewMessage(const std::string& className) {
  // Only the class name and a version one above T::VERSION are supplied, so Load must throw before
  // it reads any field.
  T object;
  try {
    LoadFromBytes(object, Text(className) + Int32(T::VERSION + 1));
  } catch (const CStringW& message) {
    return message;
  }
  // An empty result makes the Find checks in the caller return -1, which fails them.
  return CStringW();
}

// --- CStrObWaitNMilliSeconds ---

TEST(StrObWaitNMilliSeconds, MadeByNameWaitsOneSecondThroughTheClockAndProducesNoData) {
  ScopedHostFakes host;
  // An object made by name gets the default wait of 1000 ms.
  auto wait = CreateByName<CStrObWaitNMilliSeconds>("CStrObWaitNMilliSeconds");
  ASSERT_NE(wait, nullptr);

  CReadByteStream* raw = nullptr;
  // Asking for the raw data is what makes the object wait. The stream it hands back is empty.
  wait->GetReadByteStream(raw);

  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(raw->GetSize(), 0u);
  EXPECT_EQ(host.clock().sleeps, (std::vector<DWORD>{1000}));
  // It needs neither port nor status communication, so its whole effect is the wait.
  EXPECT_EQ(wait->NeedsPortCommunication(), 0);
  EXPECT_EQ(wait->NeedsStatusCommunication(), 0);
}

TEST(StrObWaitNMilliSeconds, WaitsAgainAtEveryRequestForItsData) {
  ScopedHostFakes host;
  // Nothing is cached: each request sleeps its 250 ms again.
  CStrObWaitNMilliSeconds wait(250);
  CReadByteStream* raw = nullptr;
  wait.GetReadByteStream(raw);
  wait.GetReadByteStream(raw);
  EXPECT_EQ(host.clock().sleeps, (std::vector<DWORD>{250, 250}));
}

TEST(StrObWaitNMilliSeconds, NegativeTimeFromADamagedRecordDoesNotWait) {
  ScopedHostFakes host;
  kvx::test::ScopedLogCapture log;
  // -1 stands for a time read from a damaged record. GenRawData skips the sleep and logs the value
  // instead.
  CStrObWaitNMilliSeconds wait(-1);
  wait.GenRawData();
  EXPECT_TRUE(host.clock().sleeps.empty());
  EXPECT_TRUE(log.Contains(L"negative wait"));
}

TEST(StrObWaitNMilliSeconds, RecordIsVersionOneAndTheMilliseconds) {
  CStrObWaitNMilliSeconds wait(4321);
  const std::string record = SaveToBytes(wait);
  // The record is the version 1 followed by the milliseconds as one integer.
  EXPECT_EQ(record, Text("CStrObWaitNMilliSeconds") + Int32(1) + Int32(4321));

  CStrObWaitNMilliSeconds loaded;
  LoadFromBytes(loaded, record);
  EXPECT_EQ(loaded.m_nMilliSeconds, 4321);
}

TEST(StrObWaitNMilliSeconds, CopyDataTakesTheTimeFromTheSameClassOnly) {
  CStrObWaitNMilliSeconds source(77);
  CStrObWaitNMilliSeconds target;
  target.CopyData(source);
  EXPECT_EQ(target.m_nMilliSeconds, 77);

  CStrObPrompt other;
  // A source of another class is ignored, so the 77 stays.
  target.CopyData(other);
  EXPECT_EQ(target.m_nMilliSeconds, 77);
}

// --- the too-new rejection, per class ---

TEST(ControlObjects, RecordOfAVersionTooNewIsRejectedWithTheFunctionName) {
  const CStringW waitMessage = TooNewMessage<CStrObWaitNMilliSeconds>("CStrObWaitNMilliSeconds");
  EXPECT_NE(waitMessage.Find(L"CStrObWaitNMilliSeconds::Load"), -1) << waitMessage.GetString();
  EXPECT_NE(waitMessage.Find(L"expected version is 1; actual is 2"), -1) << waitMessage.GetString();

  const CStringW promptMessage = TooNewMessage<CStrObPrompt>("CStrObPrompt");
  EXPECT_NE(promptMessage.Find(L"CStrObPrompt::Load"), -1) << promptMessage.GetString();
  EXPECT_NE(promptMessage.Find(L"expected version is 1; actual is 2"), -1) << promptMessage.GetString();
}

// --- CStrObPrompt ---

class PromptDialogue : public ::testing::Test {
 protected:
  PromptDialogue() {
    // Three data bytes mean that a port taking one byte per write needs three writes.
    prompt_.m_strData = CStringA("abc");
    prompt_.m_strMessage = L"Load the media";
  }

  ScopedHostFakes host_;
  FakePort port_;
  CStrObPrompt prompt_;
};

TEST_F(PromptDialogue, SendsEveryByteOnAPortThatTakesOneAtATimeThenAsks) {
  // Each Write is offered the tail not yet taken, which is why the calls see "abc", "bc" and then
  // "c". The object loops until every byte is taken.
  port_.maxBytesPerWrite = 1;
  host_.prompt().answers = {kvx::IDOK};

  EXPECT_EQ(prompt_.DoPortCommunication(&port_, nullptr), 1);

  EXPECT_EQ(port_.CountCalls("Write"), 3);
  EXPECT_EQ(port_.calls[0].bytes, "abc");
  EXPECT_EQ(port_.calls[1].bytes, "bc");
  EXPECT_EQ(port_.calls[2].bytes, "c");
  EXPECT_EQ(port_.written, "abc");
  ASSERT_EQ(host_.prompt().shown.size(), 1u);
  EXPECT_EQ(host_.prompt().shown[0].text, L"Load the media");
  EXPECT_EQ(host_.prompt().shown[0].caption, kvx::Identity().ApplicationName());
  // The message is shown with the application name as caption and with OK and Cancel buttons.
  EXPECT_EQ(host_.prompt().shown[0].type, static_cast<UINT>(kvx::MB_OKCANCEL));
}

TEST_F(PromptDialogue, CancelStopsTheJob) {
  // The data is sent before the question, so cancelling still leaves "abc" written. Only the
  // result becomes 0.
  host_.prompt().answers = {kvx::IDCANCEL};
  EXPECT_EQ(prompt_.DoPortCommunication(&port_, nullptr), 0);
  EXPECT_EQ(port_.written, "abc");
}

TEST_F(PromptDialogue, EmptyDataAsksWithoutWriting) {
  prompt_.m_strData.Empty();
  host_.prompt().answers = {kvx::IDOK};
  EXPECT_EQ(prompt_.DoPortCommunication(&port_, nullptr), 1);
  EXPECT_EQ(port_.CountCalls("Write"), 0);
  EXPECT_EQ(host_.prompt().shown.size(), 1u);
}

TEST_F(PromptDialogue, FailuresStopBeforeTheQuestion) {
  struct Case {
    const char* fault;
    std::deque<FakePort::WriteAnswer> answers;
    int abortFromPoll;
    int expectedWrites;
  };
  // Each case stops after its first write and never shows the question. The cases are a failing
  // result, a success that takes no bytes, a count above the bytes offered, and an abort reported
  // at the first poll after a write. Only the three write faults are logged; the abort is silent.
  const Case cases[] = {
      {"failed write", {{0, 0}}, 0, 1},
      {"write that succeeds with no bytes", {{1, 0}}, 0, 1},
      {"write that reports more bytes than offered", {{1, 4}}, 0, 1},
      {"abort after the first write", {{1, 1}}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    kvx::test::ScopedLogCapture log;
    FakePort port;
    port.writeAnswers = c.answers;
    FakeAbort abort(c.abortFromPoll);
    // The fixture's prompt host is shared across iterations, so its shown list and its answers are
    // reset for each case.
    host_.prompt().shown.clear();
    host_.prompt().answers = {kvx::IDOK};

    EXPECT_EQ(prompt_.DoPortCommunication(&port, &abort), 0);
    EXPECT_EQ(port.CountCalls("Write"), c.expectedWrites);
    EXPECT_TRUE(host_.prompt().shown.empty());
    EXPECT_EQ(log.Contains(L"***CStrObPrompt::DoPortCommunication"), c.abortFromPoll == 0);
  }
}

TEST_F(PromptDialogue, NoPortIsAFailure) {
  host_.prompt().answers = {kvx::IDOK};
  // A null port fails before any question is shown.
  EXPECT_EQ(prompt_.DoPortCommunication(nullptr, nullptr), 0);
  EXPECT_TRUE(host_.prompt().shown.empty());
}

TEST(StrObPrompt, RecordHoldsDataThenMessageAndProducesNoRawData) {
  CStrObPrompt prompt;
  // Two raw bytes, including an escape byte, are stored as they are. The record is the data text
  // followed by the message text.
  prompt.m_strData = CStringA("\x1b@", 2);
  prompt.m_strMessage = L"Ok?";
  EXPECT_EQ(SaveToBytes(prompt), Text("CStrObPrompt") + Int32(1) + Text("\x1b@") + Text("Ok?"));

  CStrObPrompt loaded;
  LoadFromBytes(loaded, SaveToBytes(prompt));
  EXPECT_EQ(loaded.m_strData, prompt.m_strData);
  EXPECT_EQ(loaded.m_strMessage, prompt.m_strMessage);

  CReadByteStream* raw = nullptr;
  // The raw data is empty because the work happens in the port dialogue.
  loaded.GetReadByteStream(raw);
  EXPECT_EQ(raw->GetSize(), 0u);
  EXPECT_EQ(loaded.NeedsPortCommunication(), 1);
}

// --- CStrObTest ---

TEST(StrObTest, RecordIsOnlyTheClassNameAndLoadReadsNothing) {
  CStrObTest test;
  const std::string record = SaveToBytes(test);
  EXPECT_EQ(record, Text("CStrObTest"));
  // The record is 14 bytes: the ten letters of the class name plus four bytes of framing, with no
  // version and no fields.
  EXPECT_EQ(record.size(), 14u);

  const std::string next = "following record";
  CStringA bytes(record + next);
  CReadMemoryStream stream(bytes);
  CStringA className;
  // The class name is read off the stream first, and Load must then leave the position at the end
  // of this record, so the following record stays unread.
  CStrOb::ReadString(&stream, className);
  CStrObTest loaded;
  loaded.Load(&stream);
  EXPECT_EQ(stream.Position(), record.size());
}

TEST(StrObTest, PortDialogueWaitsThreeSecondsAndSucceeds) {
  ScopedHostFakes host;
  CStrObTest test;
  FakePort port;
  EXPECT_EQ(test.NeedsPortCommunication(), 1);
  EXPECT_EQ(test.DoPortCommunication(&port, nullptr), 1);
  // There is a single 3000 ms sleep, and the port is not used at all.
  EXPECT_EQ(host.clock().sleeps, (std::vector<DWORD>{3000}));
  EXPECT_TRUE(port.calls.empty());
}

TEST(StrObTest, AsksForItsUserMessageAndEmptiesItsRawData) {
  CStrObTest test;
  // Leftover raw data shows that GetReadByteStream empties it.
  test.RawData() = "left over";
  CStringW text;
  int value = 7;
  // The call returns 1, sets the text and overwrites value, from 7 to 0.
  EXPECT_EQ(test.NeedsUserMessage(text, value), 1);
  EXPECT_EQ(text, L"---Jetzt wird 3 Sekunden gewartet---");
  EXPECT_EQ(value, 0);

  CReadByteStream* raw = nullptr;
  test.GetReadByteStream(raw);
  EXPECT_EQ(raw->GetSize(), 0u);
}

}  // namespace
