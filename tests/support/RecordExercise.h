// What the record fuzz target does with one input, shared with the tests that
// replay its findings: load an arbitrary record of a registered stream-object
// class and use the object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kvx::hardening {

// The first byte picks a class of kvx::StreamObjectClasses(), the rest is its
// record after the class name. Only the exceptions that Load is specified to
// throw are caught. When the record loads, the object's raw printer data,
// field dump and device queries are used, and its saved record must load back
// to the same saved bytes. Returns "" or what went wrong.
std::string ExerciseRecord(const std::uint8_t* data, std::size_t size);

}  // namespace kvx::hardening
