// The write stream of an open section: appends to the container's current
// file and counts the bytes (the section's data size when it ends).
#pragma once

#include <kvxspooldata/spooldata/ByteStream.h>

#include <cstdint>

class CSpoolDataImp;

class CWriteByteStreamImp : public CWriteByteStream {
 public:
  explicit CWriteByteStreamImp(CSpoolDataImp* container) : m_pContainer(container) {}
  virtual ~CWriteByteStreamImp() = default;

  // Throws CStringException when the file fails. Without a current file it
  // writes and counts nothing.
  void WriteBytes(const void* data, unsigned int count) override;
  unsigned int GetSize() override { return m_nWritten; }
  // Appends bytes of an open file (CSpoolData::WriteSectionDataFromFile);
  // throws CFileException, and counts nothing then.
  void WriteFromFile(int source, std::uint64_t offset, std::uint64_t length);

 private:
  CSpoolDataImp* m_pContainer;
  unsigned int m_nWritten = 0;
};
