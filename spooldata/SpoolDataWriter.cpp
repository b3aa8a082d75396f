// Writing a job: the header, the one-time items, the previews and the
// sections, across part files.
//
// Order of the writer's steps, which is what readers in other processes rely
// on: bytes go to the end of data first (buffered), and only then does a
// header that moves the end of data past them get written (PublishHeader
// flushes every file before it takes the header lock).
#include <kvxspooldata/platform/File.h>
#include <kvxspooldata/platform/FileSysCalls.h>
#include <kvxspooldata/platform/StringException.h>

#include <kvxspooldata/services/BmpBase.h>
#include <kvxspooldata/services/RemoteFileNameHandler.h>
#include "spooldata/HeaderLock.h"
#include "spooldata/SpoolDataImp.h"
#include "spooldata/StrObSequences.h"
#include "spooldata/WriteByteStreamImp.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

using namespace kvx::spool;

namespace {

// Returns a copy of path after the remote file name handler's ToLocalName has rewritten it; the
// caller's string is not touched.
CStringW LocalPath(const wchar_t* path) {
  CStringW local(path);
  CRemoteFileNameHandler::GetInstance()->ToLocalName(local);
  return local;
}

// Bytes per second from a total and milliseconds; 0 without elapsed time.
std::uint64_t DataRate(std::uint64_t total, int elapsedMilliseconds) {
  if (elapsedMilliseconds <= 0) return 0;
  // Example: 5000 bytes over 2000 ms gives 5000 / 2.0 = 2500 bytes per second.
  const double rate = static_cast<double>(total) / (elapsedMilliseconds / 1000.0);
  // As a double this literal rounds to 2^64, so any rate too large for uint64 is clamped to the
  // maximum; converting it would be undefined behaviour.
  if (rate >= 18446744073709551615.0) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(rate);
}

}  // namespace

// Create is allowed only from Mode::kNone, and it resets the writer's counters and section state
// before the file is opened.
int CSpoolDataImp::Create(const wchar_t* path, const wchar_t* jobName) {
  if (m_mode != Mode::kNone) return SetError(SPOOLDATA_ERR_INVALID_STATE);
  m_mode = Mode::kWriting;
  m_nError = 0;
  m_nOsError = 0;
  m_nCurrentPart = 0;
  m_nCounter = 0;
  m_nCurrentKind = 0;
  m_bSectionBegun = false;

  // A null jobName gives an empty name. The file then holds a zero length prefix and no name
  // bytes.
  const CStringA name = jobName ? CStringA(CStringW(jobName)) : CStringA();
  m_header = FileHeader();
  m_header.magic = kMagic;
  m_header.version = kFormatVersion;
  // The part size comes from m_nPartSize. SetPartSize calls made before Create reach the header
  // only through this copy.
  m_header.partSize = m_nPartSize;
  m_header.jobName = kJobNamePosition;
  // The end of data starts past the header, the 4-byte length and the name. Example: the name
  // "Job1" gives 144 + 4 + 4 = 152.
  m_header.endOfData = kJobNamePosition + kItemLengthSize + static_cast<std::uint64_t>(name.GetLength());

  m_strPath = path ? LocalPath(path) : CStringW();
  try {
    m_pMainFile = std::make_unique<CBufferedFile>();
    m_pMainFile->Open(m_strPath, CFile::modeCreate | CFile::modeReadWrite | CFile::shareDenyNone);
    m_pCurrentFile = m_pMainFile.get();
    NoteFileSystemKind();
    unsigned char length[kItemLengthSize];
    EncodeFixed32(length, static_cast<std::uint32_t>(name.GetLength()));
    unsigned char header[kFileHeaderSize];
    m_header.Encode(header);
    // The header and the job name reach the file together under the header
    // lock: a reader that opens the new file at this moment finds it either
    // empty (and tries again) or complete, never a header of zeros.
    const bool written = RunUnderHeaderLock(m_pMainFile->File(), kFileHeaderSize, [&] {
      m_pMainFile->WriteDirect(0, header, sizeof header);
      m_pMainFile->WriteDirect(kJobNamePosition, length, sizeof length);
      m_pMainFile->WriteDirect(kJobNamePosition + kItemLengthSize, name.GetString(),
                               static_cast<std::size_t>(name.GetLength()));
      return true;
    });
    // A lock that could not be taken is turned into a lockViolation exception, so the same catch
    // records it as a file error.
    if (!written) throw CFileException(CFileException::lockViolation, 0, m_strPath);
  } catch (const CFileException& error) {
    // Buffered writes are discarded before the error is recorded.
    if (m_pMainFile) m_pMainFile->DiscardWrites();
    return RecordFileError(error);
  }
  return 0;
}

