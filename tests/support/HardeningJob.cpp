/*
 * Helpers for hardening tests of the spool container. MakeJobPlan turns a seed and a JobShape into
 * a repeatable plan of sections, objects and previews. WriteJob replays that plan through
 * CSpoolData and reports every result to a JobWriteObserver. ReadJob opens the file twice and
 * gathers what the reader returns walking forward and then in reverse. ExpectedSectionRead and
 * CompareSection rebuild what each planned section should read back and describe the first
 * difference. The remaining helpers read or delete a job's files, silence the log for a scope, and
 * make a temporary directory that is removed on destruction.
 */
#include "support/HardeningJob.h"

#include <kvxspooldata/devices/passthrough/StrObHuman.h>
#include <kvxspooldata/devices/control/StrObWait.h>
#include <kvxspooldata/platform/File.h>
#include <kvxspooldata/platform/Host.h>
#include <kvxspooldata/platform/StringException.h>
#include <kvxspooldata/platform/WinTypes.h>
#include <kvxspooldata/services/LogReporter.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

namespace kvx::hardening {

namespace {

// More sections than any planned job has: a reader that returns this many is
// going round in circles.
constexpr std::size_t kSectionLimit = 1000;
// The same bound for objects read back from one sequence section.
constexpr std::size_t kObjectLimit = 1000;

// Inclusive on both ends: Pick(rng, 1, 3) yields 1, 2 or 3. It draws only from rng, so a given
// seed always repeats the same values.
std::uint32_t Pick(std::mt19937& rng, std::uint32_t low, std::uint32_t high) {
  return low + static_cast<std::uint32_t>(rng() % (high - low + 1));
}

std::string RandomBytes(std::mt19937& rng, std::size_t size) {
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(rng() & 0xFF);
  return bytes;
}

std::vector<std::uint8_t> MakeBitmap(std::mt19937& rng) {
  const int width = static_cast<int>(Pick(rng, 1, 40));
  const int height = static_cast<int>(Pick(rng, 1, 30));
  // Rows of a 24-bit bitmap are padded to a multiple of 4 bytes: width 5 needs 15 bytes, which
  // round up to 16.
  const DWORD rowBytes = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
  BITMAPINFOHEADER header{};
  header.biSize = sizeof(BITMAPINFOHEADER);
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  header.biSizeImage = rowBytes * static_cast<DWORD>(height);
  // The buffer is the header directly followed by random pixel bytes, with no colour table, since
  // 24-bit BI_RGB uses none.
  std::vector<std::uint8_t> bitmap(sizeof header + header.biSizeImage);
  std::memcpy(bitmap.data(), &header, sizeof header);
  for (std::size_t i = sizeof header; i < bitmap.size(); ++i) bitmap[i] = static_cast<std::uint8_t>(rng());
  return bitmap;
}

std::string Narrow(const CStringW& text) { return WideToUtf8(text.view()); }

// Part 0 is the main file; part N above 0 appends "#N", the same naming the writer uses.
std::string PartPath(const std::wstring& path, unsigned part) {
  std::string name = WideToUtf8(path);
  if (part > 0) name += "#" + std::to_string(part);
  return name;
}

// Fails only when the file cannot be opened, leaving bytes untouched, so a missing part stays
// empty.
bool ReadFileBytes(const std::string& name, std::string& bytes) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

std::string Describe(const SectionRead& section) {
  std::ostringstream out;
  out << (section.sequence ? "sequence" : "raw") << " kind3or5=" << section.kind3Or5 << " counter=" << section.counter
      << " bytes=" << section.data.size() << " objects=" << section.objects.size();
  if (section.dataFailed) out << " (data failed)";
  if (section.objectsFailed) out << " (objects failed)";
  return out.str();
}

// Reads one section as the output stage does.
SectionRead ReadSection(IReadSectionInfo& info, std::vector<std::string>& exceptions) {
  SectionRead read;
  read.sequence = info.IsSequence() != 0;
  read.kind3Or5 = info.IsKind3Or5() != 0;
  read.counter = info.GetCounter();
  CReadByteStream* stream = nullptr;
  info.GetByteStream(stream);
  // A missing stream marks the data failed, but the object sequence is still read below.
  if (!stream) {
    read.dataFailed = true;
  } else {
    const unsigned int size = stream->GetSize();
    // Every size here is small; a huge one would be a misread header.
    if (size > (64u << 20)) {
      read.dataFailed = true;
      exceptions.push_back("section data size " + std::to_string(size));
    } else {
      read.data.assign(size, '\0');
      try {
        // A zero size skips ReadBytes. After a short read the bytes delivered are kept and the
        // section is flagged; min guards against a count above size.
        const unsigned int delivered = size ? stream->ReadBytes(read.data.data(), size) : 0;
        if (delivered != size) {
          read.data.resize(std::min(delivered, size));
          read.dataFailed = true;
        }
      } catch (const CStringException& error) {
        read.dataFailed = true;
        read.data.clear();
        exceptions.push_back(std::string("ReadBytes: ") + error.what());
      }
    }
  }
  // Objects are read until GetNextObject returns null, throws, or kObjectLimit is reached. Each is
  // kept as record bytes so it compares directly with ExpectedSectionRead.
  if (read.sequence) {
    std::unique_ptr<CReadStrObSequence> sequence(info.CreateSequence());
    while (sequence && read.objects.size() < kObjectLimit) {
      std::unique_ptr<CStrOb> object;
      try {
        object.reset(sequence->GetNextObject());
        if (!object) break;
        read.objects.push_back(ObjectRecordBytes(*object));
      } catch (const CStringException& error) {
        read.objectsFailed = true;
        exceptions.push_back(std::string("GetNextObject: ") + error.what());
        break;
      }
    }
  }
  return read;
}

IterationRead Iterate(CSpoolData& spool, bool reverse, std::vector<std::string>& exceptions) {
  IterationRead result;
  IReadSectionIterator* iterator = reverse ? spool.CreateSectionIteratorReverse(4, 0) : spool.CreateSectionIterator(0, 0);
  if (!iterator) {
    result.error = spool.GetError();
    return result;
  }
  for (;;) {
    int notYetAvailable = 0;
    // A null section ends the walk, and the notYetAvailable flag reported with it is kept in the
    // result.
    IReadSectionInfo* info = iterator->GetNextSection(&notYetAvailable);
    if (!info) {
      result.notYetAvailable = notYetAvailable;
      break;
    }
    // The limit is checked before reading, so at most kSectionLimit sections are stored and
    // overrun says the walk was cut short.
    if (result.sections.size() >= kSectionLimit) {
      result.overrun = true;
      break;
    }
    result.sections.push_back(ReadSection(*info, exceptions));
  }
  // Read after the walk, so the error covers failures during iteration as well as at creation.
  result.error = spool.GetError();
  return result;
}

class SectionWriter {
 public:
  SectionWriter(CSpoolData& spool, JobWriteObserver& observer) : spool_(spool), observer_(observer) {}

