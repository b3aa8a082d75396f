// Writes the seed corpora of the fuzz targets with the library's own writer:
//   make_seeds OUTPUT_FOLDER
// makes OUTPUT_FOLDER/spool_file_fuzzer/ (spool files: a minimal job, a full
// one with every item, section kind and object type, a job still being
// written, a job over part files, one object of every registered class, and
// hand-built files of the older versions 2 and 5) and
// OUTPUT_FOLDER/record_fuzzer/ (per registered class its default record and
// one with every field set) and OUTPUT_FOLDER/decode_fuzzer/ (per registered
// class its raw printer data, see tests/support/DecodeExercise.h).
#include <kvxspooldata/devices/passthrough/StrObHuman.h>
#include <kvxspooldata/devices/control/StrObWait.h>
#include <kvxspooldata/devices/parameterblock/StrObIqdemy.h>
#include <kvxspooldata/platform/WinTypes.h>
#include <kvxspooldata/spooldata/ByteStream.h>
#include <kvxspooldata/spooldata/Record.h>
#include <kvxspooldata/spooldata/SpoolData.h>
#include <kvxspooldata/spooldata/StrOb.h>
#include <kvxspooldata/spooldata/StreamObjectClasses.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "FuzzEnvironment.h"
#include "support/DecodeExercise.h"
#include "support/RecordExercise.h"

namespace fs = std::filesystem;

