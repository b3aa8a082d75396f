// MD5 against the test suite of RFC 1321 (appendix A.5).

#include <kvxspooldata/services/Md5.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Md5, Rfc1321TestSuite) {
  const struct {
    const char* message;
    const char* digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& c : cases) {
    const std::string message(c.message);
    EXPECT_EQ(kvx::Md5Hex(kvx::Md5(message.data(), message.size())), c.digest) << '"' << message << '"';
  }
}

TEST(Md5, DigestBytesAndSpanForm) {
  // The 54-byte message of a printer handshake: 32 challenge bytes and a
  // 22-byte key, with zero and high bytes in it.
  std::vector<std::uint8_t> message;
  for (int i = 0; i < 54; ++i) message.push_back(static_cast<std::uint8_t>(i * 37 + 200));
  const kvx::Md5Digest fromSpan = kvx::Md5(std::span<const std::uint8_t>(message));
  EXPECT_EQ(fromSpan, kvx::Md5(message.data(), message.size()));
  const kvx::Md5Digest abc = kvx::Md5("abc", 3);
  EXPECT_EQ(abc[0], 0x90);
  EXPECT_EQ(abc[15], 0x72);
  EXPECT_EQ(kvx::Md5Hex(kvx::Md5(nullptr, 0)), "d41d8cd98f00b204e9800998ecf8427e");
}

}  // namespace
