/*
 * Encodes byte objects into a byte vector. Each AppendTo writes its bytes at the end and returns
 * the same vector, so calls chain. The free Append overloads and operator+ append a byte, a
 * NUL-terminated string or an object the same way.
 */
#include <kvxspooldata/devices/epson/ByteVector.h>

#include <stdexcept>

namespace NSByteVector {

ByteVector& C1BDat::AppendTo(ByteVector& out) const {
  // The length goes in one byte, so more than 255 data bytes throw std::length_error before
  // anything is written.
  if (m_data.size() > 0xFF) throw std::length_error("C1BDat: more than 255 bytes");
  out.push_back(static_cast<std::uint8_t>(m_data.size()));
  out.insert(out.end(), m_data.begin(), m_data.end());
  return out;
}

ByteVector& C2BDat::AppendTo(ByteVector& out) const {
  if (m_data.size() > 0xFFFF) throw std::length_error("C2BDat: more than 65535 bytes");
  CLeWord(static_cast<std::uint16_t>(m_data.size())).AppendTo(out);
  out.insert(out.end(), m_data.begin(), m_data.end());
  return out;
}

ByteVector& CByteSeq::AppendTo(ByteVector& out) const {
  out.insert(out.end(), m_count, m_value);
  return out;
}

ByteVector& CLeWord::AppendTo(ByteVector& out) const {
  // Low byte first: 0x1234 gives 34 12.
  out.push_back(static_cast<std::uint8_t>(m_value & 0xFF));
  out.push_back(static_cast<std::uint8_t>(m_value >> 8));
  return out;
}

ByteVector& CLeDword::AppendTo(ByteVector& out) const {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>((m_value >> shift) & 0xFF));
  return out;
}

ByteVector& Append(ByteVector& out, std::uint8_t byte) {
  out.push_back(byte);
  return out;
}

ByteVector& Append(ByteVector& out, const char* text) {
  // Stops at the terminating NUL, which is not written.
  for (const char* p = text; *p != '\0'; ++p) out.push_back(static_cast<std::uint8_t>(*p));
  return out;
}

ByteVector& Append(ByteVector& out, const CByteObject& object) { return object.AppendTo(out); }

// The left operand is a by-value copy, so a named vector passed here is left unchanged. std::move
// turns the returned reference into a move instead of a copy.
ByteVector operator+(ByteVector vector, std::uint8_t byte) { return std::move(Append(vector, byte)); }

ByteVector operator+(ByteVector vector, const CByteObject& object) { return std::move(object.AppendTo(vector)); }

}  // namespace NSByteVector
