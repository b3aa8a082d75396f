// MD5 message digests (RFC 1321), as printer handshakes use them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace kvx {

using Md5Digest = std::array<std::uint8_t, 16>;

// The digest of size bytes at data (data may be null when size is 0).
Md5Digest Md5(const void* data, std::size_t size);
inline Md5Digest Md5(std::span<const std::uint8_t> bytes) { return Md5(bytes.data(), bytes.size()); }

// 32 lowercase hexadecimal digits.
std::string Md5Hex(const Md5Digest& digest);

}  // namespace kvx