  // Returns whether every operation of the section succeeded.
  bool Write(const PlannedSection& section, int complete, int elapsed) {
    bool intact = true;
    if (!section.sequence) {
      intact = Check("BeginSection", spool_.BeginSection(section.kind));
      CWriteByteStream* stream = spool_.GetWriteByteStream();
      if (stream) {
        // WriteBytes is evaluated first so the data is still written after a failed BeginSection,
        // and the && keeps any earlier failure.
        intact = WriteBytes(stream, section.data) && intact;
      } else if (intact) {
        observer_.Problem("no write stream after a successful BeginSection");
        intact = false;
      }
    } else {
      CWriteStrObSequence* writer = nullptr;
      const int begun = spool_.BeginSequenceSection(section.kind, writer);
      intact = Check("BeginSequenceSection", begun);
      // Zero means success. A missing writer after success is reported as a problem; a failed
      // begin without a writer just skips the objects.
      if (begun == 0 && !writer) {
        observer_.Problem("no sequence writer after a successful BeginSequenceSection");
        intact = false;
      }
      if (writer) {
        for (const PlannedObject& planned : section.objects) intact = WriteObject(*writer, planned) && intact;
      }
    }
    intact = Check("EndSection", spool_.EndSection(complete, elapsed)) && intact;
    return intact;
  }

 private:
  // Every result goes to the observer; only 0 counts as success.
  bool Check(const char* operation, int result) {
    observer_.Result(operation, result);
    return result == 0;
  }

