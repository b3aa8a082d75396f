// What the MS JPK objects share: the challenge-response handshake that opens
// every dialogue, the job length they announce, the time stamp, and the
// little-endian records ("XS", "XP", ...) they send. Every value goes out as
// its low bytes: products and differences wrap in 32-bit two's complement.
#pragma once

#include <cstdint>
#include <vector>

class IPort;

namespace kvx::msjpk {

// Authenticates to the printer. On a port whose address is an IP address (a
// network printer) it reads the printer's 32-byte challenge and, only when
// exactly 32 bytes came, writes "XA" 0x10 and the 16-byte MD5 digest of the
// challenge followed by the handshake key; on any other port it writes "XA"
// 0x10 and 16 bytes 0xFF. True when the read (if any) and both writes
// succeeded. function names the caller in log lines.
bool Handshake(IPort& port, const wchar_t* function);

// The length the printer is told: copies x length - (gapA + gapB) x (copies
// - 1), where copies is the port's copy count when applyCopies is set and
// the count is not 0, else 1. Asks the port for its copies either way.
std::uint32_t JobLength(IPort& port, int applyCopies, int length, int gapA, int gapB);

// The low 32 bits of the wall clock's seconds since 1970 (the host clock).
std::uint32_t TimeStamp();

// Appends a record head: the two tag letters and the length byte.
void AppendTag(std::vector<std::uint8_t>& out, const char* tag, std::uint8_t length);
void AppendLittleEndian16(std::vector<std::uint8_t>& out, std::uint32_t value);
void AppendLittleEndian32(std::vector<std::uint8_t>& out, std::uint32_t value);

// Writes bytes with one Write. A write that takes fewer bytes than offered
// is logged. Returns bit 0 of the write's result (false, without writing,
// for more bytes than one write can carry).
bool WriteRecord(IPort& port, const std::vector<std::uint8_t>& bytes, const wchar_t* function);

}  // namespace kvx::msjpk