// BeginAnySection counts kind 2 sections up from this value. Kinds 4 and 5 reset it to 0.
void CSpoolDataImp::SetSectionCounter(int counter) { m_nCounter = counter; }

void CSpoolDataImp::SetPartSize(std::int64_t partSize, int reserve) {
  // The reserve is taken even after a section has begun. Zero or a negative value keeps the
  // current reserve.
  if (reserve > 0) m_nReserve = reserve;
  // Sections already written are placed by the part size they were written
  // with: it cannot change under them.
  if (m_bSectionBegun) return;
  // The part size must exceed the reserve. Example: with a reserve of 4096, a part size of 4096 is
  // ignored.
  if (partSize > 0 && partSize > m_nReserve) {
    m_nPartSize = partSize;
    if (m_mode == Mode::kWriting) m_header.partSize = partSize;
  }
}

// ---- Publishing --------------------------------------------------------------

bool CSpoolDataImp::MoveLastLinkPast(std::uint64_t itemOffset) {
  // Offset 0 is never a section because the file header lies there, so 0 means no section has
  // ended yet. The caller must have already advanced endOfData past the item. Example: a section
  // that ended with next 340 and an item placed at 340 that ends at 360 gets next 360.
  if (m_nLastEnded == 0 || m_lastEndedHeader.next != itemOffset) return false;
  m_lastEndedHeader.next = m_header.endOfData;
  m_bLastLinkMoved = true;
  return true;
}

// One-time items go into the main file. They land at the end of data, or past the end of part-0
// section data if that lies further.
std::uint64_t CSpoolDataImp::ItemPlace() const { return std::max(m_header.endOfData, m_nMainFileEnd); }

void CSpoolDataImp::WriteLastSectionLinkLocked() {
  // The last ended section lies in the current part: parts change only when a
  // section header is written at the end of data.
  const std::uint64_t part = m_nLastEnded / static_cast<std::uint64_t>(m_nPartSize);
  CBufferedFile* file = part == 0 ? m_pMainFile.get() : m_pPartFile.get();
  if (!file || part != m_nCurrentPart) return;
  unsigned char bytes[kSectionHeaderSize];
  m_lastEndedHeader.Encode(bytes);
  file->WriteDirect(m_nLastEnded - part * static_cast<std::uint64_t>(m_nPartSize), bytes, sizeof bytes);
}

void CSpoolDataImp::WritePreviewTableLocked() {
  // With no previews there is no table, and nothing is written.
  if (m_previewTable.empty()) return;
  std::vector<unsigned char> table(m_previewTable.size() * kPreviewEntrySize);
  for (std::size_t i = 0; i < m_previewTable.size(); ++i) m_previewTable[i].Encode(&table[i * kPreviewEntrySize]);
  m_pMainFile->WriteDirect(m_header.previewTable, table.data(), table.size());
}

void CSpoolDataImp::PublishHeader(bool rewriteTable) {
  // Buffered bytes are flushed and synced before the lock is taken. A reader that sees the new end
  // of data therefore finds the bytes in front of it.
  FlushAll();
  SyncDataBeforePublish();
  unsigned char bytes[kFileHeaderSize];
  m_header.Encode(bytes);
  const bool written = RunUnderHeaderLock(m_pMainFile->File(), kFileHeaderSize, [&] {
    if (m_bLastLinkMoved) WriteLastSectionLinkLocked();
    if (rewriteTable) WritePreviewTableLocked();
    // The link and table bytes are written direct under the lock. They are synced before the
    // header so that the header never points at stale ones.
    if (m_bLastLinkMoved || rewriteTable) SyncDataBeforePublish();
    m_pMainFile->WriteDirect(0, bytes, sizeof bytes);
    return true;
  });
  if (!written) throw CFileException(CFileException::lockViolation, 0, m_strPath);
  // The flag is cleared only after the header was written. A failed publish therefore rewrites the
  // link on the next one.
  m_bLastLinkMoved = false;
  SyncHeaderAfterWrite();
}

