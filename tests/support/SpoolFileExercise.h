// What the spool-file fuzz target does with one input, shared with the tests
// that replay its findings: read an arbitrary file as a spool job in every way
// the output stage can.
#pragma once

#include <string>

namespace kvx::hardening {

// Opens path and reads it: the items (job name, properties, comment,
// previews), then every section with a forward and a reverse iterator in
// every start mode (0 to 4) and stop mode (0, 2, 3), every section's bytes and
// every object of every sequence (its raw printer data and its fields). Only
// the exceptions that the operations are specified to throw are caught;
// anything else reaches the caller. Returns "" or what went wrong: an
// iteration that returns more sections than the file has bytes (it has gone
// round in a circle).
std::string ExerciseSpoolFile(const std::wstring& path);

}  // namespace kvx::hardening
