// The Mimaki objects that send their run through the port themselves (JV5,
// JV34, TS500, CJV150300, C_JV300PLUS): once per load, with their port
// parameters, and what they do with a short write, an abort or no port.
#include <kvxspooldata/devices/mimaki/StrObMimakiCJV150300.h>
#include <kvxspooldata/devices/mimaki/StrObMimakiJV34.h>
#include <kvxspooldata/devices/mimaki/StrObMimakiJV5.h>
#include <kvxspooldata/devices/mimaki/StrObMimakiTS500.h>
#include <kvxspooldata/devices/mimaki/StrObMimaki_C_JV300PLUS.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "support/FakeAbort.h"
#include "support/FakePort.h"
#include "support/HostFakes.h"
#include "support/MimakiRun.h"
#include "support/RecordBytes.h"

namespace {

using kvx::test::FakeAbort;
using kvx::test::FakePort;
using kvx::test::Hex;
using kvx::test::RawBytes;

struct Model {
  const char* name;
  // This builds a fresh object per test, so no state carries over between tests.
  std::function<std::unique_ptr<CStrObMimakiOneShot>()> make;
  // Sets the port parameters; null for a model without them.
  std::function<void(CStrOb&, const wchar_t*, int)> setPortParameters;
  // The short-write log names the write's result.
  bool logsWriteResult;
};

// The static_cast is only correct because each kModels entry pairs this with the `make` of the
// same type T.
template <class T>
std::function<void(CStrOb&, const wchar_t*, int)> PortParametersOf() {
  return [](CStrOb& object, const wchar_t* text, int value) {
    auto& typed = static_cast<T&>(object);
    typed.m_strPortParameter = text;
    typed.m_nPortParameter = value;
  };
}

const Model kModels[] = {
    {"CStrObMimakiJV5", [] { return std::make_unique<CStrObMimakiJV5>(); }, PortParametersOf<CStrObMimakiJV5>(), false},
    {"CStrObMimakiJV34", [] { return std::make_unique<CStrObMimakiJV34>(); }, PortParametersOf<CStrObMimakiJV34>(),
     false},
    {"CStrObMimakiTS500", [] { return std::make_unique<CStrObMimakiTS500>(); }, nullptr, false},
    {"CStrObMimakiCJV150300", [] { return std::make_unique<CStrObMimakiCJV150300>(); },
     PortParametersOf<CStrObMimakiCJV150300>(), true},
    {"CStrObMimaki_C_JV300PLUS", [] { return std::make_unique<CStrObMimaki_C_JV300PLUS>(); },
     PortParametersOf<CStrObMimaki_C_JV300PLUS>(), true},
};

class OneShotTest : public ::testing::TestWithParam<Model> {
 protected:
  // The run a freshly made object builds.
  std::string FreshRun() {
    // A separate object is used because building the run through RawBytes marks an object as
    // generated. Later calls on that object then return an empty run.
    auto fresh = GetParam().make();
    return RawBytes(*fresh);
  }
};

TEST_P(OneShotTest, SendsItsRunOnceAndThenHasNothingMoreToSend) {
  auto object = GetParam().make();
  EXPECT_EQ(object->NeedsPortCommunication(), 1);
  const std::string run = FreshRun();
  ASSERT_FALSE(run.empty());

  FakePort port;
  // With no queued answer the fake accepts the whole write, and the object returns 1 and marks
  // itself generated.
  EXPECT_EQ(object->DoPortCommunication(&port, nullptr), 1);
  ASSERT_EQ(port.CountCalls("Write"), 1);
  EXPECT_EQ(Hex(port.written), Hex(run));
  EXPECT_EQ(object->m_bGenerated, 1);

  // The host then fetches the raw data: empty, so nothing goes out twice.
  EXPECT_EQ(RawBytes(*object), "");

  // A second dialogue writes nothing and returns that write's result.
  port.writeAnswers.push_back({0, 0});
  EXPECT_EQ(object->DoPortCommunication(&port, nullptr), 0);
  ASSERT_EQ(port.CountCalls("Write"), 2);
  EXPECT_EQ(port.calls.back().bytes, "");
  EXPECT_EQ(Hex(port.written), Hex(run));
}

TEST_P(OneShotTest, BuildsAgainAfterLoadButNotAfterCopyData) {
  auto object = GetParam().make();
  const std::string run = RawBytes(*object);
  EXPECT_EQ(RawBytes(*object), "");

  // CopyData carries the settings, not the fact that the run was built.
  auto copy = GetParam().make();
  // A copy made from an already-built object starts with m_bGenerated 0, and at 551 the target
  // keeps its own 1. The flag stays the target's own in both directions.
  copy->CopyData(*object);
  EXPECT_EQ(copy->m_bGenerated, 0);
  auto sent = GetParam().make();
  sent->m_bGenerated = 1;
  object->CopyData(*sent);
  EXPECT_EQ(object->m_bGenerated, 1);

  // A save and load round trip clears the flag, so the next fetch builds the same run again.
  kvx::test::LoadFromBytes(*object, kvx::test::SaveToBytes(*object));
  EXPECT_EQ(object->m_bGenerated, 0);
  EXPECT_EQ(Hex(RawBytes(*object)), Hex(run));
}

TEST_P(OneShotTest, NoPortOrAnAbortedJobStopsWithoutWriting) {
  auto object = GetParam().make();
  EXPECT_EQ(object->DoPortCommunication(nullptr, nullptr), 0);

  FakePort port;
  // An abort that reports 1 stops the dialogue before any port call, and the flag stays clear.
  FakeAbort aborted(1);
  EXPECT_EQ(object->DoPortCommunication(&port, &aborted), 0);
  EXPECT_TRUE(port.calls.empty());
  EXPECT_EQ(object->m_bGenerated, 0);

  FakeAbort running;
  EXPECT_EQ(object->DoPortCommunication(&port, &running), 1);
  // A job that is still running is checked once, just before writing.
  EXPECT_EQ(running.polls, 1);
}

TEST_P(OneShotTest, SetsAndCommitsItsPortParametersBeforeWritingWhenItHasThem) {
  const Model& model = GetParam();
  auto object = model.make();
  FakePort withoutText;
  // With empty text, the port parameters are neither set nor committed, whatever the number.
  if (model.setPortParameters) model.setPortParameters(*object, L"", 7);
  object->DoPortCommunication(&withoutText, nullptr);
  EXPECT_EQ(withoutText.CallNames(), std::vector<std::string>{"Write"});

  if (!model.setPortParameters) return;  // the TS500 has none
  auto configured = model.make();
  model.setPortParameters(*configured, L"baud=9600", -2);
  FakePort port;
  configured->DoPortCommunication(&port, nullptr);
  EXPECT_EQ(port.CallNames(), (std::vector<std::string>{"SetPortParameters", "CommitPortParameters", "Write"}));
  EXPECT_EQ(port.calls[0].bytes, "baud=9600");
  // The int -2 reaches the port unchanged in bits and reads as 0xFFFFFFFE unsigned.
  EXPECT_EQ(static_cast<std::uint32_t>(port.calls[0].argument), 0xFFFFFFFEu);
}

TEST_P(OneShotTest, AShortWriteIsLoggedAndTheWritesOwnResultReturned) {
  const Model& model = GetParam();
  const auto size = static_cast<std::uint32_t>(FreshRun().size());
  struct Case {
    int result;
    int expected;
  };
  for (const Case& c : {Case{1, 1}, Case{3, 1}, Case{2, 0}}) {
    SCOPED_TRACE(c.result);
    kvx::test::ScopedLogCapture log;
    auto object = model.make();
    FakePort port;
    // Each answer claims two bytes fewer written than the run holds. The expected return follows
    // each case's write result.
    port.writeAnswers.push_back({c.result, size - 2});
    EXPECT_EQ(object->DoPortCommunication(&port, nullptr), c.expected);
    CStringW line;
    // %S formats the narrow model name into the wide log line.
    line.Format(L"***%S::DoPortCommunication: dwToBeWritten=%u dwWritten=%u", model.name, size, size - 2);
    if (model.logsWriteResult) line.AppendFormat(L" bRet %d", c.result);
    std::vector<CStringW> errors;
    for (const LogRecord& record : log.sink().Records()) {
      if (record.level == DebugLevels::Error) errors.push_back(record.message);
    }
    // There is exactly one error record per short write, and nothing else is logged at error
    // level.
    EXPECT_EQ(errors, std::vector<CStringW>{line});
  }
}

INSTANTIATE_TEST_SUITE_P(Models, OneShotTest, ::testing::ValuesIn(kModels),
                         [](const ::testing::TestParamInfo<Model>& param) { return std::string(param.param.name); });

}  // namespace
