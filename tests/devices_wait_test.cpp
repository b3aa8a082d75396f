// The wait object's five modes with a scripted port, sensor, abort flag,
// prompt and clock.
#include <kvxspooldata/devices/control/StrObWait.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/FakeAbort.h"
#include "support/FakePort.h"
#include "support/FakeStatusSensor.h"
#include "support/HostFakes.h"

namespace {

using kvx::test::FakeAbort;
using kvx::test::FakePort;
using kvx::test::FakeStatusSensor;
using kvx::test::ScopedHostFakes;
using Names = std::vector<std::string>;

// Sets the mode and message fields directly and returns the object by value, so each test starts
// from a fresh wait with nothing else configured.
CStrObWait Wait(int mode, const wchar_t* message = L"") {
  CStrObWait wait;
  wait.m_nMode = mode;
  wait.m_strMessage = message;
  return wait;
}

TEST(StrObWaitModes, SayWhichCommunicationTheyNeed) {
  struct Case {
    int mode;
    int port;
    int status;
  };
  // Modes 1, 4 and 5 need the port; modes 2 and 3 need the status sensor; modes 0 and 6 need
  // neither.
  const Case cases[] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 1}, {3, 0, 1}, {4, 1, 0}, {5, 1, 0}, {6, 0, 0}};
  for (const Case& c : cases) {
    CStrObWait wait = Wait(c.mode);
    EXPECT_EQ(wait.NeedsPortCommunication() != 0, c.port != 0) << "mode " << c.mode;
    EXPECT_EQ(wait.NeedsStatusCommunication() != 0, c.status != 0) << "mode " << c.mode;
  }
}

TEST(StrObWaitPortDialogue, ModeZeroDoesNothing) {
  ScopedHostFakes host;
  FakePort port;
  CStrObWait wait = Wait(0);
  // Mode 0 succeeds with a port but makes no calls on it; with a null port the same mode reports
  // failure, so the port check comes before the mode.
  EXPECT_EQ(wait.DoPortCommunication(&port, nullptr), 1);
  EXPECT_TRUE(port.calls.empty());
  EXPECT_TRUE(host.prompt().shown.empty());
  EXPECT_EQ(wait.DoPortCommunication(nullptr, nullptr), 0);  // no port: failure
}

TEST(StrObWaitPortDialogue, ShowMessageReleasesThePortAroundTheMessage) {
  ScopedHostFakes host;
  host.prompt().answers = {kvx::IDCANCEL};  // the answer does not matter
  FakePort port;
  CStrObWait wait = Wait(1, L"Load the next roll");
  EXPECT_EQ(wait.DoPortCommunication(&port, nullptr), 1);
  // The message is shown only between ReleasePort and ReacquirePort, so the port is free while the
  // prompt waits for the user.
  EXPECT_EQ(port.CallNames(), (Names{"PausePort", "ReleasePort", "ReacquirePort", "ResumePort"}));
  // Both the release and the reacquire are called with a zero token.
  EXPECT_TRUE(port.calls[1].tokenWasZero);
  EXPECT_TRUE(port.calls[2].tokenWasZero);
  ASSERT_EQ(host.prompt().shown.size(), 1u);
  EXPECT_EQ(host.prompt().shown[0].text, L"Load the next roll");
  // Only the low four bits of the box type carry the button set, so the test masks off icon and
  // other flags before comparing with OK/Cancel.
  EXPECT_EQ(host.prompt().shown[0].type & 0xF, static_cast<UINT>(kvx::MB_OKCANCEL));
}

TEST(StrObWaitPortDialogue, ShowMessageOnAnAbortedJobShowsNothingAndFails) {
  ScopedHostFakes host;
  FakePort port;
  // The abort object reports abort at once, so mode 1 fails before pausing the port or showing
  // anything.
  FakeAbort abort(1);
  CStrObWait wait = Wait(1, L"never shown");
  EXPECT_EQ(wait.DoPortCommunication(&port, &abort), 0);
  EXPECT_TRUE(port.calls.empty());
  EXPECT_TRUE(host.prompt().shown.empty());
}

TEST(StrObWaitPortDialogue, ReleasePortResultIsThatOfTakingItBack) {
  struct Case {
    int reacquire;
    int resume;
    int aborted;
    int expected;
    Names calls;
  };
  // The result is 1 only when both ReacquirePort and ResumePort return 1. When ReacquirePort
  // returns 0, ResumePort is never called. In mode 4 an abort does not change the result.
  const Case cases[] = {
      {1, 1, 0, 1, {"PausePort", "ReleasePort", "ReacquirePort", "ResumePort"}},
      {1, 0, 0, 0, {"PausePort", "ReleasePort", "ReacquirePort", "ResumePort"}},
      {0, 1, 0, 0, {"PausePort", "ReleasePort", "ReacquirePort"}},
      // Done even for an aborted job: the port must be given back.
      {1, 1, 1, 1, {"PausePort", "ReleasePort", "ReacquirePort", "ResumePort"}},
  };
  for (const Case& c : cases) {
    ScopedHostFakes host;
    FakePort port;
    port.reacquireResult = c.reacquire;
    port.resumeResult = c.resume;
    FakeAbort abort(c.aborted ? 1 : 0);
    CStrObWait wait = Wait(4);
    EXPECT_EQ(wait.DoPortCommunication(&port, &abort), c.expected);
    EXPECT_EQ(port.CallNames(), c.calls);
  }
}

