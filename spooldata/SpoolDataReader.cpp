// Reading a job, also while another process is still writing it.
//
// What a reader trusts: everything below the end of data of a header that it
// read under the header lock is complete. The only bytes below the end of
// data that a writer still changes (the next link of the last ended section,
// the preview table) are read under the same lock. Every length, count and
// offset taken from the file is checked against the bytes that are really
// there before anything is allocated or read.
#include <kvxspooldata/platform/File.h>
#include <kvxspooldata/platform/StringException.h>
#include <kvxspooldata/services/LogReporter.h>

#include <kvxspooldata/services/RemoteFileNameHandler.h>
#include "spooldata/HeaderLock.h"
#include "spooldata/SectionIterators.h"
#include "spooldata/SpoolDataImp.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>

using namespace kvx::spool;

namespace {

// A link that lands on item bytes is followed past at most this many items.
constexpr int kMaxItemSkips = 64;

CStringW LocalPath(const wchar_t* path) {
  CStringW local(path);
  CRemoteFileNameHandler::GetInstance()->ToLocalName(local);
  return local;
}

// A buffer for a bitmap of size bytes that is at least a whole BITMAPINFO.
std::unique_ptr<unsigned char[]> BitmapBuffer(std::size_t size) {
  const std::size_t allocated = std::max(size, sizeof(BITMAPINFO));
  auto buffer = std::make_unique<unsigned char[]>(allocated);
  std::memset(buffer.get(), 0, allocated);
  return buffer;
}

}  // namespace

// ---- Header ------------------------------------------------------------------------

bool CSpoolDataImp::ReadHeaderBytes(bool back) {
  unsigned char bytes[kFileHeaderSize];
  const std::size_t want = back ? kFileHeaderSize : kForwardHeaderSize;
  if (m_pMainFile->ReadDirect(0, bytes, want) < want) return false;
  // What the file is was settled when it was opened.
  const std::uint32_t magic = m_header.magic;
  const std::uint32_t version = m_header.version;
  m_header.DecodeForward(bytes);
  m_header.magic = magic;
  m_header.version = version;
  ApplyPartSize(m_header.partSize);
  if (back) {
    m_header.DecodeBack(bytes + kForwardHeaderSize);
    if (version < kVersionLongSections) m_header.lastSection = m_header.markB;
    if (version < kVersionPreviewTable) {
      m_header.previewCount = 0;
      m_header.previewTable = 0;
    }
  }
  // Bytes cached before may have been beyond the end of data then.
  ApplyReadLimits();
  return true;
}

std::uint64_t CSpoolDataImp::PublishedEndInPart(std::uint64_t part) const {
  const std::uint64_t partSize = static_cast<std::uint64_t>(m_nPartSize);
  const std::uint64_t endPart = m_header.endOfData / partSize;
  // A part before the one the end of data lies in is complete, also where a
  // section's data runs on past the part's nominal end.
  if (part < endPart) return std::numeric_limits<std::uint64_t>::max();
  if (part > endPart) return 0;
  return m_header.endOfData - part * partSize;
}

void CSpoolDataImp::ApplyReadLimits() {
  m_pMainFile->SetReadLimit(PublishedEndInPart(0));
  if (m_pPartFile) m_pPartFile->SetReadLimit(PublishedEndInPart(m_nPartFileNumber));
}

bool CSpoolDataImp::ApplyPartSize(std::int64_t partSize) {
  if (partSize <= 0) {
    m_header.partSize = m_nPartSize;
    return false;
  }
  m_nPartSize = partSize;
  return true;
}

bool CSpoolDataImp::RereadHeader(bool back) {
  bool read = false;
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      RefreshBeforeHeaderRead();
      read = RunUnderHeaderLock(m_pMainFile->File(), kForwardHeaderSize, [&] { return ReadHeaderBytes(back); });
    } catch (const CFileException& error) {
      if (attempt == 0 && ReopenAfterStaleHandle(error)) continue;
      // A name being written again is not a damaged job: not read this time.
      if (!IsStaleHandle(error)) RecordFileError(error);
    }
    break;
  }
  if (!read) ClearForwardHeader();
  return read;
}

