// Waiting for a job that grows where no file-system events arrive: the poll
// schedule (quick after a change, backing off while the job stands still,
// never longer than its bound) and the notice on a long stall, all on a
// virtual clock.
#include <gtest/gtest.h>
#include <kvxspooldata/spooldata/PollSchedule.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "JobWait.h"
#include "VirtualClock.h"
#include "support/SpoolTestSupport.h"

namespace {

using kvx::PollSchedule;

// The intervals a schedule gives when each look starts as the previous
// interval ends, from a change at time 0 until time untilMs.
std::vector<DWORD> IntervalsUntil(PollSchedule& schedule, std::uint64_t startMs, std::uint64_t untilMs) {
  std::vector<DWORD> intervals;
  for (std::uint64_t now = startMs; now < untilMs;) {
    intervals.push_back(schedule.NextIntervalMs(now));
    now += intervals.back();
  }
  return intervals;
}

TEST(PollSchedule, QuickAfterAChangeThenBacksOffToItsBound) {
  PollSchedule schedule(0);
  const std::vector<DWORD> intervals = IntervalsUntil(schedule, 0, 10000);
  ASSERT_GE(intervals.size(), 5u);
  EXPECT_EQ(std::vector<DWORD>(intervals.begin(), intervals.begin() + 5), (std::vector<DWORD>{2, 4, 8, 10, 10}));
  std::uint64_t now = 0;
  for (DWORD interval : intervals) {
    // While a writer is active, a new section waits at most one short interval.
    if (now + interval <= PollSchedule::kActiveMs) {
      EXPECT_LE(interval, PollSchedule::kActiveIntervalMs) << "at " << now << " ms";
    }
    EXPECT_LE(interval, PollSchedule::kLastIntervalMs) << "at " << now << " ms";
    now += interval;
  }
  // Standing still, the reader looks twice a second: 5 s hold at most 11 looks.
  PollSchedule idle(0);
  IntervalsUntil(idle, 0, 5000);
  EXPECT_LE(IntervalsUntil(idle, 5000, 10000).size(), 11u);
  EXPECT_EQ(idle.NextIntervalMs(60000), PollSchedule::kLastIntervalMs);
}

TEST(PollSchedule, AChangeMakesItQuickAgain) {
  PollSchedule schedule(0);
  IntervalsUntil(schedule, 0, 30000);
  EXPECT_EQ(schedule.NextIntervalMs(30000), PollSchedule::kLastIntervalMs);
  schedule.Changed(30000);
  EXPECT_EQ(schedule.NextIntervalMs(30000), PollSchedule::kFirstIntervalMs);
  EXPECT_EQ(schedule.NextIntervalMs(30002), 4u);
}

class JobWaitStall : public ::testing::Test {
 protected:
  kvxspool::JobWait MakeWait(double timeoutSeconds) {
    kvxspool::JobWait::Options options;
    options.mode = kvx::JobFileWatch::Mode::kPolling;
    options.clock = clock_;
    options.notices = &notices_;
    return kvxspool::JobWait(path_, timeoutSeconds, options);
  }
  // Waits until the virtual clock reaches untilMs; returns how many waits.
  int WaitUntil(kvxspool::JobWait& wait, std::uint64_t untilMs) {
    int waits = 0;
    while (clock_->NowMillisecondsConst() < untilMs) {
      if (!wait.Wait()) break;
      ++waits;
    }
    return waits;
  }

  kvxtest::ScratchFolder folder_;
  std::string path_ = folder_.Path("job.kvl").string();
  std::shared_ptr<kvxspool::VirtualClock> clock_ = std::make_shared<kvxspool::VirtualClock>();
  std::ostringstream notices_;
};

TEST_F(JobWaitStall, ALongStallIsReportedOnceAndTheWaitGoesOn) {
  kvxspool::JobWait wait = MakeWait(0);
  WaitUntil(wait, 59000);
  EXPECT_EQ(notices_.str(), "");
  WaitUntil(wait, 180000);
  const std::string notice = "kvxspool: " + path_ + ": no new section for 60 s; still waiting\n";
  EXPECT_EQ(notices_.str(), notice);
  EXPECT_TRUE(wait.Wait()) << "the wait goes on";

  // After progress, a new stall is reported again.
  wait.Progress();
  WaitUntil(wait, clock_->NowMillisecondsConst() + 61000);
  EXPECT_EQ(notices_.str(), notice + notice);
}

TEST_F(JobWaitStall, WithATimeOutTheWaitEndsWithoutANotice) {
  kvxspool::JobWait wait = MakeWait(90);
  WaitUntil(wait, 200000);
  EXPECT_FALSE(wait.Wait());
  EXPECT_EQ(clock_->NowMillisecondsConst(), 90000u) << "the last wait ends at the time-out";
  EXPECT_EQ(notices_.str(), "");
}

TEST_F(JobWaitStall, PollingFollowsTheSchedule) {
  kvxspool::JobWait wait = MakeWait(0);
  // Quick while the job has just changed, a few looks a second later on.
  EXPECT_GE(WaitUntil(wait, 1000), 95);
  WaitUntil(wait, PollSchedule::kActiveMs);
  const int idle = WaitUntil(wait, PollSchedule::kActiveMs + 60000);
  EXPECT_LE(idle, 2 * 60 + 10);
  EXPECT_GE(idle, 2 * 55);
}

}  // namespace
