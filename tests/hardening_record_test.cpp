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

}  // namespace