bool CSpoolDataImp::ReopenAfterStaleHandle(const CFileException& error) {
  if (!IsStaleHandle(error)) return false;
  try {
    ReopenMainFile();
  } catch (const CFileException&) {
    return false;
  }
  return true;
}

void CSpoolDataImp::ClearForwardHeader() {
  const FileHeader kept = m_header;
  m_header = FileHeader();
  m_header.magic = kept.magic;
  m_header.version = kept.version;
  m_header.partSize = kept.partSize;
  m_header.jobPreview = kept.jobPreview;
  m_header.previewCount = kept.previewCount;
  m_header.previewTable = kept.previewTable;
  m_header.comment = kept.comment;
  m_header.lastSection = kept.lastSection;
}

// ---- Items ---------------------------------------------------------------------------

int CSpoolDataImp::ReadItem(std::uint64_t offset, CStringA& bytes) {
  unsigned char length[kItemLengthSize];
  if (m_pMainFile->ReadAt(offset, length, sizeof length) < sizeof length) return SPOOLDATA_ERR_NOT_ENOUGH_DATA;
  const std::uint32_t size = DecodeFixed32(length);
  const std::uint64_t fileLength = m_pMainFile->Length();
  const std::uint64_t start = offset + kItemLengthSize;
  if (start > fileLength || size > fileLength - start) return SPOOLDATA_ERR_NOT_ENOUGH_DATA;
  std::string data(size, '\0');
  if (m_pMainFile->ReadAt(start, data.data(), size) < size) return SPOOLDATA_ERR_NOT_ENOUGH_DATA;
  bytes = CStringA(std::move(data));
  return 0;
}

int CSpoolDataImp::ReadPreviewTable() {
  m_previewTable.clear();
  m_loadedPreviews.clear();
  const std::uint64_t count = m_header.previewCount;
  const std::uint64_t at = m_header.previewTable;
  const std::uint64_t fileLength = m_pMainFile->Length();
  if (at > fileLength || count > (fileLength - at) / kPreviewEntrySize) return SPOOLDATA_ERR_NOT_ENOUGH_DATA;
  std::vector<unsigned char> table(static_cast<std::size_t>(count * kPreviewEntrySize));
  std::size_t got = 0;
  // The writer rewrites the table in place when it stores a preview.
  const bool read = RunUnderHeaderLock(m_pMainFile->File(), kForwardHeaderSize, [&] {
    got = m_pMainFile->ReadDirect(at, table.data(), table.size());
    return true;
  });
  if (!read || got < table.size()) return SPOOLDATA_ERR_NOT_ENOUGH_DATA;
  m_previewTable.resize(static_cast<std::size_t>(count));
  for (std::size_t i = 0; i < m_previewTable.size(); ++i) m_previewTable[i].Decode(&table[i * kPreviewEntrySize]);
  m_loadedPreviews.resize(m_previewTable.size());
  return 0;
}

// ---- Open ------------------------------------------------------------------------------

