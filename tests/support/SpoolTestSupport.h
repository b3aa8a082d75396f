// Helpers for the spool container tests: a scratch folder, whole-file access,
// byte-damaging helpers and hand-built files of older format versions.
#pragma once

#include <kvxspooldata/platform/CString.h>
#include <kvxspooldata/platform/Host.h>
#include <kvxspooldata/spooldata/SpoolData.h>

#include <gtest/gtest.h>

#include "support/HostFakes.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kvxtest {

// A fresh folder below the build folder, removed with everything in it.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  std::filesystem::path Path(const std::string& name) const { return path_ / name; }
  CStringW WidePath(const std::string& name) const;
  const std::filesystem::path& Root() const { return path_; }

 private:
  std::filesystem::path path_;
};

using Bytes = std::vector<unsigned char>;

Bytes ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const Bytes& bytes);

// Damage, in the manner of log_test.cc.
void SetByte(const std::filesystem::path& path, std::size_t offset, unsigned char value);
void IncrementByte(const std::filesystem::path& path, std::size_t offset, int delta);
void ShrinkSize(const std::filesystem::path& path, std::size_t bytes);
void SetFixed32(const std::filesystem::path& path, std::size_t offset, std::uint32_t value);
void SetFixed64(const std::filesystem::path& path, std::size_t offset, std::uint64_t value);

std::uint32_t Fixed32At(const Bytes& bytes, std::size_t offset);
std::uint64_t Fixed64At(const Bytes& bytes, std::size_t offset);

// The tests' fake clock (support/HostFakes.h).
using kvx::test::CountingClock;
using kvx::test::ScopedCountingClock;

// Builds a spool file of any version byte by byte, the way the writers of
// those versions laid it out: header, job name, then whatever is appended.
class OldFileBuilder {
 public:
  explicit OldFileBuilder(std::uint32_t version, const std::string& jobName = "");

  std::uint32_t Version() const { return version_; }
  std::size_t SectionHeaderSize() const { return version_ >= 6 ? 40 : 32; }
  std::uint64_t End() const { return bytes_.size(); }

  // A length-prefixed item at the end; returns its offset.
  std::uint64_t AppendItem(const std::string& data);
  std::uint64_t AppendRaw(const std::string& data);
  // A section at the end with its data; next = the end after it.
  std::uint64_t AppendSection(std::uint32_t kind, std::uint32_t counter, std::uint32_t type, const std::string& data,
                              std::uint64_t previous = 0);
  void SetNext(std::uint64_t section, std::uint64_t next);

  void Set32(std::size_t offset, std::uint32_t value);
  void Set64(std::size_t offset, std::uint64_t value);
  // End of data := the end of the bytes so far.
  void Finish(bool complete);
  void Save(const std::filesystem::path& path) const;
  const Bytes& Data() const { return bytes_; }

 private:
  std::uint32_t version_;
  Bytes bytes_;
};

// An object record as the sequence writer lays it out: marker, length, then
// the class name (4-byte length and bytes) and the payload.
std::string ObjectRecord(const std::string& className, const std::string& payload);

// A new container, deleted with the pointer.
inline std::unique_ptr<CSpoolData> NewContainer() { return std::unique_ptr<CSpoolData>(CreateSpoolData()); }

// Writes one raw section of kind with data and ends it with the complete flag.
inline void WriteRawSection(CSpoolData& spool, int kind, const std::string& data, int complete = 0) {
  ASSERT_EQ(spool.BeginSection(kind), 0);
  if (!data.empty()) spool.GetWriteByteStream()->WriteBytes(data.data(), static_cast<unsigned int>(data.size()));
  ASSERT_EQ(spool.EndSection(complete, 0), 0);
}

}  // namespace kvxtest
