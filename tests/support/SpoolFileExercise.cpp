#include "support/SpoolFileExercise.h"

#include <kvxspooldata/platform/File.h>
#include <kvxspooldata/platform/InvalidArgException.h>
#include <kvxspooldata/platform/StringException.h>
#include <kvxspooldata/spooldata/ByteStream.h>
#include <kvxspooldata/spooldata/Record.h>
#include <kvxspooldata/spooldata/SpoolData.h>
#include <kvxspooldata/spooldata/StrOb.h>
#include <kvxspooldata/spooldata/StreamObjectClasses.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace kvx::hardening {

namespace {

// Sections follow each other at rising offsets (falling in reverse), so one
// iteration returns at most one section per byte of the file; a reader that
// returns more is going round in circles. Records advance by at least their
// 8-byte head, so a sequence ends by itself; the limit on objects only keeps
// a fault from hanging the caller.
constexpr int kObjectLimit = 1 << 20;
constexpr unsigned int kChunk = 4096;

// Reads a stream to its end in pieces: its size comes from the file and is
// no promise that the bytes are there.
void Drain(CReadByteStream* stream) {
  if (!stream) return;
  std::vector<std::uint8_t> buffer(kChunk);
  std::uint64_t left = stream->GetSize();
  while (left > 0) {
    const unsigned int want = left < kChunk ? static_cast<unsigned int>(left) : kChunk;
    const unsigned int got = stream->ReadBytes(buffer.data(), want);
    if (got == 0 || got > want) break;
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
  } catch (const CInvalidArgException&) {
    // Settings that index outside a list the record holds.
  }
  DumpFields(object);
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

// One pass of an iterator to its end.
std::string Iterate(CSpoolData& spool, std::uint64_t sectionLimit, bool reverse, int startMode, int stopMode) {
  IReadSectionIterator* iterator =
      reverse ? spool.CreateSectionIteratorReverse(startMode, stopMode) : spool.CreateSectionIterator(startMode, stopMode);
  if (!iterator) return "";
  for (std::uint64_t i = 0;; ++i) {
    int notYetAvailable = 0;
    IReadSectionInfo* section = iterator->GetNextSection(&notYetAvailable);
    if (!section) break;
    if (i >= sectionLimit) {
      return std::string(reverse ? "reverse" : "forward") + " iteration with start mode " + std::to_string(startMode) +
             " and stop mode " + std::to_string(stopMode) + " returns more sections than the file has bytes";
    }
    ReadSection(*section);
  }
  spool.GetErrorText();
  return "";
}

}  // namespace

std::string ExerciseSpoolFile(const std::wstring& path) {
  EnsureStreamObjectClassesLinked();
  std::error_code ignored;
  const std::uintmax_t size = std::filesystem::file_size(WideToUtf8(path), ignored);
  const std::uint64_t sectionLimit = (size == static_cast<std::uintmax_t>(-1) ? 0 : size) + 1;
  CSpoolData::IsSpoolFile(path.c_str());
  // One container per direction and start mode, which then iterates with
  // each stop mode in turn, as a reader that starts over would.
  static constexpr int kStopModes[] = {0, 2, 3};
  for (bool reverse : {false, true}) {
    for (int startMode = 0; startMode <= 4; ++startMode) {
      std::unique_ptr<CSpoolData> spool(CreateSpoolData());
      if (spool->Open(path.c_str()) != 0) {
        spool->GetErrorText();
        return "";  // the same file fails the same way every time
      }
      if (!reverse && startMode == 0) ReadItems(*spool);
      for (int stopMode : kStopModes) {
        std::string problem = Iterate(*spool, sectionLimit, reverse, startMode, stopMode);
        if (!problem.empty()) return problem;
      }
    }
  }
  return "";
}

}  // namespace kvx::hardening
