// Every registered stream-object class through the record fuzz target's own
// code (see support/RecordExercise.h): its default record and one with every
// field set load, give raw printer data, a field dump and the device queries,
// and save to a record that loads back unchanged; the filled record cut short
// at every length loads with defaults or fails with the specified exception.
#include <gtest/gtest.h>
#include <kvxspooldata/spooldata/StrOb.h>
#include <kvxspooldata/spooldata/StreamObjectClasses.h>

#include <cstdint>
#include <memory>
#include <string>

#include "support/HardeningJob.h"
#include "support/HostFakes.h"
#include "support/RecordExercise.h"

namespace {

using namespace kvx::hardening;

std::string Exercise(const std::string& input, bool* loaded = nullptr) {
  return ExerciseRecord(reinterpret_cast<const std::uint8_t*>(input.data()), input.size(), loaded);
}

TEST(EveryStreamObjectClass, RecordsLoadBackUnchangedAndCutRecordsFailCleanly) {
  ScopedQuietLog quiet;
  ScopedCountingClock clock;  // a wait object sleeps while it makes its raw data
  kvx::EnsureStreamObjectClassesLinked();
  const auto& classes = kvx::StreamObjectClasses();
  ASSERT_LE(classes.size(), 256u) << "one input byte picks the class";
  for (std::size_t i = 0; i < classes.size(); ++i) {
    const std::string name = classes[i]->m_lpszClassName;
    std::unique_ptr<CStrOb> object(static_cast<CStrOb*>(classes[i]->CreateObject()));
    ASSERT_NE(object, nullptr) << name;
    // Its records lie in a spool file; a memory stream is not one.
    const bool needsSpoolFile = object->IsKindOf(RUNTIME_CLASS(CStrObByteStream));
    for (bool filled : {false, true}) {
      if (filled) FillFields(*object);
      const std::string input = RecordInput(i, *object);
      bool loaded = false;
      EXPECT_EQ(Exercise(input, &loaded), "") << name;
      EXPECT_EQ(loaded, !needsSpoolFile) << name << (filled ? " with its fields set" : "");
      for (std::size_t length = 1; length < input.size(); ++length) {
        const std::string problem = Exercise(input.substr(0, length));
        if (!problem.empty()) {
          ADD_FAILURE() << name << " cut to " << length << " bytes: " << problem;
          break;
        }
      }
    }
  }
}

// What long fuzz runs found, replayed as the target runs it: each loads,
// and what it would have made the object do without bound is refused with
// an error in the log instead.
TEST(RecordFindings, LoadAndAreRefusedWithALogLine) {
  kvx::EnsureStreamObjectClassesLinked();
  const std::vector<RecordFinding> findings = RecordFindings();
  ASSERT_FALSE(findings.empty());
  for (const RecordFinding& finding : findings) {
    SCOPED_TRACE(finding.name);
    kvx::test::ScopedLogCapture log;
    bool loaded = false;
    EXPECT_EQ(Exercise(finding.input, &loaded), "");
    EXPECT_TRUE(loaded);
    bool refused = false;
    for (const auto& record : log.sink().Records()) {
      if (record.level == DebugLevels::Error && record.message.Find(L"template") >= 0) refused = true;
    }
    EXPECT_TRUE(refused);
  }
}

}  // namespace
