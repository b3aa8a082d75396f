/*
 * Implements the handshake and record helpers that the MS JPK objects share. A network printer's
 * challenge is answered with the MD5 digest of the challenge followed by a process-wide key. The
 * key lives in a function-local static, and a mutex serializes every read and replacement of it.
 * Handshake takes one copy of the key per call. It sends its "XA" head and its response as two
 * separate records through WriteRecord. The other helpers append little-endian values to a byte
 * vector that WriteRecord then sends in one write.
 */
#include "devices/msjpk/MsJpkDialogue.h"

#include <kvxspooldata/devices/msjpk/MsJpkHandshakeKey.h>
#include <kvxspooldata/host/HostInterfaces.h>
#include <kvxspooldata/platform/Host.h>
#include <kvxspooldata/services/LogReporter.h>
#include <kvxspooldata/services/Md5.h>
#include <kvxspooldata/services/StringServices.h>

#include <array>
#include <limits>
#include <mutex>

namespace kvx::msjpk {
namespace {

const wchar_t kSourceFile[] = L"MsJpkDialogue";

// The printer's challenge is 32 bytes. The response is 16 bytes, the size of an MD5 digest.
constexpr std::size_t kChallengeSize = 32;
constexpr std::size_t kResponseSize = 16;

// A function-local static is built on first use, so it exists before any caller at
// static-initialization time can lock it.
std::mutex& KeyMutex() {
  static std::mutex mutex;
  return mutex;
}

HandshakeKey& KeyInUse() {
  // Starts as DefaultHandshakeKey() on first use and keeps any value SetHandshakeKey stores after
  // that.
  static HandshakeKey key = DefaultHandshakeKey();
  return key;
}

bool IsNetworkPort(IPort& port) {
  const wchar_t* address = port.GetPortAddress();
  // A port that reports no address is treated as a non-network port and gets the 0xFF response.
  return address != nullptr && isValidIpAddress(CStringW(address)) != 0;
}

}  // namespace

// The key the handshake uses until SetHandshakeKey replaces it.
HandshakeKey DefaultHandshakeKey() {
  return {'O', 'r', 'v', 'e', 'l', 'i', 'n', 'd', ':', '%', 'Q', 'T',
          0x3C, 0x91, 0x07, 0xE2, 0x5B, 0xA8, 0x14, 0x6F, 0xD3, 0x29};
}

HandshakeKey CurrentHandshakeKey() {
  std::lock_guard<std::mutex> lock(KeyMutex());
  // Returns a copy taken under the lock, so a concurrent SetHandshakeKey can never hand a caller a
  // half-replaced key.
  return KeyInUse();
}

void SetHandshakeKey(const HandshakeKey& key) {
  std::lock_guard<std::mutex> lock(KeyMutex());
  KeyInUse() = key;
}

bool Handshake(IPort& port, const wchar_t* function) {
  std::vector<std::uint8_t> command;
  AppendTag(command, "XA", static_cast<std::uint8_t>(kResponseSize));
  // All 0xFF is the response a non-network port receives. A network port overwrites it with the
  // digest.
  std::vector<std::uint8_t> response(kResponseSize, 0xFF);

  if (IsNetworkPort(port)) {
    std::array<std::uint8_t, kChallengeSize> challenge;
    challenge.fill(0xFF);
    std::uint32_t read = 0;
    const int readResult = port.Read(challenge.data(), static_cast<std::uint32_t>(challenge.size()), &read);
    // A failed or short read returns before anything is written, so the printer receives no "XA"
    // at all.
    if (!readResult || read != challenge.size()) {
      KvxLog(DebugLevels::Error, kSourceFile, __LINE__, L"***%s: handshake: the printer's challenge was not read",
             function);
      return false;
    }
    const HandshakeKey key = CurrentHandshakeKey();
    std::array<std::uint8_t, kChallengeSize + kHandshakeKeySize> input;
    std::copy(challenge.begin(), challenge.end(), input.begin());
    // Digest input layout: bytes 0 to 31 are the challenge, and the key bytes follow from offset
    // 32.
    std::copy(key.begin(), key.end(), input.begin() + kChallengeSize);
    const Md5Digest digest = Md5(input.data(), input.size());
    response.assign(digest.begin(), digest.end());
  }
  // Both records are attempted even if the first write fails, and the result is true only when
  // both succeed.
  const bool commandWritten = WriteRecord(port, command, function);
  const bool responseWritten = WriteRecord(port, response, function);
  return commandWritten && responseWritten;
}

// Example: copies 3, length 1000, gapA 10, gapB 5 gives 3×1000 − 15×2 = 2970. With one copy the
// gap term is ×0, so the result is the length itself.
std::uint32_t JobLength(IPort& port, int applyCopies, int length, int gapA, int gapB) {
  int copies = port.GetNumCopies();
  if (copies == 0 || !applyCopies) copies = 1;
  const auto n = static_cast<std::uint32_t>(copies);
  return n * static_cast<std::uint32_t>(length) -
         (static_cast<std::uint32_t>(gapA) + static_cast<std::uint32_t>(gapB)) * (n - 1u);
}

std::uint32_t TimeStamp() { return static_cast<std::uint32_t>(Clock().UnixTimeSeconds()); }

void AppendTag(std::vector<std::uint8_t>& out, const char* tag, std::uint8_t length) {
  out.push_back(static_cast<std::uint8_t>(tag[0]));
  out.push_back(static_cast<std::uint8_t>(tag[1]));
  out.push_back(length);
}

// Low byte first, and bits above 16 are dropped. For example, 0x1234 appends 34 12.
void AppendLittleEndian16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// Low 16 bits first, then the high 16. For example, 0x12345678 appends 78 56 34 12.
void AppendLittleEndian32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  AppendLittleEndian16(out, value);
  AppendLittleEndian16(out, value >> 16);
}

bool WriteRecord(IPort& port, const std::vector<std::uint8_t>& bytes, const wchar_t* function) {
  // A vector's size_t length can exceed what Write's 32-bit count can carry, so such a record is
  // refused before any narrowing.
  if (bytes.size() > std::numeric_limits<std::uint32_t>::max()) {
    KvxLog(DebugLevels::Error, kSourceFile, __LINE__, L"***%s: a record of %llu bytes is too long for one write",
           function, static_cast<unsigned long long>(bytes.size()));
    return false;
  }
  const auto size = static_cast<std::uint32_t>(bytes.size());
  std::uint32_t written = 0;
  const int result = port.Write(bytes.data(), size, &written);
  // A short write is only logged. Success is decided by the write's result bit alone.
  if (written != size) {
    KvxLog(DebugLevels::Error, kSourceFile, __LINE__, L"***%s: dwToBeWritten=%d dwWritten=%d", function,
           static_cast<int>(size), static_cast<int>(written));
  }
  return (result & 1) != 0;
}

}  // namespace kvx::msjpk