int CSpoolDataImp::Open(const wchar_t* path) {
  if (m_mode != Mode::kNone) return SetError(SPOOLDATA_ERR_INVALID_STATE);
  m_mode = Mode::kReading;
  m_nError = 0;
  m_nOsError = 0;
  m_nCurrentPart = 0;
  m_section = SectionHeader();
  m_strPath = path ? LocalPath(path) : CStringW();
  try {
    m_pMainFile = std::make_unique<CBufferedFile>();
    m_pMainFile->Open(m_strPath, CFile::modeRead | CFile::shareDenyNone);
    m_pCurrentFile = m_pMainFile.get();
    NoteFileSystemKind();
    // This host may still cache pages of an earlier look at the file.
    if (m_bSharedFolder) m_pMainFile->File().Refresh();

    m_header = FileHeader();
    std::size_t got = 0;
    unsigned char bytes[kFileHeaderSize] = {};
    const bool read = RunUnderHeaderLock(m_pMainFile->File(), kForwardHeaderSize, [&] {
      got = m_pMainFile->ReadDirect(0, bytes, sizeof bytes);
      return got >= kForwardHeaderSize;
    });
    if (!read) return SetError(SPOOLDATA_ERR_NOT_ENOUGH_DATA);
    m_header.DecodeForward(bytes);
    if (got < kFileHeaderSize) return SetError(SPOOLDATA_ERR_NOT_ENOUGH_DATA);
    m_header.DecodeBack(bytes + kForwardHeaderSize);
    if (m_header.magic != kMagic) {
      // A writer may write the job's first bytes before the header that
      // publishes them: until then the header's bytes are zero. That is a
      // job not written yet, not a file of another kind.
      const bool unwritten = std::all_of(std::begin(bytes), std::end(bytes), [](unsigned char b) { return b == 0; });
      return SetError(unwritten ? SPOOLDATA_ERR_NOT_ENOUGH_DATA : SPOOLDATA_ERR_INVALID_FORMAT);
    }
    if (m_header.version >= kFirstRejectedVersion) return SetError(SPOOLDATA_ERR_INVALID_VERSION);
    // Parts are found by dividing by the part size.
    if (m_header.partSize <= 0) return SetError(SPOOLDATA_ERR_INVALID_FORMAT);
    m_nPartSize = m_header.partSize;
    ApplyReadLimits();

    if (m_header.jobName != 0) {
      CStringA name;
      if (const int error = ReadItem(m_header.jobName, name)) return SetError(error);
      m_strJobName = CStringW(name);
    }
    if (m_header.properties != 0) {
      if (const int error = ReadItem(m_header.properties, m_propertyStream.Text())) return SetError(error);
    }
    if (m_header.version < kVersionLongSections) m_header.lastSection = m_header.markB;
    if (m_header.version >= kVersionComment && m_header.comment != 0) {
      CStringA comment;
      if (const int error = ReadItem(m_header.comment, comment)) return SetError(error);
      m_strComment = CStringW(comment);
    }
    if (m_header.version < kVersionPreviewTable) {
      m_header.previewCount = 0;
      m_header.previewTable = 0;
      if (m_header.version < kVersionSinglePreview) {
        m_header.jobPreview = 0;
      } else if (m_header.jobPreview != 0) {
        CStringA preview;
        if (const int error = ReadItem(m_header.jobPreview, preview)) return SetError(error);
        m_nSinglePreviewSize = static_cast<std::size_t>(preview.GetLength());
        m_singlePreview = BitmapBuffer(m_nSinglePreviewSize);
        std::memcpy(m_singlePreview.get(), preview.GetString(), m_nSinglePreviewSize);
      }
    } else if (m_header.previewTable != 0) {
      if (const int error = ReadPreviewTable()) return SetError(error);
    }
  } catch (const CFileException& error) {
    return RecordFileError(error);
  }
  return 0;
}

BOOL CSpoolDataImp::HasStartSection() {
  if (m_mode != Mode::kReading || !m_pMainFile) return FALSE;
  return RereadHeader(false) && m_header.startSection != 0;
}

void CSpoolDataImp::GetJobName(CStringW& name) { name = m_strJobName; }

std::uint64_t CSpoolDataImp::GetTotalDataSize() { return m_header.totalDataSize; }

std::uint64_t CSpoolDataImp::GetDataRate() {
  if (m_mode == Mode::kReading && m_pMainFile && m_header.complete == 0) RereadHeader(false);
  return m_header.dataRate != 0 ? m_header.dataRate : m_header.totalDataSize;
}

void CSpoolDataImp::GetPropertyStream(CReadByteStream*& stream) { stream = &m_propertyStream; }

CStringW CSpoolDataImp::GetJobComment() { return m_strComment; }

// ---- Previews --------------------------------------------------------------------------

int CSpoolDataImp::GetJobPagePreviewCount() { return static_cast<int>(m_header.previewCount); }

BITMAPINFO* CSpoolDataImp::GetJobPreview(int* size) {
  if (size) *size = 0;
  if (m_header.version == kVersionSinglePreview) {
    if (!m_singlePreview) return nullptr;
    if (size) *size = static_cast<int>(m_nSinglePreviewSize);
    return reinterpret_cast<BITMAPINFO*>(m_singlePreview.get());
  }
  if (m_header.version >= kVersionPreviewTable) return GetJobPagePreview(0, size);
  return nullptr;
}

