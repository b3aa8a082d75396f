// Little-endian fields inside a maker's parameter block, as the OKI and
// Seiko objects fill them. Values are written whole in two's complement: an
// int16 field takes the value's low 16 bits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace kvx::okiseiko {

inline void PutByte(std::span<std::uint8_t> block, std::size_t offset, std::uint32_t value) {
  block[offset] = static_cast<std::uint8_t>(value);
}

inline void PutInt16(std::span<std::uint8_t> block, std::size_t offset, std::uint32_t value) {
  for (std::size_t i = 0; i < 2; ++i) block[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline void PutInt32(std::span<std::uint8_t> block, std::size_t offset, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) block[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline std::uint32_t GetInt32(std::span<const std::uint8_t> block, std::size_t offset) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(block[offset + i]) << (8 * i);
  return value;
}

// A temperature as the blocks carry it: degrees x 9, wrapping in 32 bits.
inline std::uint32_t BlockTemperature(int degrees) { return static_cast<std::uint32_t>(degrees) * 9u; }

}  // namespace kvx::okiseiko
