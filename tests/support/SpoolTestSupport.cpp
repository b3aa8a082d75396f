/*
 * Provides test helpers: scratch folders, whole-file reads and writes, in-place damage of files,
 * little-endian fixed-width reads and writes, and a byte-by-byte builder for spool files of older
 * versions. Each damaging helper reads the whole file, changes bytes in memory and writes the file
 * back. OldFileBuilder starts with a zeroed 144-byte header and the job-name item, and appends
 * items and sections to the end. Finish then stamps the complete flag and the end offset.
 */
#include "support/SpoolTestSupport.h"

#include <atomic>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include <unistd.h>

namespace kvxtest {

namespace {

// When KVX_TEST_BINARY_DIR is defined, scratch folders live below the build folder; otherwise they
// go below the system temp folder.
std::filesystem::path ScratchBase() {
#ifdef KVX_TEST_BINARY_DIR
  return std::filesystem::path(KVX_TEST_BINARY_DIR) / "scratch";
#else
  return std::filesystem::temp_directory_path() / "kvx-scratch";
#endif
}

// Writes the value little-endian: 0x01020304 at offset 0 gives the bytes 04 03 02 01.
void Put32(Bytes& bytes, std::size_t offset, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<unsigned char>(value >> (8 * i));
}
void Put64(Bytes& bytes, std::size_t offset, std::uint64_t value) {
  for (int i = 0; i < 8; ++i) bytes[offset + i] = static_cast<unsigned char>(value >> (8 * i));
}

}  // namespace

// create_directory returns false when the folder already exists, so a leftover from an earlier
// process with the same pid is skipped by taking the next counter value; folders are named like
// spool-1234-0.
ScratchFolder::ScratchFolder() {
  static std::atomic<int> counter{0};
  std::filesystem::create_directories(ScratchBase());
  for (;;) {
    path_ = ScratchBase() / ("spool-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    if (std::filesystem::create_directory(path_)) break;
  }
}

// Removal errors are swallowed so a destructor never throws.
ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

CStringW ScratchFolder::WidePath(const std::string& name) const { return CStringW(Path(name).string().c_str()); }

// Throws when the file cannot be opened; otherwise returns every byte of it.
Bytes ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void SetByte(const std::filesystem::path& path, std::size_t offset, unsigned char value) {
  Bytes bytes = ReadFile(path);
  bytes.at(offset) = value;
  WriteFile(path, bytes);
}

// The result wraps modulo 256: 0xFF with delta 1 becomes 0x00, and 0x00 with delta -1 becomes
// 0xFF; at() throws std::out_of_range past the end.
void IncrementByte(const std::filesystem::path& path, std::size_t offset, int delta) {
  Bytes bytes = ReadFile(path);
  bytes.at(offset) = static_cast<unsigned char>(bytes.at(offset) + delta);
  WriteFile(path, bytes);
}

// Cuts the given number of bytes from the end of the file.
void ShrinkSize(const std::filesystem::path& path, std::size_t bytes) {
  std::filesystem::resize_file(path, std::filesystem::file_size(path) - bytes);
}

void SetFixed32(const std::filesystem::path& path, std::size_t offset, std::uint32_t value) {
  Bytes bytes = ReadFile(path);
  Put32(bytes, offset, value);
  WriteFile(path, bytes);
}

void SetFixed64(const std::filesystem::path& path, std::size_t offset, std::uint64_t value) {
  Bytes bytes = ReadFile(path);
  Put64(bytes, offset, value);
  WriteFile(path, bytes);
}

// Reads little-endian by starting at the highest byte: the bytes 04 03 02 01 give 0x01020304; at()
// throws past the end.
std::uint32_t Fixed32At(const Bytes& bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | bytes.at(offset + i);
  return value;
}

std::uint64_t Fixed64At(const Bytes& bytes, std::size_t offset) {
  std::uint64_t value = 0;
  for (int i = 7; i >= 0; --i) value = (value << 8) | bytes.at(offset + i);
  return value;
}

// The header is zeroed; offset 48 is set to 144, the offset where the job-name item is appended
// right after.
OldFileBuilder::OldFileBuilder(std::uint32_t version, const std::string& jobName) : version_(version), bytes_(144, 0) {
  Put32(bytes_, 0, 0x464C5053);
  Put32(bytes_, 4, version);
  Put64(bytes_, 32, 0x7FFFFFFFFFFFFFFF);
  Put64(bytes_, 48, 144);
  AppendItem(jobName);
}

// A 4-byte length, then the bytes: "abc" at offset 144 takes 03 00 00 00 61 62 63 and leaves End()
// at 151.
std::uint64_t OldFileBuilder::AppendItem(const std::string& data) {
  const std::uint64_t at = bytes_.size();
  bytes_.resize(bytes_.size() + 4);
  Put32(bytes_, at, static_cast<std::uint32_t>(data.size()));
  bytes_.insert(bytes_.end(), data.begin(), data.end());
  return at;
}

std::uint64_t OldFileBuilder::AppendRaw(const std::string& data) {
  const std::uint64_t at = bytes_.size();
  bytes_.insert(bytes_.end(), data.begin(), data.end());
  return at;
}

// The header takes 32 bytes, or 40 from version 6, with previous at offset 32. Offset 8 holds the
// end of the data: version 5, at 151 with 10 data bytes, gives 151 + 32 + 10 = 193.
std::uint64_t OldFileBuilder::AppendSection(std::uint32_t kind, std::uint32_t counter, std::uint32_t type,
                                            const std::string& data, std::uint64_t previous) {
  const std::uint64_t at = bytes_.size();
  const std::size_t headerSize = SectionHeaderSize();
  bytes_.resize(bytes_.size() + headerSize);
  Put64(bytes_, at, 0xEEEEEEEEEEEEEEEEull);
  Put64(bytes_, at + 8, at + headerSize + data.size());
  Put32(bytes_, at + 16, static_cast<std::uint32_t>(data.size()));
  Put32(bytes_, at + 20, kind);
  Put32(bytes_, at + 24, counter);
  Put32(bytes_, at + 28, type);
  if (headerSize == 40) Put64(bytes_, at + 32, previous);
  bytes_.insert(bytes_.end(), data.begin(), data.end());
  return at;
}

// Overwrites the next-offset field written by AppendSection, for example to make a chain point
// backwards or past the end.
void OldFileBuilder::SetNext(std::uint64_t section, std::uint64_t next) { Put64(bytes_, section + 8, next); }

void OldFileBuilder::Set32(std::size_t offset, std::uint32_t value) { Put32(bytes_, offset, value); }

void OldFileBuilder::Set64(std::size_t offset, std::uint64_t value) { Put64(bytes_, offset, value); }

// Call this after the last append: the end offset at 64 is the size at this moment, so later
// appends lie beyond it.
void OldFileBuilder::Finish(bool complete) {
  Put32(bytes_, 12, complete ? 1 : 0);
  Put64(bytes_, 64, bytes_.size());
}

void OldFileBuilder::Save(const std::filesystem::path& path) const { WriteFile(path, bytes_); }

// The class name "A" with payload "xy" gives a 7-byte body, 01 00 00 00 41 78 79, after the 8
// bytes FF FF FF FF 07 00 00 00, so 15 bytes in all.
std::string ObjectRecord(const std::string& className, const std::string& payload) {
  std::string body;
  const auto append32 = [](std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
  };
  append32(body, static_cast<std::uint32_t>(className.size()));
  body += className;
  body += payload;
  std::string record;
  append32(record, 0xFFFFFFFF);
  append32(record, static_cast<std::uint32_t>(body.size()));
  return record + body;
}

}  // namespace kvxtest