  // In pieces of varying size, as a renderer hands its bands over.
  bool WriteBytes(CWriteByteStream* stream, const std::string& data) {
    // The piece sizes cycle through this list: a 10-byte section goes as 1, 7 and then the
    // remaining 2.
    static constexpr std::size_t kPieces[] = {1, 7, 64, 1000, 4096, 333};
    std::size_t offset = 0;
    std::size_t piece = 0;
    try {
      while (offset < data.size()) {
        const std::size_t count = std::min(kPieces[piece++ % std::size(kPieces)], data.size() - offset);
        stream->WriteBytes(data.data() + offset, static_cast<unsigned int>(count));
        offset += count;
      }
    } catch (const CStringException& error) {
      observer_.Threw("WriteBytes", error.what());
      return false;
    }
    return true;
  }

  // Runs BeginObject, then Save into the container's stream, then the payload of a byte-stream
  // object, then EndObject. EndObject returns nothing, so its failure shows only as a change in
  // GetError across the whole object.
  bool WriteObject(CWriteStrObSequence& writer, const PlannedObject& planned) {
    std::unique_ptr<CStrOb> object = MakeObject(planned);
    const int errorBefore = spool_.GetError();
    try {
      if (!writer.BeginObject(object.get())) {
        observer_.Result("BeginObject", spool_.GetError());
        return false;
      }
      CWriteByteStream* stream = spool_.GetWriteByteStream();
      if (!stream) {
        observer_.Problem("no write stream inside a sequence section");
        return false;
      }
      object->Save(stream);
      if (planned.type == PlannedObject::Type::ByteStream && !planned.bytes.empty()) {
        stream->WriteBytes(planned.bytes.data(), static_cast<unsigned int>(planned.bytes.size()));
      }
      writer.EndObject();
    } catch (const CStringException& error) {
      observer_.Threw("object record", error.what());
      return false;
    }
    const int errorAfter = spool_.GetError();
    if (errorAfter != errorBefore) {
      observer_.Result("EndObject", errorAfter);
      return false;
    }
    return true;
  }