// Rewrites only the last section's next link under the header lock. The header itself waits for
// the next publish.
void CSpoolDataImp::RewriteLastSectionLinkNow() {
  const bool written = RunUnderHeaderLock(m_pMainFile->File(), kFileHeaderSize, [&] {
    WriteLastSectionLinkLocked();
    return true;
  });
  if (!written) throw CFileException(CFileException::lockViolation, 0, m_strPath);
  m_bLastLinkMoved = false;
}

// ---- One-time items ------------------------------------------------------------

int CSpoolDataImp::WriteItem(std::uint64_t& offsetField, const void* data, std::uint32_t size) {
  if (m_mode != Mode::kWriting || !m_pMainFile) return SetError(SPOOLDATA_ERR_INVALID_STATE);
  // Each item is written once. When the field already holds an offset, the call returns 0 and
  // writes nothing.
  if (offsetField != 0) return 0;
  // The end of data is captured before it moves, because the last section's link can only point
  // there.
  const std::uint64_t linkTarget = m_header.endOfData;
  const std::uint64_t at = ItemPlace();
  try {
    unsigned char length[kItemLengthSize];
    EncodeFixed32(length, size);
    m_pMainFile->WriteAt(at, length, sizeof length);
    m_pMainFile->WriteAt(at + kItemLengthSize, data, size);
    // The offset is set only after both writes returned. Example: an item of 10 bytes at 152 moves
    // the end of data to 166.
    offsetField = at;
    m_header.endOfData = at + kItemLengthSize + size;
    // The item took the place where the last ended section's next link
    // points: the link moves past it. The header itself reaches the file
    // with the next rewrite, as it always did for these items.
    if (MoveLastLinkPast(linkTarget)) RewriteLastSectionLinkNow();
  } catch (const CFileException& error) {
    return RecordFileError(error);
  }
  return 0;
}

int CSpoolDataImp::WriteProperties(const void* data, unsigned int size) {
  // Null data is written as an item of length 0.
  return WriteItem(m_header.properties, data, data ? size : 0);
}

int CSpoolDataImp::WriteProperties(const CStringA& data) {
  return WriteItem(m_header.properties, data.GetString(), static_cast<std::uint32_t>(data.GetLength()));
}

int CSpoolDataImp::WriteJobComment(const CStringW& comment) {
  // The comment is converted with CStringA's wide-to-narrow constructor.
  const CStringA utf8(comment);
  return WriteItem(m_header.comment, utf8.GetString(), static_cast<std::uint32_t>(utf8.GetLength()));
}

// ---- Previews (file errors reach the caller) -------------------------------------

int CSpoolDataImp::SetJobPagePreviewCount(int count) {
  if (m_mode != Mode::kWriting || !m_pMainFile) return SetError(SPOOLDATA_ERR_INVALID_STATE);
  // A negative count becomes 0. Calling again places a new table at the current item place, and
  // resize keeps the entries already set.
  if (count < 0) count = 0;
  m_previewTable.resize(static_cast<std::size_t>(count));
  const std::uint64_t linkTarget = m_header.endOfData;
  const std::uint64_t at = ItemPlace();
  m_header.previewTable = at;
  m_header.previewCount = static_cast<std::uint32_t>(count);
  std::vector<unsigned char> table(m_previewTable.size() * kPreviewEntrySize);
  for (std::size_t i = 0; i < m_previewTable.size(); ++i) m_previewTable[i].Encode(&table[i * kPreviewEntrySize]);
  m_pMainFile->WriteAt(at, table.data(), table.size());
  // When an error has been recorded, the header fields are cleared so the header never points at
  // an unwritten table.
  if (m_nError != 0) {
    m_header.previewTable = 0;
    m_header.previewCount = 0;
    return m_nError;
  }
  m_header.endOfData = at + table.size();
  // Example: a count of 3 takes 96 bytes. An empty table takes no space, so the link stays where
  // it is.
  if (!table.empty()) MoveLastLinkPast(linkTarget);
  PublishHeader(false);
  return 0;
}

