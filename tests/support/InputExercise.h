// What the fuzz targets do with one input, shared with the regression tests
// that replay their findings: read an arbitrary file as a spool job in every
// way the output stage can, and load an arbitrary record of a registered
// stream-object class and use it.
//
// Both catch only the exceptions that the operations are specified to throw;
// anything else reaches the caller.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kvx::hardening {

// Opens path and reads it: the items (job name, properties, comment,
// previews), then every section with a forward and a reverse iterator in
// every start mode (0 to 4) and stop mode (0, 2, 3), every section's bytes and
// every object of every sequence (its raw printer data and its fields).
// Returns "" or what went wrong: an iteration that returns more sections than
// the file has bytes (it has gone round in a circle).
std::string ExerciseSpoolFile(const std::wstring& path);

// The first byte picks a class of kvx::StreamObjectClasses(), the rest is its
// record after the class name. When the record loads, the object's raw
// printer data, field dump and device queries are used, and its saved record
// must load back to the same saved bytes. Returns "" or what went wrong.
std::string ExerciseRecord(const std::uint8_t* data, std::size_t size);

}  // namespace kvx::hardening
