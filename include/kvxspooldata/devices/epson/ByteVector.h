// A small typed builder for printer commands made of bytes: objects that
// append themselves to a byte vector (length-prefixed data, runs of one
// byte, little-endian numbers), appending single bytes and C strings, and
// concatenation.
//
//   ByteVector parameters = ByteVector{0x00, 0x01} + CLeWord(seconds);
//   Append(out, "DR");
//   Append(out, C2BDat(parameters));
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace NSByteVector {

using ByteVector = std::vector<std::uint8_t>;

class CByteObject {
 public:
  virtual ~CByteObject() = default;
  // Appends the object's bytes to out and returns out.
  virtual ByteVector& AppendTo(ByteVector& out) const = 0;
};

// The data's size as one byte, then the data. Throws std::length_error for
// more than 255 bytes (a length that one byte cannot say).
class C1BDat : public CByteObject {
 public:
  explicit C1BDat(const ByteVector& data) : m_data(data) {}
  ByteVector& AppendTo(ByteVector& out) const override;

 private:
  const ByteVector& m_data;
};

// The data's size as 16 bits, low byte first, then the data. Throws
// std::length_error for more than 65535 bytes.
class C2BDat : public CByteObject {
 public:
  explicit C2BDat(const ByteVector& data) : m_data(data) {}
  ByteVector& AppendTo(ByteVector& out) const override;

 private:
  const ByteVector& m_data;
};

// One byte value, count times.
class CByteSeq : public CByteObject {
 public:
  CByteSeq(std::uint8_t value, std::size_t count) : m_value(value), m_count(count) {}
  ByteVector& AppendTo(ByteVector& out) const override;

 private:
  std::uint8_t m_value;
  std::size_t m_count;
};

// 16 bits, low byte first.
class CLeWord : public CByteObject {
 public:
  explicit CLeWord(std::uint16_t value) : m_value(value) {}
  ByteVector& AppendTo(ByteVector& out) const override;

 private:
  std::uint16_t m_value;
};

// 32 bits, least significant byte first.
class CLeDword : public CByteObject {
 public:
  explicit CLeDword(std::uint32_t value) : m_value(value) {}
  ByteVector& AppendTo(ByteVector& out) const override;

 private:
  std::uint32_t m_value;
};

// Appending in place.
ByteVector& Append(ByteVector& out, std::uint8_t byte);
// The characters of text without its terminator.
ByteVector& Append(ByteVector& out, const char* text);
ByteVector& Append(ByteVector& out, const CByteObject& object);

// A new vector: the vector followed by a byte or an object.
ByteVector operator+(ByteVector vector, std::uint8_t byte);
ByteVector operator+(ByteVector vector, const CByteObject& object);

}  // namespace NSByteVector
