// Byte streams: the fixed binary encoding of everything the library persists
// (little-endian numbers, strings as a 4-byte length and their bytes) and the
// in-memory stream that serves an object's raw printer data.
#pragma once

#include <kvxspooldata/platform/CString.h>
#include <kvxspooldata/platform/WinTypes.h>

#include <cstdint>

class CReadByteStream {
 public:
  CReadByteStream() = default;
  CReadByteStream(const CReadByteStream&) = default;
  CReadByteStream(CReadByteStream&&) = default;
  CReadByteStream& operator=(const CReadByteStream&) = default;
  CReadByteStream& operator=(CReadByteStream&&) = default;

  // Copies up to count bytes into buffer; returns how many it delivered.
  virtual unsigned int ReadBytes(void* buffer, unsigned int count) = 0;
  // The number of bytes the stream covers.
  virtual unsigned int GetSize() = 0;
  // The bytes still to be read, when the stream knows it. String lengths read
  // from a stream are bounded by this before anything is reserved. The
  // default, for streams that cannot tell, is "no bound known".
  virtual std::uint64_t BytesLeft() { return UINT64_MAX; }
  // Called when a length read from the stream exceeds BytesLeft(); it must
  // throw (a CStringException by default). A stream over a spool file also
  // records the container's "not enough data" error first.
  [[noreturn]] virtual void FailNotEnoughData(std::uint64_t wanted);

  // Each operator is one ReadBytes call. A short read leaves the bytes that
  // were not delivered as they were.
  CReadByteStream& operator>>(unsigned char& value);
  CReadByteStream& operator>>(int& value);
  CReadByteStream& operator>>(unsigned int& value);
  CReadByteStream& operator>>(double& value);
  CReadByteStream& operator>>(CStringA& value);
  CReadByteStream& operator>>(CStringW& value);

 protected:
  ~CReadByteStream() = default;
};

class CWriteByteStream {
 public:
  CWriteByteStream() = default;
  CWriteByteStream(const CWriteByteStream&) = default;
  CWriteByteStream(CWriteByteStream&&) = default;
  CWriteByteStream& operator=(const CWriteByteStream&) = default;
  CWriteByteStream& operator=(CWriteByteStream&&) = default;

  // Appends count bytes.
  virtual void WriteBytes(const void* data, unsigned int count) = 0;
  // Bytes written through this stream so far.
  virtual unsigned int GetSize() = 0;

  CWriteByteStream& operator<<(unsigned char value);
  CWriteByteStream& operator<<(int value);
  CWriteByteStream& operator<<(unsigned int value);
  CWriteByteStream& operator<<(double value);
  CWriteByteStream& operator<<(const CStringA& value);
  CWriteByteStream& operator<<(const CStringW& value);
  CWriteByteStream& operator<<(const char* value);
  CWriteByteStream& operator<<(const wchar_t* value);

 protected:
  ~CWriteByteStream() = default;
};

// Serves bytes held in memory: the text when it is not empty, else the
// external data. It has no read position: every ReadBytes call delivers the
// data from its first byte, so a reader asks GetSize and reads it all at once.
class CReadStringStream : public CReadByteStream {
 public:
  CReadStringStream() = default;
  explicit CReadStringStream(const CStringA& text) : m_strText(text) {}
  virtual ~CReadStringStream() = default;

  unsigned int ReadBytes(void* buffer, unsigned int count) override;
  unsigned int GetSize() override;
  std::uint64_t BytesLeft() override { return GetSize(); }

  CStringA& Text() { return m_strText; }
  const CStringA& Text() const { return m_strText; }
  void SetExternal(const void* data, unsigned int size) {
    m_pExternalData = static_cast<const BYTE*>(data);
    m_nExternalSize = size;
  }

 private:
  CStringA m_strText;
  const BYTE* m_pExternalData = nullptr;
  unsigned int m_nExternalSize = 0;
};

// A write stream that collects bytes in memory (used to build records and by
// tests).
class CWriteStringStream : public CWriteByteStream {
 public:
  virtual ~CWriteStringStream() = default;
  void WriteBytes(const void* data, unsigned int count) override;
  unsigned int GetSize() override { return static_cast<unsigned int>(m_strData.GetLength()); }
  const CStringA& Data() const { return m_strData; }

 private:
  CStringA m_strData;
};

// A read stream over bytes in memory with a read position (the counterpart
// of CWriteStringStream; used to load records from memory and by tests).
class CReadMemoryStream : public CReadByteStream {
 public:
  CReadMemoryStream(const void* data, std::size_t size) : data_(static_cast<const BYTE*>(data)), size_(size) {}
  explicit CReadMemoryStream(const CStringA& bytes)
      : data_(reinterpret_cast<const BYTE*>(bytes.GetString())), size_(static_cast<std::size_t>(bytes.GetLength())) {}
  // The stream refers to the bytes; a temporary would be gone before the
  // first read.
  explicit CReadMemoryStream(CStringA&&) = delete;
  virtual ~CReadMemoryStream() = default;
  unsigned int ReadBytes(void* buffer, unsigned int count) override;
  unsigned int GetSize() override { return static_cast<unsigned int>(size_); }
  std::uint64_t BytesLeft() override { return size_ - position_; }
  std::size_t Position() const { return position_; }

 private:
  const BYTE* data_;
  std::size_t size_;
  std::size_t position_ = 0;
};
