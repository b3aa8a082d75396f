#include "spooldata/BufferedFile.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {
// CFile takes 32-bit counts.
constexpr std::size_t kMaxFileCall = 1u << 30;
}  // namespace

void CBufferedFile::Open(const CStringW& path, UINT flags) {
  CFileException error;
  if (!file_.Open(path, flags, &error)) throw CFileException(error.m_cause, error.m_lOsError, path);
  position_ = 0;
  writeLength_ = 0;
  cacheLength_ = 0;
  knownLength_ = 0;
}

std::size_t CBufferedFile::ReadFromFile(std::uint64_t position, void* buffer, std::size_t count) {
  auto* out = static_cast<unsigned char*>(buffer);
  std::size_t done = 0;
  file_.Seek(static_cast<LONGLONG>(position), CFile::begin);
  while (done < count) {
    const UINT want = static_cast<UINT>(std::min(count - done, kMaxFileCall));
    const UINT got = file_.Read(out + done, want);
    done += got;
    if (got < want) break;
  }
  return done;
}

void CBufferedFile::WriteToFile(std::uint64_t position, const void* data, std::size_t count) {
  const auto* in = static_cast<const unsigned char*>(data);
  file_.Seek(static_cast<LONGLONG>(position), CFile::begin);
  while (count > 0) {
    const UINT chunk = static_cast<UINT>(std::min(count, kMaxFileCall));
    file_.Write(in, chunk);
    in += chunk;
    count -= chunk;
  }
}

void CBufferedFile::Flush() {
  if (writeLength_ == 0) return;
  // Forget the run only once it is in the file, so that a failed flush can
  // be reported and the bytes are not silently dropped in between.
  WriteToFile(writeStart_, writeBuffer_.get(), writeLength_);
  writeLength_ = 0;
}

std::uint64_t CBufferedFile::RunLimit() const {
  // A run ends on a kAlignment boundary, so that after the first run every
  // run starts and ends on one: the page cache keeps whole large pages for
  // it, which is what makes reading the file back as fast as reading a file
  // written in aligned blocks.
  const std::uint64_t end = writeStart_ + kBufferSize;
  const std::uint64_t aligned = end - end % kAlignment;
  return aligned > writeStart_ ? aligned : end;
}

void CBufferedFile::AppendToRun(std::uint64_t position, const unsigned char* in, std::size_t count) {
  if (!writeBuffer_) writeBuffer_ = std::make_unique_for_overwrite<unsigned char[]>(kBufferSize);
  while (count > 0) {
    const std::uint64_t limit = RunLimit();
    const std::size_t at = static_cast<std::size_t>(position - writeStart_);
    const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(count, limit - position));
    std::memcpy(writeBuffer_.get() + at, in, take);
    writeLength_ = std::max(writeLength_, at + take);
    position += take;
    in += take;
    count -= take;
    if (position == limit) {
      // The run is full: out with it, and the next one starts here.
      Flush();
      writeStart_ = position;
    }
  }
}

void CBufferedFile::WriteAt(std::uint64_t position, const void* data, std::size_t count) {
  if (count == 0) return;
  cacheLength_ = 0;
  const auto* in = static_cast<const unsigned char*>(data);
  // A patch below the buffered run (a record head written after its record's
  // bytes) goes to the file at once and leaves the run alone.
  if (writeLength_ > 0 && position + count <= writeStart_) {
    WriteToFile(position, data, count);
    return;
  }
  // Anything but a continuation of the run, or a rewrite inside it, starts a
  // new run.
  if (writeLength_ == 0 || position < writeStart_ || position > writeStart_ + writeLength_) {
    Flush();
    writeStart_ = position;
  }
  const std::uint64_t end = position + count;
  const std::uint64_t alignedEnd = end - end % kAlignment;
  if (count >= kDirectSize && position == writeStart_ + writeLength_ && alignedEnd > position &&
      alignedEnd - writeStart_ <= kMaxFileCall) {
    // A large write goes to the file together with the run in front of it,
    // up to an alignment boundary, straight from the caller's buffer; only
    // the part after that boundary is copied (it starts the next run).
    const std::size_t direct = static_cast<std::size_t>(alignedEnd - position);
    file_.Seek(static_cast<LONGLONG>(writeStart_), CFile::begin);
    file_.WriteGather(writeBuffer_ ? writeBuffer_.get() : in, static_cast<UINT>(writeLength_), in,
                      static_cast<UINT>(direct));
    writeLength_ = 0;
    writeStart_ = alignedEnd;
    AppendToRun(alignedEnd, in + direct, count - direct);
    return;
  }
  AppendToRun(position, in, count);
}