namespace {

// Thrown by the helpers below; main reports it and exits with 1.
class SeedError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Any nonzero result is a failure, and the message carries the code.
void Check(int result, const char* what) {
  if (result != 0) throw SeedError(std::string(what) + " failed with " + std::to_string(result));
}

// Rows are padded to whole 4-byte words. For width 4 at 24 bits, (96 + 31) / 32 × 4 = 12 bytes per
// row, so 3 rows need 36. With no colours the buffer is 40 + 36 = 76 bytes. Palette and pixel
// bytes get a repeating i × 7 pattern.
std::vector<uint8_t> Bitmap(int width, int height, int bitCount, int colours) {
  const DWORD rowBytes = ((static_cast<DWORD>(width) * static_cast<DWORD>(bitCount) + 31) / 32) * 4;
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = static_cast<WORD>(bitCount);
  header.biCompression = BI_RGB;
  header.biSizeImage = rowBytes * static_cast<DWORD>(height);
  header.biClrUsed = static_cast<DWORD>(colours);
  std::vector<uint8_t> bytes(sizeof header + 4 * static_cast<size_t>(colours) + header.biSizeImage);
  std::memcpy(bytes.data(), &header, sizeof header);
  for (size_t i = sizeof header; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);
  return bytes;
}

// Begins a section and writes size bytes of a pattern that depends on the kind. The caller must
// end the section. A size of 0 writes nothing.
void RawSection(CSpoolData& spool, int kind, size_t size) {
  Check(spool.BeginSection(kind), "BeginSection");
  std::string data(size, '\0');
  for (size_t i = 0; i < size; ++i) data[i] = static_cast<char>(i * 13 + static_cast<size_t>(kind));
  if (size) spool.GetWriteByteStream()->WriteBytes(data.data(), static_cast<unsigned int>(size));
}

// Any payload goes right after the saved record, inside the same object, before EndObject closes
// it.
void WriteObject(CSpoolData& spool, CWriteStrObSequence& writer, CStrOb& object, const std::string& payload = {}) {
  if (!writer.BeginObject(&object)) throw SeedError("BeginObject failed");
  object.Save(spool.GetWriteByteStream());
  if (!payload.empty()) spool.GetWriteByteStream()->WriteBytes(payload.data(), static_cast<unsigned int>(payload.size()));
  writer.EndObject();
}

// Three objects of different shapes: a wait showing a message, a Human block with selector 3 and
// text, and a byte stream carrying raw bytes. The sequence is left for the caller to end.
void SequenceSection(CSpoolData& spool, int kind) {
  CWriteStrObSequence* writer = nullptr;
  Check(spool.BeginSequenceSection(kind, writer), "BeginSequenceSection");
  CStrObWait wait;
  wait.m_strMessage = L"Load media";
  wait.m_nMode = CStrObWait::kShowMessage;
  WriteObject(spool, *writer, wait);
  CStrObHuman human;
  human.m_nSelector = 3;
  human.m_strText = L"human \u00e4";
  human.m_BlockC.fill(0x5A);
  WriteObject(spool, *writer, human);
  CStrObByteStream bytes;
  // The length 21 is spelled out because the embedded zero byte would otherwise end the string
  // early.
  WriteObject(spool, *writer, bytes, std::string("\x1b@raw printer bytes\x00\x01", 21));
}

// One raw section of 4 bytes, ended with the same first argument (1) that Full gives the last
// section of a complete job.
void Minimal(const fs::path& file) {
  std::unique_ptr<CSpoolData> spool(CreateSpoolData());
  Check(spool->Create(file.wstring().c_str(), nullptr), "Create");
  RawSection(*spool, 2, 4);
  // The writer is destroyed without any further call; the file is left as EndSection made it.
  Check(spool->EndSection(1, 0), "EndSection");
}

// complete false leaves every section's first EndSection argument at 0 and adds a section that is
// never ended. A partSize above 0 spreads the job over part files.
void Full(const fs::path& file, bool complete, std::int64_t partSize = 0, int reserve = 0) {
  std::unique_ptr<CSpoolData> spool(CreateSpoolData());
  if (partSize > 0) spool->SetPartSize(partSize, reserve);
  Check(spool->Create(file.wstring().c_str(), L"Seed job \u00e9"), "Create");
  // The explicit length 11 keeps the zero byte inside the properties.
  Check(spool->WriteProperties(std::string("prop\0erties", 11).data(), 11), "WriteProperties");
  Check(spool->WriteJobComment(L"a comment"), "WriteJobComment");
  Check(spool->SetJobPagePreviewCount(2), "SetJobPagePreviewCount");
  std::vector<uint8_t> colour = Bitmap(4, 3, 24, 0);
  Check(spool->SetJobPagePreview(0, reinterpret_cast<BITMAPINFO*>(colour.data())), "SetJobPagePreview");
  // Every kind that the header's marks and the counter give a meaning.
  static constexpr int kKinds[] = {2, 1, 6, 3, 7, 2, 4, 5, 2};
  int n = 0;
  for (int kind : kKinds) {
    if (n % 2 == 1) {
      SequenceSection(*spool, kind);
    } else {
      RawSection(*spool, kind, static_cast<size_t>(40 + 300 * n));
    }
    const bool last = ++n == static_cast<int>(std::size(kKinds));
    // n has already been counted up, so the second arguments run 250, 500 … 2250. The first is 1
    // only for the last section of a complete job.
    Check(spool->EndSection(complete && last ? 1 : 0, 250 * n), "EndSection");
    // After the third section the second preview is set, a 4-colour 8-bit bitmap, so the job
    // changes while it is being written.
    if (n == 3) {
      std::vector<uint8_t> palette = Bitmap(8, 2, 8, 4);
      Check(spool->SetJobPagePreview(1, reinterpret_cast<BITMAPINFO*>(palette.data())), "SetJobPagePreview");
    }
  }
  // This section is begun and filled but never ended.
  if (!complete) RawSection(*spool, 2, 100);  // a section still open
}

// One default-constructed object of each registered class, all in one sequence section.
void EveryClass(const fs::path& file) {
  std::unique_ptr<CSpoolData> spool(CreateSpoolData());
  Check(spool->Create(file.wstring().c_str(), L"classes"), "Create");
  CWriteStrObSequence* writer = nullptr;
  Check(spool->BeginSequenceSection(2, writer), "BeginSequenceSection");
  for (CRuntimeClass* runtimeClass : kvx::StreamObjectClasses()) {
    std::unique_ptr<CStrOb> object(static_cast<CStrOb*>(runtimeClass->CreateObject()));
    WriteObject(*spool, *writer, *object);
  }
  Check(spool->EndSection(1, 0), "EndSection");
}

// Hand-built files of older versions, which this library no longer writes.
class OldFile {
 public:
  void U32(uint32_t value) { bytes_.append(reinterpret_cast<const char*>(&value), 4); }
  void U64(uint64_t value) { bytes_.append(reinterpret_cast<const char*>(&value), 8); }
  void Text(const std::string& text) {
    U32(static_cast<uint32_t>(text.size()));
    bytes_ += text;
  }
  void Bytes(const std::string& bytes) { bytes_ += bytes; }
  uint64_t Size() const { return bytes_.size(); }
  void Put64(size_t offset, uint64_t value) { std::memcpy(bytes_.data() + offset, &value, 8); }
  void Put32(size_t offset, uint32_t value) { std::memcpy(bytes_.data() + offset, &value, 4); }
  const std::string& Data() const { return bytes_; }

  // A 32-byte section header; returns its offset.
  uint64_t Section(uint32_t kind, uint32_t counter, uint32_t type, const std::string& data) {
    const uint64_t offset = Size();
    U64(0xEEEEEEEEEEEEEEEEull);
    U64(offset + 32 + data.size());
    U32(static_cast<uint32_t>(data.size()));
    U32(kind);
    U32(counter);
    U32(type);
    Bytes(data);
    return offset;
  }