BITMAPINFO* CSpoolDataImp::GetJobPagePreview(int page, int* size) {
  if (size) *size = 0;
  if (page < 0 || static_cast<std::uint32_t>(page) >= m_header.previewCount) return nullptr;
  const std::size_t index = static_cast<std::size_t>(page);
  if (index >= m_loadedPreviews.size()) {
    KvxLog(DebugLevels::Error, L"SpoolDataImp", __LINE__,
           L"%s#%d: iPage (%d) is not lower than m_pJobPagePreview size (%d) \n", L"CSpoolDataImp::GetJobPagePreview",
           __LINE__, page, static_cast<int>(m_loadedPreviews.size()));
    return nullptr;
  }
  const PreviewEntry& entry = m_previewTable[index];
  if (!m_loadedPreviews[index]) {
    if (entry.offset == 0 || entry.size == 0 || !m_pMainFile) return nullptr;
    const std::uint64_t fileLength = m_pMainFile->Length();
    if (entry.offset > fileLength || entry.size > fileLength - entry.offset) {
      SetError(SPOOLDATA_ERR_NOT_ENOUGH_DATA);
      return nullptr;
    }
    auto buffer = BitmapBuffer(entry.size);
    if (m_pMainFile->ReadDirect(entry.offset, buffer.get(), entry.size) < entry.size) {
      SetError(SPOOLDATA_ERR_NOT_ENOUGH_DATA);
      return nullptr;
    }
    m_loadedPreviews[index] = std::move(buffer);
  }
  if (size) *size = static_cast<int>(entry.size);
  return reinterpret_cast<BITMAPINFO*>(m_loadedPreviews[index].get());
}

// ---- Parts and section headers -----------------------------------------------------------

void CSpoolDataImp::SelectReadPart(std::uint64_t part) {
  if (m_mode != Mode::kReading || !m_pMainFile) return;
  if (m_pCurrentFile && part == m_nCurrentPart) return;
  if (part == 0) {
    m_pCurrentFile = m_pMainFile.get();
    m_nCurrentPart = 0;
    return;
  }
  if (!m_pPartFile || m_nPartFileNumber != part) {
    m_pPartFile.reset();
    // Part numbers are 32-bit in file names and in the header.
    if (part > 0xFFFFFFFFu) throw CFileException(CFileException::fileNotFound, 0, m_strPath);
    auto file = std::make_unique<CBufferedFile>();
    file->Open(PartPath(part), CFile::modeRead | CFile::shareDenyNone);
    file->SetReadLimit(PublishedEndInPart(part));
    m_pPartFile = std::move(file);
    m_nPartFileNumber = part;
  }
  m_pCurrentFile = m_pPartFile.get();
  m_nCurrentPart = part;
}

int CSpoolDataImp::ReadSectionHeaderAt(std::uint64_t offset, SectionHeader& header, std::uint64_t* dataPosition,
                                       HeaderSource source) {
  header = SectionHeader();
  if (offset == 0) return SPOOLDATA_ERR_NOT_ENOUGH_DATA;
  const std::uint64_t partSize = static_cast<std::uint64_t>(m_nPartSize);
  const std::uint64_t part = offset / partSize;
  SelectReadPart(part);
  const std::uint64_t position = offset - part * partSize;
  const std::size_t size = SectionHeaderSize(m_header.version);
  unsigned char bytes[kSectionHeaderSize];
  // Straight from the file under the lock unless the link is known final:
  // the writer may rewrite the next link of the last ended section in place.
  const std::size_t got = source == HeaderSource::kCache ? m_pCurrentFile->ReadAt(position, bytes, size)
                                                         : m_pCurrentFile->ReadDirect(position, bytes, size);
  if (got < size) return SPOOLDATA_ERR_NOT_ENOUGH_DATA;
  header.Decode(bytes, m_header.version);
  m_pCurrentFile->Seek(position + size);
  if (dataPosition) *dataPosition = position + size;
  return 0;
}

bool CSpoolDataImp::LocateSectionData(std::uint64_t part, std::uint64_t dataPosition, std::uint32_t dataSize,
                                      CStringW& path) {
  if (m_nError != 0 || m_mode != Mode::kReading) return false;
  try {
    SelectReadPart(part);
    if (!m_pCurrentFile->Holds(dataPosition + dataSize)) {
      SetError(SPOOLDATA_ERR_NOT_ENOUGH_DATA);
      return false;
    }
  } catch (const CFileException& error) {
    RecordFileError(error);
    return false;
  }
  path = PartPath(part);
  return true;
}

