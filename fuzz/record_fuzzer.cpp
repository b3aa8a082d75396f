// Fuzz target: one record of a registered stream-object class loaded from
// arbitrary bytes (the first byte picks the class), then its raw printer data
// (GenRawData through GetReadByteStream), its field dump, and a save that
// must load back unchanged. See tests/support/RecordExercise.h.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzEnvironment.h"
#include "support/RecordExercise.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kvx::fuzz::SetUpFuzzEnvironment();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string problem = kvx::hardening::ExerciseRecord(data, size);
  if (!problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
