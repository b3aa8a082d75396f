// What the decoder fuzz target does with one input, shared with the tests
// that replay its findings: decode arbitrary bytes in a language chosen by
// the input, show the result as text and JSON, and check that the entries
// cover the bytes in order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kvx::hardening {

// The first byte picks the language (one of kvx::decode::AllLanguages(), or
// recognition), the second how the bytes are taken (bit 0: print data with
// raster after the commands; bit 1: only the head of longer data), the third
// the printer model (0 none, else a registered class); the rest is decoded.
// Returns "" or what went wrong.
std::string ExerciseDecode(const std::uint8_t* data, std::size_t size);

// An input for ExerciseDecode.
std::string DecodeInput(std::uint8_t language, std::uint8_t flags, std::uint8_t model, const std::string& bytes);

struct NamedInput {
  std::string name;
  std::string input;
};

// Seeds: the raw printer data of every registered class, with its defaults
// and with every field set, in its own language and recognised.
std::vector<NamedInput> DecodeSeeds();

}  // namespace kvx::hardening
