// CSpoolDataImp: the spool data container. One container writes one job
// (Create) or reads one job (Open), never both and never twice.
//
// Publication promise to readers in other processes: every byte below the end
// of data that a header publishes is in the file before that header is
// written. Writes are buffered per open file (CBufferedFile); PublishHeader
// flushes every open file first and then writes the header under the header
// lock. The few bytes that are rewritten below a published end of data (the
// next link of the last ended section, the preview table) are written straight
// to the file under that same lock, and readers read them under it too.
#pragma once

#include <kvxspooldata/spooldata/SpoolData.h>

#include "spooldata/BufferedFile.h"
#include "spooldata/SpoolFormat.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CFileException;
class CWriteByteStreamImp;
class CWriteStrObSequenceImp;
class CReadSectionInfo;

// The stepping state of a section iterator.
struct SectionIteratorState {
  int startMode = 0;
  int stopMode = 0;
  bool reverse = false;
  // A section has been returned; a zero link ends the iteration from then on.
  bool started = false;
  // The offset to return next (the link of the section read last).
  std::uint64_t candidate = 0;
  // The section that candidate was read from.
  std::uint64_t origin = 0;
  // candidate was at or beyond the end of data when it was read: an item may
  // since have been stored there, so the origin's link is read again first.
  bool linkPending = false;
  // The link read last went backwards (forward) or forwards (reverse).
  bool badLink = false;
  // A job in a shared folder: the header bytes of the last step that found
  // nothing new (see CSpoolDataImp::PublishedHeaderUnchanged).
  bool waitingOnHeader = false;
  std::array<unsigned char, kvx::spool::kForwardHeaderSize> waitedHeader{};
};

class CSpoolDataImp : public CSpoolData {
 public:
  CSpoolDataImp();
  ~CSpoolDataImp() override;
  CSpoolDataImp(const CSpoolDataImp&) = delete;
  CSpoolDataImp& operator=(const CSpoolDataImp&) = delete;

  int Create(const wchar_t* path, const wchar_t* jobName) override;
  void SetSectionCounter(int counter) override;
  int WriteProperties(const void* data, unsigned int size) override;
  int WriteProperties(const CStringA& data) override;
  int WriteJobComment(const CStringW& comment) override;
  int SetJobPagePreviewCount(int count) override;
  int SetJobPagePreview(int page, BITMAPINFO* bitmap) override;
  int BeginSection(int kind) override;
  int BeginSequenceSection(int kind, CWriteStrObSequence*& writer) override;
  CWriteByteStream* GetWriteByteStream() override;
  int EndSection(int complete, int elapsedMilliseconds) override;
  void SetPartSize(std::int64_t partSize, int reserve) override;
  int Open(const wchar_t* path) override;
  BOOL HasStartSection() override;
  void GetJobName(CStringW& name) override;
  std::uint64_t GetTotalDataSize() override;
  std::uint64_t GetDataRate() override;
  IReadSectionIterator* CreateSectionIterator(int startMode, int stopMode) override;
  IReadSectionIterator* CreateSectionIteratorReverse(int startMode, int stopMode) override;
  int GetError() override;
  CStringW GetErrorText() override;
  void GetPropertyStream(CReadByteStream*& stream) override;
  int GetOsError() override;
  BITMAPINFO* GetJobPreview(int* size) override;
  int GetJobPagePreviewCount() override;
  BITMAPINFO* GetJobPagePreview(int page, int* size) override;
  CStringW GetJobComment() override;
  BOOL GetHeaderFields(SpoolFileHeaderFields& fields) override;
  int WriteSectionDataFromFile(int source, std::uint64_t offset, std::uint64_t length) override;

  // ---- For the streams, sequences, iterators and section information -----

  // The current file (main or part), at its current position. ReadCurrent
  // throws CFileException, or std::logic_error without a current file;
  // WriteCurrent does nothing without one.
  bool HasCurrentFile() const { return m_pCurrentFile != nullptr; }
  std::size_t ReadCurrent(void* buffer, std::size_t count);
  void WriteCurrent(const void* data, std::size_t count);
  void WriteCurrentFromFile(int source, std::uint64_t offset, std::uint64_t length);
  std::uint64_t CurrentPosition() const;
  // Whether the current file is at least end bytes long.
  bool CurrentFileHolds(std::uint64_t end);
  void SeekCurrent(std::uint64_t position);
  // Writes the bytes at a position of the current file without moving its
  // position (the record head of EndObject); throws CFileException.
  void PatchCurrent(std::uint64_t position, const void* data, std::size_t count);

