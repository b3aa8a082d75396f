// Fuzz target: arbitrary bytes through the command decoder of "kvxspool
// decode", in a language, a way of taking the bytes and a printer model that
// the input picks, then shown as text and JSON. See
// tests/support/DecodeExercise.h.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzEnvironment.h"
#include "support/DecodeExercise.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kvx::fuzz::SetUpFuzzEnvironment();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string problem = kvx::hardening::ExerciseDecode(data, size);
  if (!problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