TEST(StrObWaitPortDialogue, ReleaseForASecondSleepsThroughTheClock) {
  ScopedHostFakes host;
  FakePort port;
  CStrObWait wait = Wait(5);
  EXPECT_EQ(wait.DoPortCommunication(&port, nullptr), 1);
  // Mode 5 sleeps exactly once, for 1000 ms, while the port is released.
  EXPECT_EQ(host.clock().sleeps, (std::vector<DWORD>{1000}));
  EXPECT_EQ(port.CallNames(), (Names{"PausePort", "ReleasePort", "ReacquirePort", "ResumePort"}));

  // On an aborted job the port is still released and taken back, and the
  // result reports the abort.
  FakePort abortedPort;
  FakeAbort abort(1);
  // Unlike mode 4, mode 5 returns 0 on an aborted job, yet it still resumes the port.
  EXPECT_EQ(wait.DoPortCommunication(&abortedPort, &abort), 0);
  EXPECT_EQ(abortedPort.CountCalls("ResumePort"), 1);
}

TEST(StrObWaitStatusDialogue, UntilReadyPollsEvery500MillisecondsWithThePortReleased) {
  ScopedHostFakes host;
  FakePort port;
  FakeStatusSensor sensor;
  // The sensor is ready only on its fourth poll, so the wait makes three 500 ms sleeps and
  // releases the port once around the whole loop.
  sensor.printerReady = {0, 0, 0, 1};
  CStrObWait wait = Wait(2);
  EXPECT_EQ(wait.DoStatusSensorCommunication(&sensor, &port, nullptr), 1);
  EXPECT_EQ(host.clock().sleeps, (std::vector<DWORD>{500, 500, 500}));
  EXPECT_EQ(port.CallNames(), (Names{"PausePort", "ReleasePort", "ReacquirePort", "ResumePort"}));
}

TEST(StrObWaitStatusDialogue, UntilReadyStopsOnAbortAndWorksWithoutAPort) {
  ScopedHostFakes host;
  FakeStatusSensor sensor;
  sensor.printerReady = {0};  // never ready
  FakeAbort abort(3);
  CStrObWait wait = Wait(2);
  // With an abort after three checks the loop makes three sleeps and still returns 1. A null port
  // is simply skipped.
  EXPECT_EQ(wait.DoStatusSensorCommunication(&sensor, nullptr, &abort), 1);
  EXPECT_EQ(host.clock().sleeps.size(), 3u);

  // A ready printer means no wait at all, and the port is not touched.
  FakePort port;
  FakeStatusSensor ready;
  // A default sensor already reads as ready, so the wait returns at once without pausing the port.
  EXPECT_EQ(wait.DoStatusSensorCommunication(&ready, &port, nullptr), 1);
  EXPECT_TRUE(port.calls.empty());
}

TEST(StrObWaitStatusDialogue, WhileJobActiveWaitsOnlyInPrinterStateNine) {
  struct Case {
    int printerState;
    std::deque<int> jobStates;
    size_t sleeps;
  };
  // Only printer state 9 waits: job states 1, 2, 2, 0 give three sleeps before 0 ends the wait,
  // while a first job state of 3 or printer state 8 give none.
  const Case cases[] = {
      {9, {1, 2, 2, 0}, 3},
      {9, {3}, 0},
      {8, {1}, 0},
  };
  for (const Case& c : cases) {
    ScopedHostFakes host;
    FakeStatusSensor sensor;
    sensor.printerState = {c.printerState};
    sensor.jobState = c.jobStates;
    CStrObWait wait = Wait(3);
    EXPECT_EQ(wait.DoStatusSensorCommunication(&sensor, nullptr, nullptr), 1);
    EXPECT_EQ(host.clock().sleeps.size(), c.sleeps) << "printer state " << c.printerState;
  }
}

TEST(StrObWaitStatusDialogue, NoSensorMeansNoWait) {
  ScopedHostFakes host;
  CStrObWait wait = Wait(2);
  // Without a sensor the status wait returns success at once.
  EXPECT_EQ(wait.DoStatusSensorCommunication(nullptr, nullptr, nullptr), 1);
  EXPECT_TRUE(host.clock().sleeps.empty());
}

TEST(StrObWaitRawData, IsEmpty) {
  CStrObWait wait = Wait(1, L"text");
  CReadByteStream* stream = nullptr;
  // The stream comes back through the reference argument. Its size is zero even though a message
  // is set.
  wait.GetReadByteStream(stream);
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->GetSize(), 0u);
}

}  // namespace
