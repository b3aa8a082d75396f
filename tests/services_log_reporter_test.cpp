// The log reporter: levels, file, line and message reach the sink.

#include <kvxspooldata/services/LogReporter.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Fixture that points the reporter singleton at a fresh in-memory sink for each test and puts the
// former sink back afterwards, so each test sees only its own records and leaves the global sink
// as it found it.
class LogReporterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SetSink returns the sink it replaces, which TearDown restores. Instance takes one use and
    // ReleaseInstance gives it back at once, so the count of uses in progress stays balanced.
    previous_ = COvLogReporter::Instance()->SetSink(sink_);
    COvLogReporter::ReleaseInstance();
  }
  void TearDown() override {
    COvLogReporter::Instance()->SetSink(previous_);
    COvLogReporter::ReleaseInstance();
  }
  // A new memory sink per test object, so records from earlier tests never show up here.
  std::shared_ptr<CMemoryLogSink> sink_ = std::make_shared<CMemoryLogSink>();
  std::shared_ptr<ILogSink> previous_;
};

TEST_F(LogReporterTest, ReportStatusPFFormatsAndKeepsLevelFileAndLine) {
  COvLogReporter* reporter = COvLogReporter::Instance();
  // The format follows a printf pattern: %s takes the wide string and %d the int. Level, file and
  // line travel beside the message and are not part of it.
  reporter->ReportStatusPF(L"!!!%s#[%d]: (Start)", DebugLevels::Trace, L"StrObAIIFAR", 120, L"CStrObAIIFAR", 3);
  // Pairs with the Instance call above before the KvxLog wrapper takes its own use.
  COvLogReporter::ReleaseInstance();
  KvxLog(DebugLevels::Warning, L"StrObMimakiJV33", 77, L"!!!Passes: Value is corrected from %d to 3", 9);
  KvxLog(DebugLevels::Error, L"SpoolDataImp", 5, L"***%s", L"failed");
  const auto records = sink_->Records();
  ASSERT_EQ(records.size(), 3u);
  // Together with the later asserts this fixes the numeric levels: Trace is 8, Warning 6, Error 4.
  EXPECT_EQ(records[0].level, 8);
  EXPECT_EQ(records[0].file, L"StrObAIIFAR");
  EXPECT_EQ(records[0].line, 120);
  EXPECT_EQ(records[0].message, L"!!!CStrObAIIFAR#[3]: (Start)");
  EXPECT_EQ(records[1].level, 6);
  EXPECT_EQ(records[1].message, L"!!!Passes: Value is corrected from 9 to 3");
  EXPECT_EQ(records[2].level, 4);
  EXPECT_EQ(records[2].file, L"SpoolDataImp");
  EXPECT_EQ(records[2].line, 5);
  // Contains matches a substring of any stored message.
  EXPECT_TRUE(sink_->Contains(L"corrected from 9"));
  EXPECT_FALSE(sink_->Contains(L"corrected from 8"));
}

TEST_F(LogReporterTest, PercentInAnArgumentIsNotInterpreted) {
  // Only the format string is expanded. The %s and %n inside the argument are copied as plain
  // text.
  KvxLog(DebugLevels::Error, L"F", 1, L"***%s", L"100%s %n");
  ASSERT_EQ(sink_->Records().size(), 1u);
  EXPECT_EQ(sink_->Records()[0].message, L"***100%s %n");
}

TEST_F(LogReporterTest, InstanceIsOneObjectAndUsesAreCounted) {
  const int before = COvLogReporter::UsesInProgress();
  COvLogReporter* a = COvLogReporter::Instance();
  COvLogReporter* b = COvLogReporter::Instance();
  EXPECT_EQ(a, b);
  // Each Instance call counts as one use even though both return the same pointer, so the count
  // rises by two.
  EXPECT_EQ(COvLogReporter::UsesInProgress(), before + 2);
  COvLogReporter::ReleaseInstance();
  COvLogReporter::ReleaseInstance();
  EXPECT_EQ(COvLogReporter::UsesInProgress(), before);
  // KvxLog takes and gives back a use internally, so the count ends where it started.
  KvxLog(DebugLevels::Trace, L"F", 1, L"x");
  EXPECT_EQ(COvLogReporter::UsesInProgress(), before);  // the wrapper releases what it takes
}

TEST_F(LogReporterTest, ConcurrentReportsAreAllKept) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t] {
      // 4 threads times 250 reports make the 1000 records expected, so no report may be lost when
      // the threads race.
      for (int i = 0; i < 250; ++i) KvxLog(DebugLevels::Trace, L"T", t, L"%d:%d", t, i);
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(sink_->Records().size(), 1000u);
}

TEST(StderrLogSink, LineFormatAndThreshold) {
  LogRecord record;
  record.level = 6;
  record.file = L"StrObWait";
  record.line = 42;
  record.message = L"!!!late";
  // FormatLine gives "[level] file(line): message" with no newline. Write adds the newline when it
  // prints.
  EXPECT_EQ(CStderrLogSink::FormatLine(record), L"[6] StrObWait(42): !!!late");

  CStderrLogSink sink;
  // A fresh sink has threshold 4, so only records whose level number is at most 4 are printed.
  // Bigger numbers mean more detail.
  EXPECT_EQ(sink.Threshold(), 4);
  testing::internal::CaptureStderr();
  sink.Write(record);  // above the threshold: not written
  record.level = 4;
  record.message = L"***broken \u00e4";
  sink.Write(record);
  // Wide text reaches standard error as UTF-8, so the one non-ASCII character takes two bytes.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[4] StrObWait(42): ***broken \xC3\xA4\n");
  // Raising the threshold to 8 lets Trace-level records through.
  sink.SetThreshold(8);
  record.level = 8;
  testing::internal::CaptureStderr();
  sink.Write(record);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[8] StrObWait(42): ***broken \xC3\xA4\n");
}

// A plain test, not the fixture. It swaps sinks itself and restores the previous one before giving
// back its use.
TEST(LogReporter, NullSinkRestoresStandardErrorWithItsThreshold) {
  COvLogReporter* reporter = COvLogReporter::Instance();
  auto memory = std::make_shared<CMemoryLogSink>();
  auto previous = reporter->SetSink(memory);
  // Passing nullptr returns the sink being replaced and sends output back to standard error. From
  // then on the memory sink gets nothing.
  EXPECT_EQ(reporter->SetSink(nullptr), memory);
  // Threshold 6 prints the Warning record (6) and drops the Trace record (8).
  reporter->SetStderrThreshold(6);
  testing::internal::CaptureStderr();
  KvxLog(DebugLevels::Warning, L"W", 1, L"!!!shown");
  KvxLog(DebugLevels::Trace, L"W", 2, L"!!!hidden");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[6] W(1): !!!shown\n");
  EXPECT_TRUE(memory->Records().empty());
  // Sets the standard-error threshold to Error (4) so later tests see the usual filtering.
  reporter->SetStderrThreshold(DebugLevels::Error);
  reporter->SetSink(previous);
  COvLogReporter::ReleaseInstance();
}

}  // namespace
