// MD5 through libmd.

#include <kvxspooldata/services/Md5.h>

#include <md5.h>

// Ensures MD5Final writes exactly the sixteen bytes of the digest array.
static_assert(MD5_DIGEST_LENGTH == std::tuple_size_v<kvx::Md5Digest>, "an MD5 digest is 16 bytes");

namespace kvx {

Md5Digest Md5(const void* data, std::size_t size) {
  MD5_CTX context;
  MD5Init(&context);
  // Null data or a zero size hashes the empty input; the digest is still computed.
  if (data && size > 0) MD5Update(&context, static_cast<const std::uint8_t*>(data), size);
  Md5Digest digest{};
  MD5Final(digest.data(), &context);
  return digest;
}

// Lowercase hexadecimal, two digits per byte, 32 characters in all.
std::string Md5Hex(const Md5Digest& digest) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(2 * digest.size());
  for (std::uint8_t byte : digest) {
    hex.push_back(kDigits[byte >> 4]);
    hex.push_back(kDigits[byte & 0x0F]);
  }
  return hex;
}

}  // namespace kvx
