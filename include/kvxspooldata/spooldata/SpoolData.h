// The spool data container: writes a print job into a spool file and reads it
// back, also while another process is still writing it.
#pragma once

#include <kvxspooldata/platform/CString.h>
#include <kvxspooldata/platform/Object.h>
#include <kvxspooldata/platform/WinTypes.h>
#include <kvxspooldata/spooldata/ByteStream.h>

#include <cstdint>

class CStrOb;
class CSpoolDataImp;

// Error codes beside the file-error causes 1 to 1000.
constexpr int SPOOLDATA_ERR_INVALID_FORMAT = 1001;
constexpr int SPOOLDATA_ERR_INVALID_VERSION = 1002;
constexpr int SPOOLDATA_ERR_NOT_ENOUGH_DATA = 1003;
// Returned for calls in the wrong state (before Create or Open, a second
// Create or Open). Its text is "operation not allowed in this state".
constexpr int SPOOLDATA_ERR_INVALID_STATE = 1004;

// The header fields of a spool file as a container holds them (after Open,
// refreshed by the iterators while the job grows). For tools that show them.
struct SpoolFileHeaderFields {
  static constexpr unsigned int kSize = 144;  // bytes of the header on disk

  std::uint32_t version = 0;
  std::uint32_t kind2Counter = 0;
  std::uint32_t complete = 0;
  std::uint64_t totalDataSize = 0;
  std::uint64_t dataRate = 0;
  std::int64_t partSize = 0;
  std::uint32_t highestPart = 0;
  std::uint64_t jobNameOffset = 0;
  std::uint64_t propertyOffset = 0;
  std::uint64_t endOfData = 0;
  std::uint64_t startSection = 0;
  std::uint64_t markA = 0;
  std::uint64_t markB = 0;
  std::uint64_t singlePreviewOffset = 0;
  std::uint32_t previewCount = 0;
  std::uint64_t previewTableOffset = 0;
  std::uint64_t commentOffset = 0;
  std::uint64_t lastSection = 0;
};

// One section header as read, with the logical offset it was read at.
struct SpoolSectionHeaderFields {
  std::uint64_t offset = 0;
  std::uint64_t next = 0;
  std::uint32_t dataSize = 0;
  int kind = 0;
  int counter = 0;
  int type = 0;  // 1 raw byte stream, 2 stream-object sequence
  std::uint64_t previous = 0;
};

class CReadStrObSequence {
 public:
  virtual ~CReadStrObSequence() = default;
  // The next object (the caller deletes it), or null at the end of the
  // sequence or for a record whose class is not registered. Throws
  // CStringException on a damaged record or a failing Load.
  virtual CStrOb* GetNextObject() = 0;
  // The class name stored in the record that the last GetNextObject read,
  // empty when that call met the end of the sequence. A null object with a
  // name is a record of an unregistered class; the reader has stepped past
  // it and GetNextObject may be called again. The default knows no names.
  virtual CStringA GetLastClassName() { return CStringA(); }
};

class CWriteStrObSequence {
 public:
  virtual ~CWriteStrObSequence() = default;
  // Writes the record head; the caller then saves the object into the
  // container's write stream. Returns whether there was a write stream.
  virtual BOOL BeginObject(CStrOb* object) = 0;
  virtual void EndObject() = 0;
};

class IReadSectionInfo {
 public:
  virtual BOOL IsSequence() = 0;
  virtual BOOL IsKind3Or5() = 0;
  virtual int GetCounter() = 0;
  // The section's data; the stream stays owned by the container.
  virtual void GetByteStream(CReadByteStream*& stream) = 0;
  // A reader of the section's objects; the caller deletes it.
  virtual CReadStrObSequence* CreateSequence() = 0;
  // Fills fields with the section's header and offset; FALSE when the
  // implementation cannot tell (the default).
  // Where the section's data lies, for a reader that sends it on straight
  // from the file (sendfile): the file (the job's main file or a part file)
  // and the position of the first data byte in it; the data size is in the
  // header fields. FALSE when the file does not hold the whole data or the
  // implementation cannot tell (the default).
  virtual BOOL GetDataLocation(CStringW& file, std::uint64_t& position) {
    (void)file;
    (void)position;
    return FALSE;
  }
  virtual BOOL GetHeaderFields(SpoolSectionHeaderFields& fields) {
    (void)fields;
    return FALSE;
  }

 protected:
  ~IReadSectionInfo() = default;
};

class IReadSectionIterator {
 public:
  virtual ~IReadSectionIterator() = default;
  // The next section, or null. *notYetAvailable is set when the job is still
  // being written and the next section has not ended yet: call again later.
  virtual IReadSectionInfo* GetNextSection(int* notYetAvailable) = 0;
};