int CSpoolDataImp::SetJobPagePreview(int page, BITMAPINFO* bitmap) {
  if (m_mode != Mode::kWriting || !m_pMainFile) return SetError(SPOOLDATA_ERR_INVALID_STATE);
  // A page outside the table is ignored, and the call reports success.
  if (page < 0 || static_cast<std::size_t>(page) >= m_previewTable.size()) return 0;
  std::uint32_t size = 0;
  if (bitmap) {
    CBmpBase bmp(bitmap);
    // The bytes are written straight from bitmap, so the info header, palette and pixels must lie
    // contiguously. Example: 40 + 1024 + 10000 = 11064 bytes. A null bitmap records an entry of
    // size 0.
    size = bitmap->bmiHeader.biSize + static_cast<std::uint32_t>(bmp.PaletteBytes()) + bitmap->bmiHeader.biSizeImage;
  }
  const std::uint64_t linkTarget = m_header.endOfData;
  const std::uint64_t at = ItemPlace();
  m_pMainFile->WriteAt(at, bitmap, size);
  if (m_nError != 0) return m_nError;
  m_previewTable[static_cast<std::size_t>(page)] = PreviewEntry{at, size};
  m_header.endOfData = at + size;
  if (size > 0) MoveLastLinkPast(linkTarget);
  // The table is rewritten under the lock so that the new entry appears together with the header
  // that covers its bytes.
  PublishHeader(true);
  return 0;
}

// ---- Sections ----------------------------------------------------------------------

void CSpoolDataImp::WriteSectionHeader() {
  const std::uint64_t partSize = static_cast<std::uint64_t>(m_nPartSize);
  // The header always goes at the current end of data. EndSection does not move the end of data
  // until after it rewrites this same place.
  const std::uint64_t at = m_header.endOfData;
  const std::uint64_t part = at / partSize;
  if (part != m_nCurrentPart) {
    if (m_pPartFile) {
      m_pPartFile->Flush();
      m_pPartFile.reset();
    }
    // The current file is reset to the main file before the new part opens. If Open throws, it
    // then never refers to the part file just released, and m_nCurrentPart stays old so the next
    // call tries again.
    m_pCurrentFile = m_pMainFile.get();
    if (part != 0) {
      auto file = std::make_unique<CBufferedFile>();
      file->Open(PartPath(part), CFile::modeCreate | CFile::modeReadWrite | CFile::shareDenyNone);
      m_pPartFile = std::move(file);
    }
    m_nCurrentPart = part;
    if (m_header.highestPart < part) m_header.highestPart = static_cast<std::uint32_t>(part);
  }
  m_pCurrentFile = part == 0 ? m_pMainFile.get() : m_pPartFile.get();
  unsigned char bytes[kSectionHeaderSize];
  m_section.Encode(bytes);
  // Example: with a part size of 1000, a header at 2100 goes to byte 100 of part 2's file.
  m_pCurrentFile->Seek(at - part * partSize);
  m_pCurrentFile->Write(bytes, sizeof bytes);
}

int CSpoolDataImp::BeginAnySection(int kind, std::uint32_t type) {
  // Kind 2 counts up, kinds 4 and 5 reset the counter, and every other kind leaves it unchanged.
  if (kind == 2) {
    ++m_nCounter;
  } else if (kind == 4 || kind == 5) {
    m_nCounter = 0;
  }
  m_nCurrentKind = kind;
  m_section = SectionHeader();
  m_section.kind = static_cast<std::uint32_t>(kind);
  m_section.counter = static_cast<std::uint32_t>(m_nCounter);
  m_section.type = type;
  m_pWriteStream.reset();
  m_pSequenceWriter.reset();
  // This is set before the header write, so the part size is frozen even when that write fails.
  m_bSectionBegun = true;
  try {
    // The begin header has next 0 and dataSize 0, and it marks the section as open.
    WriteSectionHeader();
  } catch (const CFileException& error) {
    return RecordFileError(error);
  }
  m_pWriteStream = std::make_unique<CWriteByteStreamImp>(this);
  return 0;
}

int CSpoolDataImp::BeginSection(int kind) {
  if (m_mode != Mode::kWriting || !m_pMainFile) return SetError(SPOOLDATA_ERR_INVALID_STATE);
  return BeginAnySection(kind, kSectionTypeRaw);
}

int CSpoolDataImp::BeginSequenceSection(int kind, CWriteStrObSequence*& writer) {
  // The writer is null on every failure path.
  writer = nullptr;
  if (m_mode != Mode::kWriting || !m_pMainFile) return SetError(SPOOLDATA_ERR_INVALID_STATE);
  const int result = BeginAnySection(kind, kSectionTypeSequence);
  if (result != 0) return result;
  m_pSequenceWriter = std::make_unique<CWriteStrObSequenceImp>(this);
  writer = m_pSequenceWriter.get();
  return 0;
}

