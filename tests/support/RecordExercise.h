// What the record fuzz target does with one input, shared with the tests that
// replay its findings: load an arbitrary record of a registered stream-object
// class and use the object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CStrOb;

namespace kvx::hardening {

// The first byte picks a class of kvx::StreamObjectClasses(), the rest is its
// record after the class name. Only the exceptions that Load is specified to
// throw are caught, and the invalid-argument error that GenRawData throws
// for a setting that indexes outside a list the record holds. When the
// record loads, the object's raw printer data, field dump and device queries
// are used, and its saved record must load back to the same saved bytes. Returns "" or what went wrong; *loaded, when
// given, tells whether the record loaded.
std::string ExerciseRecord(const std::uint8_t* data, std::size_t size, bool* loaded = nullptr);

// An input for ExerciseRecord: the class's index in kvx::StreamObjectClasses()
// as one byte, then the object's saved record after its class name.
std::string RecordInput(std::size_t classIndex, CStrOb& object);

// Sets every described field of object to a value other than its default
// (numbers 1, text "seed", bytes 1, 2, 3, ..., two point lists).
void FillFields(CStrOb& object);

// Records that a long fuzz run found harmful, each as an ExerciseRecord
// input with a name: kept as fuzz seeds and replayed by the tests.
struct RecordFinding {
  std::string name;
  std::string input;
};
std::vector<RecordFinding> RecordFindings();

}  // namespace kvx::hardening
