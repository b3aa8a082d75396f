// One open file of a spool job (the main file or a part file) with a write
// buffer and a read cache in front of it.
//
// Writes are collected in a buffer of up to kBufferSize bytes that covers one
// run of the file; a write that does not continue the run flushes it first,
// and a full run is flushed at once. Runs end on kAlignment boundaries. A
// write of kDirectSize bytes or more goes to the file in one call together
// with the run in front of it, up to an alignment boundary, without being
// copied. The large writes that the file sees thus end on alignment
// boundaries, which keeps large pages in the page cache and reading the file
// back fast. Buffered bytes reach the file when a run fills up or when the
// owner flushes: the spool container flushes every open file before it
// publishes a header, so every byte below a published end of data is in the
// file before the header that publishes it.
//
// Reads are served from a cache of up to kBufferSize bytes; reads of
// kDirectSize bytes or more go straight to the caller's buffer. The cache
// follows the reader's direction: after a read before the cache it is
// filled backwards, so that a reverse iteration costs one read per cache
// as a forward one does. The cache holds
// only what the file held when it was filled; a reader of a growing file
// drops it whenever it learns that the file changed (DropReadCache).
#pragma once

#include <kvxspooldata/platform/CString.h>
#include <kvxspooldata/platform/File.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>

class CBufferedFile {
 public:
  static constexpr std::size_t kBufferSize = 1 << 20;
  static constexpr std::size_t kDirectSize = 64 * 1024;
  static constexpr std::size_t kAlignment = 64 * 1024;
  static_assert(kBufferSize % kAlignment == 0, "runs end on alignment boundaries");

  CBufferedFile() = default;
  // Drops unflushed bytes: the owner flushes before it lets a file go.
  ~CBufferedFile() = default;
  CBufferedFile(const CBufferedFile&) = delete;
  CBufferedFile& operator=(const CBufferedFile&) = delete;

  // Opens path with CFile open flags; throws CFileException.
  void Open(const CStringW& path, UINT flags);
  bool IsOpen() const { return file_.IsOpen(); }
  CStringW GetFilePath() const { return file_.GetFilePath(); }
  // The file itself, for byte-range locks.
  CFile& File() { return file_; }

  // The position that Read and Write use.
  std::uint64_t Position() const { return position_; }
  void Seek(std::uint64_t position) { position_ = position; }

  // At the position, which then moves past the bytes. Read delivers fewer
  // bytes at the end of the file.
  std::size_t Read(void* buffer, std::size_t count);
  void Write(const void* data, std::size_t count);

  // Writes count bytes of the open descriptor source from sourceOffset at
  // the position, which then moves past them, without copying them through
  // the buffer: the buffered run goes to the file first, and a run after
  // them starts anew (CFile::CopyFrom). Throws CFileException.
  void WriteFromFile(int source, std::uint64_t sourceOffset, std::uint64_t count);

  // At a given position; the position does not move.
  std::size_t ReadAt(std::uint64_t position, void* buffer, std::size_t count);
  void WriteAt(std::uint64_t position, const void* data, std::size_t count);
  // Straight from and to the file, bypassing the cache and the buffer (the
  // buffer is flushed first when it overlaps). For bytes that another process
  // may rewrite or read at the same time, under the header lock.
  std::size_t ReadDirect(std::uint64_t position, void* buffer, std::size_t count);
  void WriteDirect(std::uint64_t position, const void* data, std::size_t count);

  // Writes the buffered bytes to the file; throws CFileException.
  void Flush();
  // Forgets the buffered bytes without writing them (after a failure).
  void DiscardWrites() { writeLength_ = 0; }
  void DropReadCache() { cacheLength_ = 0; }
  // The cache is never filled past this position (a reader of a growing
  // file sets it to what the header publishes); reads past it go to the
  // file. Setting it drops the cache.
  void SetReadLimit(std::uint64_t limit) {
    readLimit_ = limit;
    cacheLength_ = 0;
  }
  // The file's length, counting buffered bytes.
  std::uint64_t Length();
  // Whether the file is at least end bytes long. A file only grows while it
  // is read, so the length learnt last answers without asking the system
  // again, unless end lies beyond it.
  bool Holds(std::uint64_t end);

 private:
  // Where the current run must end.
  std::uint64_t RunLimit() const;
  // Copies into the run at position (a continuation of it or a rewrite
  // inside it), flushing each run that fills up.
  void AppendToRun(std::uint64_t position, const unsigned char* in, std::size_t count);
  std::size_t ReadFromFile(std::uint64_t position, void* buffer, std::size_t count);
  void WriteToFile(std::uint64_t position, const void* data, std::size_t count);

  CFile file_;
  std::uint64_t position_ = 0;

  std::unique_ptr<unsigned char[]> writeBuffer_;
  std::uint64_t writeStart_ = 0;
  std::size_t writeLength_ = 0;

  std::unique_ptr<unsigned char[]> cache_;
  std::uint64_t cacheStart_ = 0;
  std::size_t cacheLength_ = 0;
  std::uint64_t readLimit_ = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t knownLength_ = 0;
};