  // Records "not enough data" and throws it as a CStringException.
  [[noreturn]] void FailNotEnoughData(int line);
  // Records a file error (cause and OS error).
  int RecordFileError(const CFileException& error);
  int SetError(int error);

  // One step of a section iterator (GetNextSection).
  IReadSectionInfo* StepSection(SectionIteratorState& state, int* notYetAvailable);
  // The data stream of a section (owned by the container), or null.
  CReadByteStream* OpenSectionStream(std::uint64_t part, std::uint64_t dataPosition, std::uint32_t dataSize);
  // The path of the part file that holds a section's data, when it holds
  // all of it; false (with the error recorded) when not.
  bool LocateSectionData(std::uint64_t part, std::uint64_t dataPosition, std::uint32_t dataSize, CStringW& path);
  // Makes part the current file for reading; throws CFileException.
  void SelectReadPart(std::uint64_t part);
  std::uint64_t CurrentPart() const { return m_nCurrentPart; }
  std::uint32_t Version() const { return m_header.version; }
  bool IsReading() const { return m_mode == Mode::kReading; }

 private:
  enum class Mode { kNone, kWriting, kReading };

  void Close();
  void FlushAll();
  CStringW PartPath(std::uint64_t part) const;

  // ---- Writing ----
  int BeginAnySection(int kind, std::uint32_t type);
  // Writes m_section at the end of data, in the part that it falls in.
  void WriteSectionHeader();
  // Flushes every open file, then under the header lock writes the optional
  // in-place rewrites (last section link, preview table) and the header.
  // Throws CFileException (cause lockViolation after the attempts ran out).
  void PublishHeader(bool rewriteTable);
  // After an item was stored at itemOffset (the end of data has moved past
  // it): when the last ended section's next link points at the item, moves it
  // to the new end of data, so that no link ever lands on item bytes. The
  // link is written with the next PublishHeader or RewriteLastSectionLinkNow.
  bool MoveLastLinkPast(std::uint64_t itemOffset);
  // Where the next item goes in the main file: the end of data, or past the
  // bytes of a part-0 section that ran beyond its part, whichever is later.
  std::uint64_t ItemPlace() const;
  void RewriteLastSectionLinkNow();
  void WriteLastSectionLinkLocked();
  void WritePreviewTableLocked();
  int WriteItem(std::uint64_t& offsetField, const void* data, std::uint32_t size);

  // ---- A job in a folder shared between hosts (SpoolDataSharedFolder.cpp) ----
  // Whether the main file lies on a network file system; after Create and Open.
  void NoteFileSystemKind();
  static bool IsStaleHandle(const CFileException& error);
  // Network file system only: before a header read, makes the next reads
  // fetch what the server holds, and opens the job's name again when it now
  // names another file. Not under the header lock (the main file may be
  // replaced). Throws CFileException.
  void RefreshBeforeHeaderRead();
  // Network file system only, under the header lock, after a header read
  // that found a change: the writer made everything that header publishes
  // durable before it wrote it, so a refresh now sees all of it (a refresh
  // before the read may have seen the file a moment before the writer
  // published, with a shorter length and pages that end early).
  void RefreshAfterHeaderRead();
  // Opens the job's name again for reading (the part file is opened again
  // when needed). Throws CFileException; the old file stays on failure.
  void ReopenMainFile();
  // After ESTALE: opens the name again; false for another error or when the
  // name cannot be opened (yet).
  bool ReopenAfterStaleHandle(const CFileException& error);
  void DropPartFile();
  // Network file system only: the published bytes, then the header, reach
  // the server.
  void SyncDataBeforePublish();
  void SyncHeaderAfterWrite();
  // Network file system only, after the refresh: whether the header is
  // still what it was when this iterator last found nothing new. Looked at
  // without the header lock: a torn read only looks like a change, and the
  // locked read follows. Spares the lock, a round trip to the server each
  // way, while the job stands still, so that the writer hardly ever meets
  // the follower's lock.
  bool PublishedHeaderUnchanged(const SectionIteratorState& state);
  // Remembers the header after a step that found nothing new (or forgets it
  // after a step that found a section).
  void NoteWaitedHeader(SectionIteratorState& state, bool nothingNew) const;