CReadByteStream* CSpoolDataImp::OpenSectionStream(std::uint64_t part, std::uint64_t dataPosition,
                                                  std::uint32_t dataSize) {
  if (m_nError != 0 || m_mode != Mode::kReading) return nullptr;
  m_pSectionReadStream.reset();
  try {
    SelectReadPart(part);
    if (!m_pCurrentFile->Holds(dataPosition + dataSize)) {
      SetError(SPOOLDATA_ERR_NOT_ENOUGH_DATA);
      return nullptr;
    }
    m_pCurrentFile->Seek(dataPosition);
  } catch (const CFileException& error) {
    RecordFileError(error);
    return nullptr;
  }
  m_pSectionReadStream = std::make_unique<CReadByteStreamImp>(this, dataSize, dataPosition);
  return m_pSectionReadStream.get();
}

// ---- Iteration -------------------------------------------------------------------------------

std::uint64_t CSpoolDataImp::ItemEndAt(std::uint64_t offset) {
  const auto prefixedEnd = [&](std::uint64_t at) -> std::uint64_t {
    unsigned char length[kItemLengthSize];
    if (m_pMainFile->ReadDirect(at, length, sizeof length) < sizeof length) return 0;
    return at + kItemLengthSize + DecodeFixed32(length);
  };
  if (offset == m_header.jobName || offset == m_header.properties) return prefixedEnd(offset);
  if (m_header.version >= kVersionComment && offset == m_header.comment) return prefixedEnd(offset);
  if (m_header.version == kVersionSinglePreview && offset == m_header.jobPreview) return prefixedEnd(offset);
  if (m_header.version >= kVersionPreviewTable) {
    if (offset == m_header.previewTable && m_header.previewCount != 0) {
      return offset + std::uint64_t{m_header.previewCount} * kPreviewEntrySize;
    }
    for (const PreviewEntry& entry : m_previewTable) {
      if (entry.offset == offset && entry.size != 0) return offset + entry.size;
    }
  }
  return 0;
}

void CSpoolDataImp::RereadItemLayout() {
  // Called with the header lock held.
  unsigned char bytes[kFileHeaderSize];
  if (m_pMainFile->ReadDirect(0, bytes, sizeof bytes) < sizeof bytes) return;
  FileHeader fresh;
  fresh.DecodeBack(bytes + kForwardHeaderSize);
  m_header.comment = fresh.comment;
  if (m_header.version >= kVersionPreviewTable) {
    m_header.previewCount = fresh.previewCount;
    m_header.previewTable = fresh.previewTable;
    const std::uint64_t fileLength = m_pMainFile->Length();
    const std::uint64_t at = fresh.previewTable;
    const std::uint64_t count = fresh.previewCount;
    if (at == 0 || at > fileLength || count > (fileLength - at) / kPreviewEntrySize) return;
    std::vector<unsigned char> table(static_cast<std::size_t>(count * kPreviewEntrySize));
    if (m_pMainFile->ReadDirect(at, table.data(), table.size()) < table.size()) return;
    std::vector<PreviewEntry> entries(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < entries.size(); ++i) entries[i].Decode(&table[i * kPreviewEntrySize]);
    // Entries only ever get set; slots of loaded previews stay as they are.
    m_previewTable = std::move(entries);
    m_loadedPreviews.resize(m_previewTable.size());
  }
}

std::uint64_t CSpoolDataImp::StartOffset(const SectionIteratorState& state, HeaderSource source) {
  switch (state.startMode) {
    case 0:
      return m_header.startSection;
    case 1: {
      const std::uint64_t start = m_header.startSection;
      if (m_header.version < kVersionComment) return start;
      // The first kind-2 section from the start section on; the start
      // section itself when none is read.
      std::uint64_t offset = start;
      try {
        while (offset != 0 && offset < m_header.endOfData) {
          SectionHeader header;
          if (ReadSectionHeaderAt(offset, header, nullptr, source) != 0 || header.marker != kSectionMarker) {
            return start;
          }
          if (header.kind == 2) return offset;
          if (header.next <= offset) return start;
          offset = header.next;
        }
      } catch (const CFileException&) {
      }
      return start;
    }
    case 2:
      return m_header.markA;
    case 3:
      return m_header.markB;
    case 4:
      return state.reverse ? m_header.lastSection : 0;
    default:
      return 0;
  }
}

