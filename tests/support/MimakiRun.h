// Reading the Q/P command runs of the Mimaki objects in tests (the raw data
// itself: RawBytes in RecordBytes.h).
#pragma once

#include "support/RecordBytes.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace kvx::test {

// The commands of a run without user text in it: each is two letters, a
// count byte and that many parameters. Returns the letters in order; a run
// that does not end on a command boundary ends with "<rest>".
inline std::vector<std::string> CommandLetters(const std::string& run) {
  std::vector<std::string> letters;
  std::size_t at = 0;
  while (at + 3 <= run.size()) {
    const std::size_t count = static_cast<unsigned char>(run[at + 2]);
    if (at + 3 + count > run.size()) break;
    letters.push_back(run.substr(at, 2));
    at += 3 + count;
  }
  if (at != run.size()) letters.push_back("<rest>");
  return letters;
}

// The count byte and parameters of the first command with these letters,
// found by walking the run command by command from its start.
inline std::string CommandBody(const std::string& run, const std::string& letters) {
  std::size_t at = 0;
  while (at + 3 <= run.size()) {
    const std::size_t count = static_cast<unsigned char>(run[at + 2]);
    if (run.compare(at, 2, letters) == 0) return run.substr(at + 2, count + 1);
    at += 3 + count;
  }
  return "<no " + letters + ">";
}

// The parameters alone.
inline std::string CommandParameters(const std::string& run, const std::string& letters) {
  const std::string body = CommandBody(run, letters);
  return body.rfind("<no ", 0) == 0 ? body : body.substr(1);
}

// The run of an object that builds it once per load (m_bGenerated), built
// afresh.
template <class Object>
std::string FreshRun(Object& object) {
  object.m_bGenerated = 0;
  return RawBytes(object);
}

// Bytes from numbers.
inline std::string Bytes(std::initializer_list<int> values) { return Command("", values); }

}  // namespace kvx::test
