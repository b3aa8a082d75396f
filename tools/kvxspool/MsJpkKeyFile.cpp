/*
 * Loads the MS JPK handshake key from a file, checks its size and hex form, and installs it for
 * this run.
 */
#include "MsJpkKeyFile.h"

#include "Command.h"

#include <kvxspooldata/devices/msjpk/MsJpkHandshakeKey.h>
#include <kvxspooldata/services/StringServices.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace kvxspool {
namespace {

// Far more than a key and its blanks; a larger file is not a key file.
constexpr std::streamsize kMaxKeyFileSize = 4096;

}  // namespace

void UseMsJpkKeyFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) FailUsage(path + ": " + std::strerror(errno));
  // One byte more than the limit is read, so a file larger than 4096 bytes shows up as a count of
  // 4097.
  std::string text(static_cast<std::size_t>(kMaxKeyFileSize) + 1, '\0');
  in.read(text.data(), kMaxKeyFileSize + 1);
  text.resize(static_cast<std::size_t>(in.gcount()));
  const std::string expected = ": expected the MS JPK handshake key as " +
                               std::to_string(kvx::msjpk::kHandshakeKeySize * 2) + " hexadecimal digits";
  // Every failure names only the path and the expected form, never the bytes read.
  if (text.size() > static_cast<std::size_t>(kMaxKeyFileSize)) FailUsage(path + expected);
  // Removes all whitespace, including whitespace between digits, not only at the ends.
  text.erase(std::remove_if(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; }),
             text.end());
  std::vector<std::uint8_t> bytes;
  // Fails on bad hex and on any length other than kHandshakeKeySize bytes, that is
  // kHandshakeKeySize * 2 digits.
  if (!HexStringAToBin(CStringA(text), bytes) || bytes.size() != kvx::msjpk::kHandshakeKeySize) {
    FailUsage(path + expected);
  }
  kvx::msjpk::HandshakeKey key{};
  // The length check above guarantees that bytes fills key exactly.
  std::copy(bytes.begin(), bytes.end(), key.begin());
  kvx::msjpk::SetHandshakeKey(key);
}

}  // namespace kvxspool
