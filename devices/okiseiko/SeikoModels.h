// The Seiko models as data: which block each uses, its size, the device
// kind the universal port knows it by, and where each setting lies in it.
#pragma once

#include <array>
#include <cstdint>

namespace kvx::okiseiko {

struct SeikoModel {
  int block;         // which of the object's blocks (0 to 5)
  int size;          // bytes sent
  int deviceKind;    // SendDeviceBlock's device kind
  int directionOffset;
  std::uint8_t bidirectional;   // direction byte for bidirectional printing
  std::uint8_t unidirectional;  // and for unidirectional
  int flagsOffset;              // int16
  int feedOffset;               // int32
  int notFullWidthOffset;       // int16; -1: the model has none
  std::array<int, 3> heaterOffsets;  // int32 front, print, rear
  std::array<int, 3> heaterBits;     // flag bits of the front, print, rear heater
  bool counter;                      // the job counter of models 3 and 4
};

// The flag bit of m_bSendFeedAdjust.
inline constexpr int kFeedAdjustBit = 0;
// Models with a counter: an int32 at offset 36 that drops by one on every
// output; bit 4 tells the printer it is nonzero, bit 5 carries bit 0 of the
// byte at offset 38.
inline constexpr int kCounterOffset = 36;
inline constexpr int kCounterNonzeroBit = 4;
inline constexpr int kCounterByteOffset = 38;
inline constexpr int kCounterByteBit = 5;

inline constexpr std::array<SeikoModel, 6> kSeikoModels = {{
    {0, 60, 0, 29, 1, 0, 36, 40, 34, {44, 48, 52}, {1, 2, 3}, false},
    {1, 56, 0, 26, 207, 143, 36, 40, -1, {44, 48, 52}, {1, 2, 3}, false},
    {2, 64, 1, 29, 1, 0, 40, 44, 38, {56, 52, 48}, {1, 2, 3}, false},
    {3, 64, 2, 29, 1, 0, 42, 44, 40, {56, 52, 48}, {3, 2, 1}, true},
    {4, 88, 3, 29, 1, 0, 42, 44, 40, {48, 52, 56}, {1, 2, 3}, true},
    {5, 188, 4, 29, 1, 0, 38, 40, 36, {52, 48, 44}, {3, 2, 1}, false},
}};

// Every field of every model lies inside the model's block.
constexpr bool FitsItsBlock(const SeikoModel& model) {
  auto fits = [&](int offset, int width) { return offset >= 0 && offset + width <= model.size; };
  bool ok = fits(model.directionOffset, 1) && fits(model.flagsOffset, 2) && fits(model.feedOffset, 4) &&
            (model.notFullWidthOffset < 0 || fits(model.notFullWidthOffset, 2));
  for (int offset : model.heaterOffsets) ok = ok && fits(offset, 4);
  if (model.counter) ok = ok && fits(kCounterOffset, 4) && fits(kCounterByteOffset, 1);
  return ok;
}
static_assert([] {
  for (const SeikoModel& model : kSeikoModels) {
    if (!FitsItsBlock(model)) return false;
  }
  return true;
}());

}  // namespace kvx::okiseiko
