// What the container does for a job in a folder that other hosts share
// through a network file system (GlusterFS, NFS, SMB/CIFS, Ceph, ...). On a
// local file system none of it runs and nothing costs more.
//
// Reading: the reading host's page cache keeps the header that the writer
// rewrites in place, and its attribute cache an old file length, for as long
// as the file is open; a reader that trusted them would wait for ever on a
// job that grows elsewhere. So before each look at the header the reader
// refreshes the file (a forced statx, then dropping its cached pages): the
// header, the links rewritten in place and the section data are then read
// as the server holds them. A job name that was deleted and written again
// shows as a name that names another file, or as ESTALE ("stale file
// handle") on the old one: the reader opens the name again and goes on.
//
// Writing: the other host sees a header only through the server. The writer
// makes the bytes a header publishes durable on the server before it writes
// that header (fdatasync of each open file), so a reader on another host
// never reads a header ahead of its data, whatever the client's write-behind
// does; the header itself is synced after the lock is let go, so the lock is
// held no longer than on a local disk.
//
// Waiting: a follower looks every few milliseconds while a job grows. Each
// header lock is a round trip to the server, and a writer that meets the
// follower's lock waits for its retry interval; so while the job stands
// still the follower compares the header without the lock and takes it only
// when something changed.
#include <kvxspooldata/platform/File.h>

#include "spooldata/SpoolDataImp.h"

#include <algorithm>
#include <cerrno>

void CSpoolDataImp::NoteFileSystemKind() {
  m_bSharedFolder = m_pMainFile && m_pMainFile->File().GetFileSystemKind() == kvx::FileSystemKind::kNetwork;
}

bool CSpoolDataImp::IsStaleHandle(const CFileException& error) { return error.m_lOsError == ESTALE; }

void CSpoolDataImp::RefreshBeforeHeaderRead() {
  if (!m_bSharedFolder || !m_pMainFile) return;
  if (!m_pMainFile->File().Refresh()) {
    ReopenMainFile();
    return;
  }
  // A part file written again gets opened again when it is next needed.
  if (m_pPartFile && !m_pPartFile->File().Refresh()) DropPartFile();
  m_pMainFile->DropReadCache();
  if (m_pPartFile) m_pPartFile->DropReadCache();
}

void CSpoolDataImp::RefreshAfterHeaderRead() {
  if (!m_bSharedFolder) return;
  m_pMainFile->File().RefreshOpenFile();
  if (m_pPartFile) m_pPartFile->File().RefreshOpenFile();
  m_pMainFile->DropReadCache();
  if (m_pPartFile) m_pPartFile->DropReadCache();
}

void CSpoolDataImp::ReopenMainFile() {
  auto file = std::make_unique<CBufferedFile>();
  file->Open(m_strPath, CFile::modeRead | CFile::shareDenyNone);
  DropPartFile();
  m_pMainFile = std::move(file);
  m_pCurrentFile = m_pMainFile.get();
  m_nCurrentPart = 0;
  // The new file is read from the server like the old one.
  m_pMainFile->File().Refresh();
}

void CSpoolDataImp::DropPartFile() {
  if (m_pCurrentFile == m_pPartFile.get()) {
    m_pCurrentFile = m_pMainFile.get();
    m_nCurrentPart = 0;
  }
  m_pPartFile.reset();
  m_nPartFileNumber = 0;
}

void CSpoolDataImp::SyncDataBeforePublish() {
  if (!m_bSharedFolder) return;
  if (m_pPartFile) m_pPartFile->File().FlushData();
  if (m_pMainFile) m_pMainFile->File().FlushData();
}

void CSpoolDataImp::SyncHeaderAfterWrite() {
  if (m_bSharedFolder) m_pMainFile->File().FlushData();
}

bool CSpoolDataImp::PublishedHeaderUnchanged(const SectionIteratorState& state) {
  if (!m_bSharedFolder || !state.waitingOnHeader) return false;
  unsigned char bytes[kvx::spool::kForwardHeaderSize];
  if (m_pMainFile->ReadDirect(0, bytes, sizeof bytes) < sizeof bytes) return false;
  return std::equal(std::begin(bytes), std::end(bytes), state.waitedHeader.begin());
}

void CSpoolDataImp::NoteWaitedHeader(SectionIteratorState& state, bool nothingNew) const {
  state.waitingOnHeader = m_bSharedFolder && nothingNew;
  if (!state.waitingOnHeader) return;
  unsigned char bytes[kvx::spool::kFileHeaderSize];
  m_header.Encode(bytes);
  std::copy(bytes, bytes + kvx::spool::kForwardHeaderSize, state.waitedHeader.begin());
}