 private:
  std::string bytes_;
};

// The record is the saved wait framed by an all-ones marker and its byte length.
std::string WaitRecord() {
  CStrObWait wait;
  wait.m_strMessage = L"old";
  CWriteStringStream saved;
  wait.Save(&saved);
  std::string record;
  const uint32_t marker = 0xFFFFFFFFu;
  const auto length = static_cast<uint32_t>(saved.Data().GetLength());
  record.append(reinterpret_cast<const char*>(&marker), 4);
  record.append(reinterpret_cast<const char*>(&length), 4);
  record += saved.Data().str();
  return record;
}

// Builds a 144-byte zeroed header and places values at fixed offsets. Text items are written after
// it, each with a length prefix, and their offsets are stored in the header. The title at 144 goes
// in slot 48 and the properties in slot 56. Version 2 stores a preview at 96, and versions 5 and
// up store a comment at 128. Two sections follow, and the file size, first section and last
// section go in slots 64, 72 and 88.
std::string OldVersion(uint32_t version) {
  OldFile file;
  file.Bytes(std::string(144, '\0'));
  file.Put32(0, 0x464C5053u);
  file.Put32(4, version);
  file.Put32(8, 2);
  file.Put32(12, 1);
  file.Put64(32, 0x7FFFFFFFFFFFFFFFull);
  file.Put64(48, 144);
  file.Text("old");
  const uint64_t properties = file.Size();
  file.Text(std::string("props", 5));
  file.Put64(56, properties);
  if (version == 2) {
    const uint64_t preview = file.Size();
    const std::vector<uint8_t> bitmap = Bitmap(2, 2, 24, 0);
    file.Text(std::string(bitmap.begin(), bitmap.end()));
    file.Put64(96, preview);
  }
  if (version >= 5) {
    const uint64_t comment = file.Size();
    file.Text("old comment");
    file.Put64(128, comment);
  }
  const uint64_t first = file.Section(2, 1, 1, std::string(16, 'x'));
  const uint64_t last = file.Section(2, 2, 2, WaitRecord());
  file.Put64(16, 16 + WaitRecord().size());
  file.Put64(64, file.Size());
  file.Put64(72, first);
  file.Put64(88, last);  // version 5 and older: the last section
  return file.Data();
}

// The file is truncated first. A failed open or write leaves the stream bad and throws.
void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw SeedError("cannot write " + file.string());
}

}  // namespace

// Returns 2 for wrong usage, 1 when any seed cannot be written, 0 otherwise. Runs in the fuzz
// environment, so waits cost no time and log lines are dropped.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seeds OUTPUT_FOLDER\n");
    return 2;
  }
  kvx::fuzz::SetUpFuzzEnvironment();
  // The registered classes must be linked before StreamObjectClasses is read, both in EveryClass
  // and below.
  kvx::EnsureStreamObjectClassesLinked();
  const fs::path out(argv[1]);
  const fs::path spoolFiles = out / "spool_file_fuzzer";
  const fs::path records = out / "record_fuzzer";
  const fs::path decoder = out / "decode_fuzzer";
  try {
    fs::create_directories(spoolFiles);
    fs::create_directories(records);
    fs::create_directories(decoder);
    Minimal(spoolFiles / "minimal.kvl");
    Full(spoolFiles / "full.kvl", true);
    Full(spoolFiles / "growing.kvl", false);
    Full(spoolFiles / "parts.kvl", true, 2048, 256);
    EveryClass(spoolFiles / "every-class.kvl");
    WriteBytes(spoolFiles / "version2.kvl", OldVersion(2));
    WriteBytes(spoolFiles / "version5.kvl", OldVersion(5));
    // Part files cannot be part of a single-file input.
    for (const auto& entry : fs::directory_iterator(spoolFiles)) {
      if (entry.path().filename().string().find('#') != std::string::npos) fs::remove(entry.path());
    }

    const auto& classes = kvx::StreamObjectClasses();
    // Only the first 256 classes get record seeds. The index i is passed to RecordInput together
    // with the object.
    for (size_t i = 0; i < classes.size() && i < 256; ++i) {
      const std::string name = classes[i]->m_lpszClassName;
      std::unique_ptr<CStrOb> object(static_cast<CStrOb*>(classes[i]->CreateObject()));
      WriteBytes(records / (name + "-default"), kvx::hardening::RecordInput(i, *object));
      kvx::hardening::FillFields(*object);
      WriteBytes(records / (name + "-filled"), kvx::hardening::RecordInput(i, *object));
      // A filled default object never announces the buffer, so this class gets one extra seed with
      // the flag set and 40 buffer bytes.
      if (classes[i] == RUNTIME_CLASS(CStrObIqdemy)) {
        // The extra buffer follows only a block that announces it.
        CStrObIqdemy iqdemy;
        kvx::SetBlockInt(iqdemy.m_Block, CStrObIqdemy::kBufferFlagOffset, 1);
        iqdemy.m_ExtraBuffer.assign(40, 0x5A);
        WriteBytes(records / (name + "-extra-buffer"), kvx::hardening::RecordInput(i, iqdemy));
      }
    }
    // Stored findings are written as record seeds under their own names.
    for (const kvx::hardening::RecordFinding& finding : kvx::hardening::RecordFindings()) {
      WriteBytes(records / finding.name, finding.input);
    }
    for (const kvx::hardening::NamedInput& seed : kvx::hardening::DecodeSeeds()) {
      WriteBytes(decoder / seed.name, seed.input);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make_seeds: %s\n", error.what());
    return 1;
  }
  return 0;
}
