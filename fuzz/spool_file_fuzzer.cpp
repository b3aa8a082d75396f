// Fuzz target: an arbitrary file opened as a spool file and read the way the
// output stage reads a job: its items, then every section with a forward and
// a reverse iterator in every start and stop mode, every raw section's bytes
// and every object of every sequence (its raw printer data and its fields).
//
// Only the exceptions that the operations are specified to throw are caught;
// anything else, a crash, a sanitizer report, a huge allocation or a loop that
// does not end is a finding.
#include <kvxspooldata/platform/File.h>
#include <kvxspooldata/platform/StringException.h>
#include <kvxspooldata/spooldata/Record.h>
#include <kvxspooldata/spooldata/SpoolData.h>
#include <kvxspooldata/spooldata/StrOb.h>
#include <kvxspooldata/spooldata/StreamObjectClasses.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "FuzzEnvironment.h"

namespace {

// A caller's patience: no job given to this target holds more sections or
// objects than its size in bytes allows, so a reader that returns more is
// going round in circles. The limits only keep such a finding from hanging.
constexpr int kSectionLimit = 4096;
constexpr int kObjectLimit = 4096;
constexpr unsigned int kChunk = 4096;

std::string g_folder;
std::string g_path;
std::wstring g_widePath;

void RemoveInput() {
  ::unlink(g_path.c_str());
  ::rmdir(g_folder.c_str());
}

void WriteInput(const uint8_t* data, size_t size) {
  const int fd = ::open(g_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) std::abort();
  size_t done = 0;
  while (done < size) {
    const ssize_t written = ::write(fd, data + done, size - done);
    if (written <= 0) std::abort();
    done += static_cast<size_t>(written);
  }
  ::close(fd);
}

// Reads a stream to its end in pieces: a stream's size comes from the file
// and is not a promise that the bytes are there.
void Drain(CReadByteStream* stream) {
  if (!stream) return;
  std::vector<uint8_t> buffer(kChunk);
  uint64_t left = stream->GetSize();
  while (left > 0) {
    const unsigned int want = left < kChunk ? static_cast<unsigned int>(left) : kChunk;
    const unsigned int got = stream->ReadBytes(buffer.data(), want);
    if (got > want) std::abort();
    if (got == 0) break;
    left -= got;
  }
}

void UseObject(CStrOb& object) {
  object.NeedsPortCommunication();
  object.NeedsStatusCommunication();
  object.GetStatusMonitorDefaultID();
  CStringW text;
  int value = 0;
  object.NeedsUserMessage(text, value);
  CReadByteStream* raw = nullptr;
  try {
    object.GetReadByteStream(raw);
    Drain(raw);
  } catch (const CStringException&) {
    // A CStrObByteStream reads its bytes from the file.
  }
  kvx::DumpFields(object);
}

void ReadSection(IReadSectionInfo& section) {
  section.IsKind3Or5();
  section.GetCounter();
  CReadByteStream* data = nullptr;
  section.GetByteStream(data);
  try {
    Drain(data);
  } catch (const CStringException&) {
  }
  if (!section.IsSequence()) return;
  std::unique_ptr<CReadStrObSequence> sequence(section.CreateSequence());
  if (!sequence) return;
  for (int i = 0; i < kObjectLimit; ++i) {
    std::unique_ptr<CStrOb> object;
    try {
      object.reset(sequence->GetNextObject());
    } catch (const CStringException&) {
      return;  // a damaged record ends the job
    }
    if (!object) return;
    UseObject(*object);
  }
}

void ReadItems(CSpoolData& spool) {
  CStringW text;
  spool.GetJobName(text);
  spool.GetJobComment();
  CReadByteStream* properties = nullptr;
  spool.GetPropertyStream(properties);
  Drain(properties);
  spool.GetTotalDataSize();
  spool.GetDataRate();
  spool.HasStartSection();
  int size = 0;
  try {
    spool.GetJobPreview(&size);
    const int count = spool.GetJobPagePreviewCount();
    for (int page = -1; page <= count && page < 64; ++page) spool.GetJobPagePreview(page, &size);
  } catch (const CFileException&) {
    // The previews let file errors through.
  }
  spool.GetErrorText();
}

void Iterate(bool reverse, int startMode, int stopMode) {
  std::unique_ptr<CSpoolData> spool(CreateSpoolData());
  if (spool->Open(g_widePath.c_str()) != 0) {
    spool->GetErrorText();
    return;
  }
  if (!reverse && startMode == 0 && stopMode == 0) ReadItems(*spool);
  IReadSectionIterator* iterator =
      reverse ? spool->CreateSectionIteratorReverse(startMode, stopMode) : spool->CreateSectionIterator(startMode, stopMode);
  if (!iterator) return;
  for (int i = 0; i < kSectionLimit; ++i) {
    int notYetAvailable = 0;
    IReadSectionInfo* section = iterator->GetNextSection(&notYetAvailable);
    if (!section) break;
    ReadSection(*section);
  }
  spool->GetError();
  spool->GetErrorText();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kvx::fuzz::SetUpFuzzEnvironment();
  kvx::EnsureStreamObjectClassesLinked();
  const char* folder = std::getenv("TMPDIR");
  std::string templ = std::string(folder && *folder ? folder : "/tmp") + "/kvx-fuzz-XXXXXX";
  if (!mkdtemp(templ.data())) std::abort();
  g_folder = templ;
  g_path = templ + "/input.kvl";
  std::atexit(RemoveInput);
  g_widePath = kvx::Utf8ToWide(g_path);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteInput(data, size);
  CSpoolData::IsSpoolFile(g_widePath.c_str());
  static constexpr int kStopModes[] = {0, 2, 3};
  for (bool reverse : {false, true}) {
    for (int startMode = 0; startMode <= 4; ++startMode) {
      for (int stopMode : kStopModes) Iterate(reverse, startMode, stopMode);
    }
  }
  return 0;
}