  CSpoolData& spool_;
  JobWriteObserver& observer_;
};

}  // namespace

JobPlan MakeJobPlan(std::uint32_t seed, const JobShape& shape) {
  // All randomness comes from this one generator, so the same seed and shape always give the same
  // plan.
  std::mt19937 rng(seed);
  JobPlan plan;
  plan.partSize = shape.partSize;
  plan.reserve = shape.reserve;
  plan.jobName = L"Job " + std::to_wstring(seed) + L" \u00e4\u20ac";
  plan.properties = RandomBytes(rng, Pick(rng, 1, 200));
  plan.properties[0] = '\0';  // kept whole, zero bytes included
  plan.comment = L"Comment \u00fc " + std::to_wstring(seed);
  plan.previewCount = shape.previews;
  static constexpr int kKinds[] = {2, 1, 3, 6, 7, 2, 2, 1};
  for (int i = 0; i < shape.sections; ++i) {
    PlannedSection section;
    // The first section is always kind 2; kinds 2 and 1 come up more often because they repeat in
    // kKinds.
    section.kind = i == 0 ? 2 : kKinds[rng() % std::size(kKinds)];
    // Sections 1, 4, 7 and so on are sequences; all others are raw.
    section.sequence = i % 3 == 1;
    if (!section.sequence) {
      std::size_t size = Pick(rng, 0, static_cast<std::uint32_t>(shape.maxRawSize));
      // Now and then a section larger than a part's room.
      if (shape.partSize > 0 && i % 4 == 3) size = static_cast<std::size_t>(shape.partSize) + size;
      section.data = RandomBytes(rng, size);
    } else {
      const int objects = static_cast<int>(Pick(rng, 1, static_cast<std::uint32_t>(shape.maxObjects)));
      for (int k = 0; k < objects; ++k) {
        PlannedObject object;
        object.type = static_cast<PlannedObject::Type>(rng() % 3);
        object.text = L"Object " + std::to_wstring(k) + L" \u00e9";
        object.number = static_cast<int>(Pick(rng, 0, 6));
        // Byte-stream objects get 0 to 3000 payload bytes. The other types get 84 bytes, of which
        // a Human object copies at most its block's size.
        object.bytes = RandomBytes(rng, object.type == PlannedObject::Type::ByteStream ? Pick(rng, 0, 3000) : 84);
        section.objects.push_back(std::move(object));
      }
    }
    // A preview right after a section that runs past its part is where the
    // main file's item bytes and that section's bytes could meet.
    const bool overruns = shape.partSize > 0 && section.data.size() > static_cast<std::size_t>(shape.partSize);
    plan.sections.push_back(std::move(section));
    plan.steps.push_back({JobStep::Type::Section, plan.sections.size() - 1});
    // Previews arrive between sections, whenever a page's preview is ready.
    if (static_cast<int>(plan.previews.size()) < shape.previews && (overruns || rng() % 3 == 0)) {
      PlannedPreview preview;
      preview.page = static_cast<int>(plan.previews.size());
      preview.bitmap = MakeBitmap(rng);
      plan.previews.push_back(std::move(preview));
      plan.steps.push_back({JobStep::Type::Preview, plan.previews.size() - 1});
    }
  }
  return plan;
}

// The byte-stream object is returned empty. WriteObject writes its payload separately, and
// ExpectedSectionData appends the payload to its record.
std::unique_ptr<CStrOb> MakeObject(const PlannedObject& planned) {
  switch (planned.type) {
    case PlannedObject::Type::Wait: {
      auto wait = std::make_unique<CStrObWait>();
      wait->m_strMessage = CStringW(planned.text.c_str());
      wait->m_nMode = planned.number;
      return wait;
    }
    case PlannedObject::Type::Human: {
      auto human = std::make_unique<CStrObHuman>();
      human->m_strText = CStringW(planned.text.c_str());
      human->m_nSelector = planned.number;
      // Copies at most the block's size, so a shorter bytes string fills only the front of the
      // block.
      std::memcpy(human->m_BlockA.data(), planned.bytes.data(), std::min(planned.bytes.size(), human->m_BlockA.size()));
      return human;
    }
    case PlannedObject::Type::ByteStream:
      return std::make_unique<CStrObByteStream>();
  }
  return nullptr;
}

// For a byte-stream object, the payload read from its stream is appended after the Save bytes,
// matching the records ExpectedSectionRead builds.
std::string ObjectRecordBytes(CStrOb& object) {
  CWriteStringStream saved;
  object.Save(&saved);
  std::string bytes = saved.Data().str();
  if (object.IsKindOf(RUNTIME_CLASS(CStrObByteStream))) {
    CReadByteStream* stream = nullptr;
    object.GetReadByteStream(stream);
    if (stream) {
      std::string payload(stream->GetSize(), '\0');
      const unsigned int delivered =
          payload.empty() ? 0 : stream->ReadBytes(payload.data(), static_cast<unsigned int>(payload.size()));
      payload.resize(std::min<std::size_t>(delivered, payload.size()));
      bytes += payload;
    }
  }
  return bytes;
}

// For a sequence, each record is the 0xFFFFFFFF marker, then its length, then the record; both
// words are in host byte order. A 20-byte record becomes 28 bytes.
std::string ExpectedSectionData(const PlannedSection& section) {
  if (!section.sequence) return section.data;
  std::string data;
  for (const PlannedObject& planned : section.objects) {
    std::unique_ptr<CStrOb> object = MakeObject(planned);
    CWriteStringStream saved;
    object->Save(&saved);
    std::string record = saved.Data().str();
    if (planned.type == PlannedObject::Type::ByteStream) record += planned.bytes;
    const std::uint32_t marker = 0xFFFFFFFFu;
    const auto length = static_cast<std::uint32_t>(record.size());
    data.append(reinterpret_cast<const char*>(&marker), 4);
    data.append(reinterpret_cast<const char*>(&length), 4);
    data += record;
  }
  return data;
}

void WriteJob(CSpoolData& spool, const std::wstring& path, const JobPlan& plan, JobWriteObserver& observer) {
  // The part size must be set before Create; a zero part size skips the call.
  if (plan.partSize > 0) spool.SetPartSize(plan.partSize, plan.reserve);
  // Results are reported but not acted on, so the later steps run even after a failed Create.
  observer.Result("Create", spool.Create(path.c_str(), plan.jobName.c_str()));
  if (!plan.properties.empty()) {
    observer.Result("WriteProperties",
                    spool.WriteProperties(plan.properties.data(), static_cast<unsigned int>(plan.properties.size())));
  }
  if (!plan.comment.empty()) observer.Result("WriteJobComment", spool.WriteJobComment(CStringW(plan.comment.c_str())));
  if (plan.previewCount > 0) {
    try {
      observer.Result("SetJobPagePreviewCount", spool.SetJobPagePreviewCount(plan.previewCount));
    } catch (const CFileException& error) {
      observer.Threw("SetJobPagePreviewCount", error.what());
    }
  }
  SectionWriter writer(spool, observer);
  std::size_t sectionsWritten = 0;
  for (const JobStep& step : plan.steps) {
    if (step.type == JobStep::Type::Section) {
      // last is true only on the final section step, so EndSection gets complete 1 exactly once;
      // elapsed grows by 10 per section.
      const bool last = ++sectionsWritten == plan.sections.size();
      if (writer.Write(plan.sections[step.index], last ? 1 : 0, static_cast<int>(10 * sectionsWritten))) {
        // Reported only when every operation of the section succeeded.
        observer.SectionEnded(step.index);
      }
    } else {
      const PlannedPreview& preview = plan.previews[step.index];
      // The container only reads the bitmap.
      auto* bitmap = reinterpret_cast<BITMAPINFO*>(const_cast<std::uint8_t*>(preview.bitmap.data()));
      try {
        const int result = spool.SetJobPagePreview(preview.page, bitmap);
        observer.Result("SetJobPagePreview", result);
        // Only a zero result counts as a stored preview.
        if (result == 0) observer.PreviewStored(step.index);
      } catch (const CFileException& error) {
        observer.Threw("SetJobPagePreview", error.what());
      }
    }
  }
}

JobRead ReadJob(const std::wstring& path) {
  JobRead read;
  {
    // This instance is destroyed at the end of the block, before the second one opens the file, so
    // the reverse walk starts from a fresh open.
    std::unique_ptr<CSpoolData> spool(CreateSpoolData());
    read.openResult = spool->Open(path.c_str());
    if (read.openResult != 0) {
      // The text must be there for any error.
      if (spool->GetErrorText().IsEmpty()) read.exceptions.push_back("empty error text");
      return read;
    }
    read.hasStartSection = spool->HasStartSection() != 0;
    CStringW name;
    spool->GetJobName(name);
    read.jobName = name.str();
    CReadByteStream* properties = nullptr;
    spool->GetPropertyStream(properties);
    if (properties && properties->GetSize() > 0) {
      read.properties.assign(properties->GetSize(), '\0');
      // The properties are trimmed to the byte count ReadBytes actually delivered.
      read.properties.resize(properties->ReadBytes(read.properties.data(), properties->GetSize()));
    }
    read.comment = spool->GetJobComment().str();
    read.previewCount = spool->GetJobPagePreviewCount();
    // At most 64 pages are read, whatever count the file claims.
    for (int page = 0; page < std::min(read.previewCount, 64); ++page) {
      try {
        int size = 0;
        BITMAPINFO* bitmap = spool->GetJobPagePreview(page, &size);
        if (bitmap && size > 0) read.previews[page].assign(reinterpret_cast<const char*>(bitmap), static_cast<std::size_t>(size));
      } catch (const CFileException& error) {
        read.previewFailed = true;
        read.exceptions.push_back(std::string("GetJobPagePreview: ") + error.what());
      }
    }
    read.forward = Iterate(*spool, false, read.exceptions);
  }
  std::unique_ptr<CSpoolData> spool(CreateSpoolData());
  const int reopened = spool->Open(path.c_str());
  // A failed reopen is recorded as the reverse walk's error, leaving it without sections.
  if (reopened != 0) {
    read.reverse.error = reopened;
    return read;
  }
  read.reverse = Iterate(*spool, true, read.exceptions);
  return read;
}

SectionRead ExpectedSectionRead(const JobPlan& plan, std::size_t index) {
  // Replays the writer's counter rule over sections 0 to index: kind 2 adds one, kinds 4 and 5
  // reset it to 0. Kinds 2, 1, 2 give section 2 the counter 2.
  int counter = 0;
  for (std::size_t i = 0; i <= index; ++i) {
    const int kind = plan.sections[i].kind;
    if (kind == 2) ++counter;
    if (kind == 4 || kind == 5) counter = 0;
  }
  const PlannedSection& section = plan.sections[index];
  SectionRead expected;
  expected.sequence = section.sequence;
  expected.kind3Or5 = section.kind == 3 || section.kind == 5;
  expected.counter = counter;
  expected.data = ExpectedSectionData(section);
  for (const PlannedObject& planned : section.objects) {
    std::unique_ptr<CStrOb> object = MakeObject(planned);
    CWriteStringStream saved;
    object->Save(&saved);
    std::string record = saved.Data().str();
    if (planned.type == PlannedObject::Type::ByteStream) record += planned.bytes;
    expected.objects.push_back(std::move(record));
  }
  return expected;
}

// Returns an empty string on a match; otherwise the first difference, checking the flags and
// counts first, then the data bytes, then each object.
std::string CompareSection(const JobPlan& plan, std::size_t index, const SectionRead& read) {
  if (index >= plan.sections.size()) return "section " + std::to_string(index) + " was never written: " + Describe(read);
  const SectionRead expected = ExpectedSectionRead(plan, index);
  std::ostringstream problem;
  if (read.sequence != expected.sequence || read.kind3Or5 != expected.kind3Or5 || read.counter != expected.counter ||
      read.dataFailed || read.objectsFailed || read.objects.size() != expected.objects.size()) {
    problem << "section " << index << ": read " << Describe(read) << ", written " << Describe(expected);
  } else if (read.data != expected.data) {
    // With both ranges given, mismatch stops at the shorter end, so a truncated read reports the
    // byte where it stops.
    const auto mismatch = std::mismatch(read.data.begin(), read.data.end(), expected.data.begin(), expected.data.end());
    problem << "section " << index << ": data differs at byte " << (mismatch.first - read.data.begin()) << " of "
            << read.data.size() << " (written " << expected.data.size() << ")";
  } else {
    for (std::size_t k = 0; k < expected.objects.size(); ++k) {
      if (read.objects[k] != expected.objects[k]) {
        problem << "section " << index << ": object " << k << " differs";
        break;
      }
    }
  }
  return problem.str();
}

std::vector<std::string> ReadJobFiles(const std::wstring& path) {
  // Part numbers can skip a part that no section began in, so look for the
  // highest one and read every number up to it (a missing one as empty).
  const std::filesystem::path main(WideToUtf8(path));
  const std::string prefix = main.filename().string() + "#";
  unsigned highest = 0;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(main.parent_path(), ignored)) {
    const std::string name = entry.path().filename().string();
    // atoi reads the digits after "#": "job#12" gives 12, and a suffix with no leading digits
    // gives 0.
    if (name.rfind(prefix, 0) == 0) highest = std::max(highest, static_cast<unsigned>(std::atoi(name.c_str() + prefix.size())));
  }
  // files[0] is the main file, and any part number with no file stays an empty string.
  std::vector<std::string> files(highest + 1);
  for (unsigned part = 0; part <= highest; ++part) ReadFileBytes(PartPath(path, part), files[part]);
  return files;
}