  // ---- Reading ----
  // Reads the forward header (and bytes 96 to 143 when back is set) under
  // the lock with retries. False when no attempt succeeded.
  bool RereadHeader(bool back);
  // After a failed read: the forward fields are 0, except what the file is
  // and where its parts lie.
  void ClearForwardHeader();
  // Reads the header bytes once (the lock is held); false on a short read.
  bool ReadHeaderBytes(bool back);
  bool ApplyPartSize(std::int64_t partSize);
  int ReadItem(std::uint64_t offset, CStringA& bytes);
  int ReadPreviewTable();
  // Reads the section header at logical offset; 0, a file cause, or
  // SPOOLDATA_ERR_NOT_ENOUGH_DATA. Makes the section's part current.
  // Where a section header is read from: straight from the file (under the
  // lock, for a link that the writer may still rewrite), or through the read
  // cache (a header that cannot change any more).
  enum class HeaderSource { kFile, kCache };
  int ReadSectionHeaderAt(std::uint64_t offset, kvx::spool::SectionHeader& header, std::uint64_t* dataPosition,
                          HeaderSource source = HeaderSource::kFile);
  std::uint64_t StartOffset(const SectionIteratorState& state, HeaderSource source);
  // Whether the next step must read the header again (under the lock), or
  // may go on with what the header read last publishes. The only place that
  // decides when a reader looks at the header.
  bool HeaderRereadDue(const SectionIteratorState& state) const;
  // A step to a section below the published end of data over a link that
  // was final when read: no lock, the header through the cache. Null when
  // the step is to be taken under the lock after all.
  IReadSectionInfo* StepPublished(SectionIteratorState& state);
  IReadSectionInfo* StepSectionLocked(SectionIteratorState& state, int* notYetAvailable, HeaderSource source);
  // Hands out the section read at offset and moves the state past it.
  IReadSectionInfo* ReturnSection(SectionIteratorState& state, std::uint64_t offset,
                                  const kvx::spool::SectionHeader& header, std::uint64_t dataPosition);
  // The end of what the header publishes, in the part's own file (no limit
  // for a part before the one the end of data lies in).
  std::uint64_t PublishedEndInPart(std::uint64_t part) const;
  // Keeps the read caches of the open files below the published end of data.
  void ApplyReadLimits();
  // The end of the one-time item or preview that starts at offset, or 0.
  std::uint64_t ItemEndAt(std::uint64_t offset);
  void RereadItemLayout();

  Mode m_mode = Mode::kNone;
  std::unique_ptr<CBufferedFile> m_pMainFile;
  std::unique_ptr<CBufferedFile> m_pPartFile;
  CBufferedFile* m_pCurrentFile = nullptr;
  std::uint64_t m_nCurrentPart = 0;
  std::uint64_t m_nPartFileNumber = 0;
  int m_nError = 0;
  int m_nOsError = 0;
  int m_nCounter = 0;
  int m_nCurrentKind = 0;
  kvx::spool::FileHeader m_header;
  // The job's main file lies on a network file system (other hosts write it).
  bool m_bSharedFolder = false;
  std::int64_t m_nPartSize = kvx::spool::kDefaultPartSize;
  int m_nReserve = kvx::spool::kDefaultPartReserve;

  // Writing.
  kvx::spool::SectionHeader m_section;
  bool m_bSectionBegun = false;
  std::uint64_t m_nLastEnded = 0;
  kvx::spool::SectionHeader m_lastEndedHeader;
  bool m_bLastLinkMoved = false;
  // The end of the bytes that ended sections of part 0 occupy in the main
  // file. A section may run past the part size, and its next link then lies
  // below its own end; items, which always go to the main file, must not be
  // stored over its data.
  std::uint64_t m_nMainFileEnd = 0;
  std::unique_ptr<CWriteByteStreamImp> m_pWriteStream;
  std::unique_ptr<CWriteStrObSequenceImp> m_pSequenceWriter;

  // Reading.
  std::unique_ptr<CReadByteStreamImp> m_pSectionReadStream;
  std::unique_ptr<CReadSectionInfo> m_pSectionInfo;
  std::unique_ptr<IReadSectionIterator> m_pIterator;
  CReadStringStream m_propertyStream;
  CStringW m_strJobName;
  CStringW m_strComment;
  CStringW m_strPath;
  std::unique_ptr<unsigned char[]> m_singlePreview;
  std::size_t m_nSinglePreviewSize = 0;
  std::vector<kvx::spool::PreviewEntry> m_previewTable;
  std::vector<std::unique_ptr<unsigned char[]>> m_loadedPreviews;
};