class CSpoolData {
 public:
  CSpoolData() = default;
  CSpoolData(const CSpoolData&) = default;
  CSpoolData& operator=(const CSpoolData&) = default;
  virtual ~CSpoolData() = default;

  virtual int Create(const wchar_t* path, const wchar_t* jobName) = 0;
  virtual void SetSectionCounter(int counter) = 0;
  virtual int WriteProperties(const void* data, unsigned int size) = 0;
  virtual int WriteProperties(const CStringA& data) = 0;
  virtual int WriteJobComment(const CStringW& comment) = 0;
  virtual int SetJobPagePreviewCount(int count) = 0;
  virtual int SetJobPagePreview(int page, BITMAPINFO* bitmap) = 0;
  virtual int BeginSection(int kind) = 0;
  virtual int BeginSequenceSection(int kind, CWriteStrObSequence*& writer) = 0;
  virtual CWriteByteStream* GetWriteByteStream() = 0;
  virtual int EndSection(int complete, int elapsedMilliseconds) = 0;
  virtual void SetPartSize(std::int64_t partSize, int reserve) = 0;
  virtual int Open(const wchar_t* path) = 0;
  virtual BOOL HasStartSection() = 0;
  virtual void GetJobName(CStringW& name) = 0;
  virtual std::uint64_t GetTotalDataSize() = 0;
  virtual std::uint64_t GetDataRate() = 0;
  virtual IReadSectionIterator* CreateSectionIterator(int startMode, int stopMode) = 0;
  virtual IReadSectionIterator* CreateSectionIteratorReverse(int startMode, int stopMode) = 0;
  virtual int GetError() = 0;
  virtual CStringW GetErrorText() = 0;
  virtual void GetPropertyStream(CReadByteStream*& stream) = 0;
  virtual int GetOsError() = 0;
  virtual BITMAPINFO* GetJobPreview(int* size) = 0;
  virtual int GetJobPagePreviewCount() = 0;
  virtual BITMAPINFO* GetJobPagePreview(int page, int* size) = 0;
  virtual CStringW GetJobComment() = 0;
  // Fills fields with the file header as held in memory; FALSE when no file
  // is open or the implementation cannot tell (the default).
  virtual BOOL GetHeaderFields(SpoolFileHeaderFields& fields) {
    (void)fields;
    return FALSE;
  }
  // Appends length bytes of the open file descriptor source, from its byte
  // offset on, to the data of the raw section begun last, as its write
  // stream's WriteBytes would, with the same promise to readers. The kernel
  // copies them from file to file where the file systems allow it; otherwise
  // they go through a buffer. Returns 0, SPOOLDATA_ERR_INVALID_STATE without
  // an open raw section, or a file cause (endOfFile when the source holds
  // fewer bytes, diskFull when the section's data would pass 4 GiB - 1):
  // then the section's data is as it was before the call.
  virtual int WriteSectionDataFromFile(int source, std::uint64_t offset, std::uint64_t length) {
    (void)source;
    (void)offset;
    (void)length;
    return SPOOLDATA_ERR_INVALID_STATE;
  }

  // True when path opens as a spool file with an ended kind-2 or kind-4
  // section.
  static BOOL IsSpoolFile(const wchar_t* path);
};

CSpoolData* CreateSpoolData();

// "<base>#<index+1><extension>", or "<base>#<index+1>.kvl" without one.
CStringW BuildSpoolDataFileName(const wchar_t* base, int index, const wchar_t* extension);

// The read stream over one section's data or one object record in the open
// file of a container. It reads at the container's current file position.
class CReadByteStreamImp : public CReadByteStream, public CObject {
 public:
  CReadByteStreamImp(CSpoolDataImp* container, unsigned int size, std::uint64_t start);
  ~CReadByteStreamImp() override = default;

  unsigned int ReadBytes(void* buffer, unsigned int count) override;
  unsigned int GetSize() override { return m_nSize; }
  std::uint64_t BytesLeft() override;
  [[noreturn]] void FailNotEnoughData(std::uint64_t wanted) override;

  // The first byte's position in the container's current part file.
  std::uint64_t GetStart() const { return m_nStart; }
  CSpoolDataImp* GetContainer() const { return m_pContainer; }
  // The container's current file position (throws CStringException without
  // a current file).
  std::uint64_t CurrentPosition();
  // Positions the container's file at position of the part that was current
  // when the stream was made (the part may have changed since).
  void SeekTo(std::uint64_t position);

 private:
  CSpoolDataImp* m_pContainer;
  unsigned int m_nSize;
  std::uint64_t m_nStart;
  std::uint64_t m_nPart;
};