// Returns null when no section is open or after EndSection.
CWriteByteStream* CSpoolDataImp::GetWriteByteStream() { return m_pWriteStream.get(); }

int CSpoolDataImp::WriteSectionDataFromFile(int source, std::uint64_t offset, std::uint64_t length) {
  if (m_mode != Mode::kWriting || !m_pMainFile || !m_bSectionBegun || !m_pWriteStream || m_pSequenceWriter) {
    return SetError(SPOOLDATA_ERR_INVALID_STATE);
  }
  try {
    // A source shorter than asked fails before anything is copied.
    const off_t size = kvx::SysCalls().file_size(source);
    if (size < 0) throw CFileException(CFileException::OsErrorToCause(errno), errno);
    // offset is checked first, so the subtraction cannot wrap. Example: for a 100-byte source,
    // offset 60 with length 50 fails because 50 > 40.
    if (offset > static_cast<std::uint64_t>(size) || length > static_cast<std::uint64_t>(size) - offset) {
      throw CFileException(CFileException::endOfFile, 0);
    }
    m_pWriteStream->WriteFromFile(source, offset, length);
  } catch (const CFileException& error) {
    return RecordFileError(error);
  }
  return 0;
}

int CSpoolDataImp::EndSection(int complete, int elapsedMilliseconds) {
  if (m_mode != Mode::kWriting || !m_pMainFile) return SetError(SPOOLDATA_ERR_INVALID_STATE);
  // m_bSectionBegun stays true after an end. A second call therefore writes an empty section at
  // the new end of data.
  if (!m_bSectionBegun) return 0;
  const std::uint32_t size = m_pWriteStream ? m_pWriteStream->GetSize() : 0;
  m_pWriteStream.reset();

  const std::uint64_t partSize = static_cast<std::uint64_t>(m_nPartSize);
  const std::uint64_t at = m_header.endOfData;
  // The part the section lies in (for a second EndSection without a begin,
  // the appended empty section's own part).
  const std::uint64_t part = at / partSize;
  std::uint64_t next = at + kSectionHeaderSize + size;
  const std::uint64_t t = next + static_cast<std::uint64_t>(m_nReserve) + kSectionHeaderSize;
  // The next section must fit its header plus the reserve in this part; otherwise it moves to the
  // next part boundary. Example: with S=1000, a reserve of 100, at=300 and size 400, t=880 and
  // next stays 740. With size 600, t=1080 and next becomes 1000.
  if (t >= (part + 1) * partSize) next = t - t % partSize;

  m_section.dataSize = size;
  m_section.next = next;
  // Every ended section links to the one ended before it, also an empty one
  // appended by a second EndSection.
  m_section.previous = m_nLastEnded;
  try {
    // The header is rewritten at at, over the begin header, now with next, dataSize and previous
    // filled in.
    WriteSectionHeader();
  } catch (const CFileException& error) {
    return RecordFileError(error);
  }
  m_nLastEnded = at;
  m_lastEndedHeader = m_section;
  // ItemPlace uses this value. It is tracked only for sections in the main file.
  if (part == 0) m_nMainFileEnd = std::max(m_nMainFileEnd, at + kSectionHeaderSize + size);

  const int kind = m_nCurrentKind;
  // Kind 4 always becomes the start section. Kind 2 becomes the start section only when none is
  // set yet.
  if (kind == 4 || (kind == 2 && m_header.startSection == 0)) m_header.startSection = at;
  // Marks are set only when the counter is 1. Kinds 1 and 3 set a mark only once, while kinds 6
  // and 7 overwrite it.
  if (m_nCounter == 1) {
    if ((m_header.markA == 0 && kind == 1) || kind == 6) m_header.markA = at;
    if ((m_header.markB == 0 && kind == 3) || kind == 7) m_header.markB = at;
  }
  m_header.kind2Count = static_cast<std::uint32_t>(m_nCounter);
  m_header.complete = static_cast<std::uint32_t>(complete);
  m_header.totalDataSize += size;
  // The rate is taken from the cumulative total over the caller's elapsed time.
  m_header.dataRate = DataRate(m_header.totalDataSize, elapsedMilliseconds);
  m_header.lastSection = at;
  m_header.endOfData = next;
  try {
    PublishHeader(false);
  } catch (const CFileException& error) {
    return RecordFileError(error);
  }
  return 0;
}