bool CSpoolDataImp::HeaderRereadDue(const SectionIteratorState& state) const {
  // A complete job does not change any more.
  if (m_header.complete != 0) return false;
  // The first step needs the header as it is now; the marks where an
  // iteration stops may move to later sections while the job grows; files
  // before version 6 have no previous link to check a step by.
  if (!state.started || state.stopMode != 0 || m_header.version < kVersionLongSections) return true;
  // Previous links never change once written.
  if (state.reverse) return false;
  // Forward: the iterator has reached the last section it knows to be
  // published when the link it holds was not below the end of data.
  return state.linkPending || state.candidate >= m_header.endOfData;
}

IReadSectionInfo* CSpoolDataImp::StepSection(SectionIteratorState& state, int* notYetAvailable) {
  int ignored = 0;
  if (!notYetAvailable) notYetAvailable = &ignored;
  *notYetAvailable = 0;
  if (m_mode != Mode::kReading || !m_pMainFile) {
    SetError(SPOOLDATA_ERR_INVALID_STATE);
    return nullptr;
  }
  if (state.badLink) {
    SetError(SPOOLDATA_ERR_INVALID_FORMAT);
    return nullptr;
  }
  m_pSectionInfo.reset();
  try {
    // Nothing in a complete job changes: no lock, and section headers come
    // through the read cache.
    if (m_header.complete != 0) return StepSectionLocked(state, notYetAvailable, HeaderSource::kCache);
    if (!HeaderRereadDue(state)) {
      if (IReadSectionInfo* result = StepPublished(state)) return result;
    }
  } catch (const CFileException& error) {
    // A name written again on another host: the step below opens it again.
    if (!IsStaleHandle(error)) {
      RecordFileError(error);
      return nullptr;
    }
  }
  IReadSectionInfo* result = nullptr;
  // A growing job: the header is read again, under the lock.
  for (int attempt = 0;; ++attempt) {
    try {
      RefreshBeforeHeaderRead();
      if (PublishedHeaderUnchanged(state)) {
        *notYetAvailable = 1;
        return nullptr;
      }
      // The header and the section headers are read under one hold of the
      // lock, so that a next link rewritten by the writer is seen together
      // with the header that publishes what lies behind it.
      const bool done = RunUnderHeaderLock(m_pMainFile->File(), kForwardHeaderSize, [&] {
        if (!ReadHeaderBytes(state.reverse)) return false;
        RefreshAfterHeaderRead();
        result = StepSectionLocked(state, notYetAvailable, HeaderSource::kFile);
        return true;
      });
      if (!done) {
        ClearForwardHeader();
        *notYetAvailable = 1;
        return nullptr;
      }
      NoteWaitedHeader(state, !result && *notYetAvailable && m_nError == 0);
    } catch (const CFileException& error) {
      if (attempt == 0 && ReopenAfterStaleHandle(error)) continue;
      if (IsStaleHandle(error)) {
        // The job's name is being written again: look later.
        *notYetAvailable = 1;
        return nullptr;
      }
      RecordFileError(error);
      return nullptr;
    }
    return result;
  }
}

IReadSectionInfo* CSpoolDataImp::StepPublished(SectionIteratorState& state) {
  const std::uint64_t offset = state.candidate;
  if (offset == 0 || offset >= m_header.endOfData) return nullptr;
  SectionHeader header;
  std::uint64_t dataPosition = 0;
  if (ReadSectionHeaderAt(offset, header, &dataPosition, HeaderSource::kCache) != 0 ||
      header.marker != kSectionMarker) {
    return nullptr;
  }
  // The section must link back to the one it was reached from; anything
  // else (an item where the link points, in a file of another writer) is
  // left to the step under the lock.
  if ((state.reverse ? header.next : header.previous) != state.origin) return nullptr;
  return ReturnSection(state, offset, header, dataPosition);
}