void CBufferedFile::Write(const void* data, std::size_t count) {
  WriteAt(position_, data, count);
  position_ += count;
}

void CBufferedFile::WriteFromFile(int source, std::uint64_t sourceOffset, std::uint64_t count) {
  if (count == 0) return;
  cacheLength_ = 0;
  Flush();
  file_.Seek(static_cast<LONGLONG>(position_), CFile::begin);
  file_.CopyFrom(source, sourceOffset, count);
  position_ += count;
  // Whatever is written next starts a run of its own.
  writeStart_ = position_;
}

void CBufferedFile::WriteDirect(std::uint64_t position, const void* data, std::size_t count) {
  cacheLength_ = 0;
  if (writeLength_ > 0 && position < writeStart_ + writeLength_ && position + count > writeStart_) Flush();
  WriteToFile(position, data, count);
}

std::size_t CBufferedFile::ReadDirect(std::uint64_t position, void* buffer, std::size_t count) {
  Flush();
  return ReadFromFile(position, buffer, count);
}

std::size_t CBufferedFile::ReadAt(std::uint64_t position, void* buffer, std::size_t count) {
  Flush();
  auto* out = static_cast<unsigned char*>(buffer);
  std::size_t done = 0;
  // The part that the cache holds.
  if (cacheLength_ > 0 && position >= cacheStart_ && position < cacheStart_ + cacheLength_) {
    const std::size_t at = static_cast<std::size_t>(position - cacheStart_);
    done = std::min(count, cacheLength_ - at);
    std::memcpy(out, cache_.get() + at, done);
    if (done == count) return done;
    position += done;
  }
  const std::size_t rest = count - done;
  // Large reads go straight to the caller's buffer, also when the cache held
  // their first bytes: the reads after them then start past the cache. So do
  // reads that reach past the read limit, which the cache never holds.
  if (count >= kDirectSize || position > readLimit_ || rest > readLimit_ - position) return done + ReadFromFile(position, out + done, rest);
  if (!cache_) cache_ = std::make_unique_for_overwrite<unsigned char[]>(kBufferSize);
  // A reader that went back before the cache (a reverse iteration) goes on
  // backwards: the cache then ends a little past this read (where a section
  // header's data follows it), so the next steps back find their bytes in it
  // too.
  std::uint64_t start = position;
  if (cacheLength_ > 0 && position < cacheStart_) {
    const std::uint64_t end = std::min(position + rest + kDirectSize, readLimit_);
    start = end > kBufferSize ? end - kBufferSize : 0;
  }
  cacheLength_ = 0;
  const std::size_t fill = static_cast<std::size_t>(std::min<std::uint64_t>(kBufferSize, readLimit_ - start));
  const std::size_t got = ReadFromFile(start, cache_.get(), fill);
  cacheStart_ = start;
  cacheLength_ = got;
  const std::size_t at = static_cast<std::size_t>(position - start);
  const std::size_t take = got > at ? std::min(rest, got - at) : 0;
  std::memcpy(out + done, cache_.get() + at, take);
  return done + take;
}

std::size_t CBufferedFile::Read(void* buffer, std::size_t count) {
  const std::size_t got = ReadAt(position_, buffer, count);
  position_ += got;
  return got;
}

std::uint64_t CBufferedFile::Length() {
  std::uint64_t length = file_.GetLength();
  knownLength_ = std::max(knownLength_, length);
  if (writeLength_ > 0) length = std::max<std::uint64_t>(length, writeStart_ + writeLength_);
  return length;
}

bool CBufferedFile::Holds(std::uint64_t end) { return end <= knownLength_ || end <= Length(); }