// Removes the main file and every name that starts with it plus "#". Errors are ignored, and a
// missing directory returns at once.
void RemoveJobFiles(const std::wstring& path) {
  const std::filesystem::path main(WideToUtf8(path));
  std::error_code ignored;
  if (!std::filesystem::exists(main.parent_path(), ignored)) return;
  const std::string prefix = main.filename().string() + "#";
  for (const auto& entry : std::filesystem::directory_iterator(main.parent_path(), ignored)) {
    const std::string name = entry.path().filename().string();
    if (name == main.filename().string() || name.rfind(prefix, 0) == 0) std::filesystem::remove(entry.path(), ignored);
  }
}

namespace {

class DroppingLogSink : public ILogSink {
 public:
  // Discards every record.
  void Write(const LogRecord&) override {}
};

}  // namespace

// Installs the dropping sink and keeps the one it replaced, which the destructor puts back.
ScopedQuietLog::ScopedQuietLog() : previous_(COvLogReporter::Instance()->SetSink(std::make_shared<DroppingLogSink>())) {}

ScopedQuietLog::~ScopedQuietLog() { COvLogReporter::Instance()->SetSink(previous_); }

ScopedTempDir::ScopedTempDir() {
  std::string folder = Narrow(TempFolder()) + "kvx-hardening-XXXXXX";
  // mkdtemp replaces the trailing XXXXXX in place and creates the directory; failure aborts the
  // process.
  if (!mkdtemp(folder.data())) std::abort();
  path_ = folder;
}

ScopedTempDir::~ScopedTempDir() {
  std::error_code ignored;
  // Removes the directory and everything in it, ignoring errors.
  std::filesystem::remove_all(path_, ignored);
}

// Joins with "/" and converts the result to a wide string.
std::wstring ScopedTempDir::File(const char* name) const { return Utf8ToWide(path_ + "/" + name); }

}  // namespace kvx::hardening