IReadSectionInfo* CSpoolDataImp::ReturnSection(SectionIteratorState& state, std::uint64_t offset,
                                               const SectionHeader& header, std::uint64_t dataPosition) {
  const std::uint64_t link = state.reverse ? header.previous : header.next;
  state.started = true;
  state.origin = offset;
  state.candidate = link;
  state.linkPending = !state.reverse && m_header.complete == 0 && link >= m_header.endOfData;
  if (link != 0 && (state.reverse ? link >= offset : link <= offset)) state.badLink = true;
  m_pSectionInfo = std::make_unique<CReadSectionInfo>(this, offset, header, m_nCurrentPart, dataPosition);
  return m_pSectionInfo.get();
}

IReadSectionInfo* CSpoolDataImp::StepSectionLocked(SectionIteratorState& state, int* notYetAvailable,
                                                   HeaderSource source) {
  const bool complete = m_header.complete != 0;
  const std::uint64_t endOfData = m_header.endOfData;

  if (!state.started) {
    state.candidate = StartOffset(state, source);
    state.origin = 0;
    state.linkPending = false;
  } else if (state.linkPending && state.origin != 0) {
    // The link was not yet available when it was read: the writer may have
    // stored an item there since and moved the link past it.
    // The caller may still be reading the section returned last: its file
    // and position stay as they are.
    const std::uint64_t part = m_nCurrentPart;
    const std::uint64_t position = CurrentPosition();
    SectionHeader origin;
    if (ReadSectionHeaderAt(state.origin, origin, nullptr) == 0 && origin.marker == kSectionMarker &&
        origin.next > state.origin) {
      state.candidate = origin.next;
    }
    SelectReadPart(part);
    SeekCurrent(position);
  }
  std::uint64_t offset = state.candidate;

  for (int skips = 0;; ++skips) {
    // A growing job whose first section has not ended, or whose starting
    // point (a mark, the last section) is not set yet, has nothing to read
    // yet; it is not at its end.
    if (!complete && (m_header.startSection == 0 || (offset == 0 && !state.started))) {
      *notYetAvailable = 1;
      return nullptr;
    }
    if (offset < endOfData || complete) {
      // No (further) section; a complete job ends at its end of data.
      if (offset == 0 || offset >= endOfData) return nullptr;
    } else {
      *notYetAvailable = 1;
      return nullptr;
    }
    if ((state.stopMode == 2 && offset == m_header.markA) || (state.stopMode == 3 && offset == m_header.markB)) {
      return nullptr;
    }

    SectionHeader header;
    std::uint64_t dataPosition = 0;
    if (const int error = ReadSectionHeaderAt(offset, header, &dataPosition, source)) {
      // Below the end of data everything is written: a short read is damage.
      SetError(error);
      return nullptr;
    }
    if (header.marker != kSectionMarker) {
      // A file from a writer that stored an item where a next link points:
      // the section follows the item.
      std::uint64_t end = state.reverse ? 0 : ItemEndAt(offset);
      if (end == 0 && !state.reverse && !complete) {
        RereadItemLayout();
        end = ItemEndAt(offset);
      }
      if (end > offset && skips < kMaxItemSkips) {
        offset = end;
        state.candidate = end;
        continue;
      }
      SetError(SPOOLDATA_ERR_INVALID_FORMAT);
      return nullptr;
    }

    return ReturnSection(state, offset, header, dataPosition);
  }
}

BOOL CSpoolDataImp::GetHeaderFields(SpoolFileHeaderFields& fields) {
  if (m_mode == Mode::kNone) return FALSE;
  fields.version = m_header.version;
  fields.kind2Counter = m_header.kind2Count;
  fields.complete = m_header.complete;
  fields.totalDataSize = m_header.totalDataSize;
  fields.dataRate = m_header.dataRate;
  fields.partSize = m_header.partSize;
  fields.highestPart = m_header.highestPart;
  fields.jobNameOffset = m_header.jobName;
  fields.propertyOffset = m_header.properties;
  fields.endOfData = m_header.endOfData;
  fields.startSection = m_header.startSection;
  fields.markA = m_header.markA;
  fields.markB = m_header.markB;
  fields.singlePreviewOffset = m_header.jobPreview;
  fields.previewCount = m_header.previewCount;
  fields.previewTableOffset = m_header.previewTable;
  fields.commentOffset = m_header.comment;
  fields.lastSection = m_header.lastSection;
  return TRUE;
}
