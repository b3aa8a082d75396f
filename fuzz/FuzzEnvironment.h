// What every fuzz target sets up once: a clock that only counts (the header
// retries of a reader wait 100 x 100 ms on a short file, which must take no
// real time) and a log sink that drops records (a rejected record logs an
// error each time; writing them out would slow the run to a crawl).
#pragma once

#include <kvxspooldata/platform/Host.h>
#include <kvxspooldata/services/LogReporter.h>

#include <cstdint>
#include <memory>

namespace kvx::fuzz {

class CountingClock : public IClock {
 public:
  std::uint64_t NowMilliseconds() override { return now_; }
  void Sleep(DWORD milliseconds) override { now_ += milliseconds; }

 private:
  std::uint64_t now_ = 0;
};

class DroppingLogSink : public ILogSink {
 public:
  void Write(const LogRecord&) override {}
};

inline void SetUpFuzzEnvironment() {
  SetClock(std::make_shared<CountingClock>());
  COvLogReporter::Instance()->SetSink(std::make_shared<DroppingLogSink>());
}

}  // namespace kvx::fuzz
