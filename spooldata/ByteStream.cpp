// The stream operators: one ReadBytes or WriteBytes call each, numbers as
// their little-endian bytes, strings as a 4-byte length and their bytes.
#include <kvxspooldata/platform/StringException.h>
#include <kvxspooldata/spooldata/ByteStream.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

static_assert(std::endian::native == std::endian::little, "the stream encoding copies numbers as they lie in memory");
static_assert(sizeof(int) == 4 && sizeof(unsigned int) == 4 && sizeof(double) == 8, "stream field sizes");

void CReadByteStream::FailNotEnoughData(std::uint64_t wanted) {
  CStringW message;
  message.Format(L"not enough data: a length of %llu bytes exceeds the %llu bytes left",
                 static_cast<unsigned long long>(wanted), static_cast<unsigned long long>(BytesLeft()));
  ThrowStringException(message);
}

CReadByteStream& CReadByteStream::operator>>(unsigned char& value) {
  ReadBytes(&value, 1);
  return *this;
}

CReadByteStream& CReadByteStream::operator>>(int& value) {
  ReadBytes(&value, sizeof value);
  return *this;
}

CReadByteStream& CReadByteStream::operator>>(unsigned int& value) {
  ReadBytes(&value, sizeof value);
  return *this;
}

CReadByteStream& CReadByteStream::operator>>(double& value) {
  ReadBytes(&value, sizeof value);
  return *this;
}

CReadByteStream& CReadByteStream::operator>>(CStringA& value) {
  unsigned int length = 0;
  ReadBytes(&length, sizeof length);
  // A damaged length must not make us reserve memory for data that is not
  // there.
  if (length > BytesLeft()) FailNotEnoughData(length);
  std::string bytes(length, '\0');
  const unsigned int delivered = length ? ReadBytes(bytes.data(), length) : 0;
  bytes.resize(std::min(delivered, length));
  // The text ends at the first zero byte; the bytes after it are consumed all
  // the same.
  const size_t zero = bytes.find('\0');
  if (zero != std::string::npos) bytes.resize(zero);
  value = CStringA(std::move(bytes));
  return *this;
}

CReadByteStream& CReadByteStream::operator>>(CStringW& value) {
  CStringA utf8;
  *this >> utf8;
  value = CStringW(kvx::Utf8ToWide(utf8.view()));
  return *this;
}

CWriteByteStream& CWriteByteStream::operator<<(unsigned char value) {
  WriteBytes(&value, 1);
  return *this;
}

CWriteByteStream& CWriteByteStream::operator<<(int value) {
  WriteBytes(&value, sizeof value);
  return *this;
}

CWriteByteStream& CWriteByteStream::operator<<(unsigned int value) {
  WriteBytes(&value, sizeof value);
  return *this;
}

CWriteByteStream& CWriteByteStream::operator<<(double value) {
  WriteBytes(&value, sizeof value);
  return *this;
}

CWriteByteStream& CWriteByteStream::operator<<(const CStringA& value) {
  // Length and bytes in one call, so that a record head and its text reach
  // the file together.
  const unsigned int length = static_cast<unsigned int>(value.GetLength());
  std::string bytes(sizeof length + length, '\0');
  std::memcpy(bytes.data(), &length, sizeof length);
  std::memcpy(bytes.data() + sizeof length, value.GetString(), length);
  WriteBytes(bytes.data(), static_cast<unsigned int>(bytes.size()));
  return *this;
}

CWriteByteStream& CWriteByteStream::operator<<(const CStringW& value) {
  // Only the text up to the first zero character is written.
  const std::wstring_view text(value.GetString());
  return *this << CStringA(kvx::WideToUtf8(text));
}

CWriteByteStream& CWriteByteStream::operator<<(const char* value) { return *this << CStringA(value); }

CWriteByteStream& CWriteByteStream::operator<<(const wchar_t* value) { return *this << CStringW(value); }

unsigned int CReadStringStream::ReadBytes(void* buffer, unsigned int count) {
  const BYTE* source;
  unsigned int available;
  if (!m_strText.IsEmpty()) {
    source = reinterpret_cast<const BYTE*>(m_strText.GetString());
    available = static_cast<unsigned int>(m_strText.GetLength());
  } else {
    source = m_pExternalData;
    available = source ? m_nExternalSize : 0;
  }
  const unsigned int n = std::min(count, available);
  if (n) std::memcpy(buffer, source, n);
  return n;
}

unsigned int CReadStringStream::GetSize() {
  if (!m_strText.IsEmpty()) return static_cast<unsigned int>(m_strText.GetLength());
  return m_nExternalSize;
}

void CWriteStringStream::WriteBytes(const void* data, unsigned int count) {
  m_strData.Append(static_cast<const char*>(data), static_cast<int>(count));
}

unsigned int CReadMemoryStream::ReadBytes(void* buffer, unsigned int count) {
  const std::size_t n = std::min<std::size_t>(count, size_ - position_);
  if (n) std::memcpy(buffer, data_ + position_, n);
  position_ += n;
  return static_cast<unsigned int>(n);
}
