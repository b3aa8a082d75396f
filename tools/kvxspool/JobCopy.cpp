/*
 * Rebuilds a JobDescription from an open job so that WriteJob can write it again. The job-level
 * items come first: name, comment, property block, part size and page previews. Then each section
 * is walked in order and its data gathered whole. Raw sections keep their bytes. Sequence sections
 * are split into class name and body per record, and the split must match the count from the
 * container's own object walk. A job whose walk does not reach the end, or that has no sections,
 * is refused.
 */
#include "JobCopy.h"

#include "Command.h"

#include <cstddef>
#include <cstdint>
#include <limits>

namespace kvxspool {

namespace {

constexpr std::uint32_t kRecordMarker = 0xFFFFFFFFu;
constexpr std::size_t kRecordHeadSize = 8;  // marker, length

// Reads four bytes at offset at as a little-endian value; every caller first makes sure four bytes
// remain there.
std::uint32_t Fixed32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// Splits a sequence section's data into its records (marker, length, class
// name, body), stopping where the data no longer starts with the marker, as
// the container's reader does. Every length is checked against what is left.
std::vector<ObjectDescription> SplitRecords(const std::vector<std::uint8_t>& data, const std::string& where) {
  std::vector<ObjectDescription> records;
  std::size_t at = 0;
  // at never passes data.size(), because it only grows by a length already checked against what is
  // left, so the subtraction cannot wrap.
  while (data.size() - at >= kRecordHeadSize && Fixed32(data, at) == kRecordMarker) {
    const std::string record = where + ", record " + std::to_string(records.size());
    const std::size_t length = Fixed32(data, at + 4);
    at += kRecordHeadSize;
    // The length covers the name-length field, the name and the body, so it must be at least 4.
    // Example: length 10 with name length 3 gives a 3-byte class name and a 3-byte body, and at
    // then moves 18 bytes past the marker.
    if (length > data.size() - at || length < 4) FailJob(record + ": record length out of bounds");
    const std::size_t nameLength = Fixed32(data, at);
    if (nameLength > length - 4) FailJob(record + ": class name length out of bounds");
    ObjectDescription object;
    object.className.assign(data.begin() + static_cast<std::ptrdiff_t>(at + 4),
                            data.begin() + static_cast<std::ptrdiff_t>(at + 4 + nameLength));
    object.recordBody.assign(data.begin() + static_cast<std::ptrdiff_t>(at + 4 + nameLength),
                             data.begin() + static_cast<std::ptrdiff_t>(at + length));
    records.push_back(std::move(object));
    at += length;
  }
  return records;
}

// The counter to set before a section of kind begins so that it gets the
// counter it had: a kind-2 section counts up by one, kinds 4 and 5 reset it.
int CounterBefore(int kind, int counter) { return kind == 2 ? counter - 1 : counter; }

}  // namespace

JobDescription ReadJobForCopy(JobFile& job) {
  CSpoolData& container = job.Container();
  const SpoolFileHeaderFields header = job.Header();
  JobDescription copy;

  CStringW jobName;
  container.GetJobName(jobName);
  // An empty name stays unset, so the copy is created with no job name rather than an empty one.
  if (!jobName.IsEmpty()) copy.jobName = kvx::WideToUtf8(jobName.view());
  // The comment and the property block are copied only when the header records an offset for them;
  // otherwise they stay unset and are not written.
  if (header.commentOffset != 0) copy.comment = kvx::WideToUtf8(container.GetJobComment().view());
  if (header.propertyOffset != 0) {
    CReadByteStream* stream = nullptr;
    container.GetPropertyStream(stream);
    std::vector<std::uint8_t> properties;
    if (stream) {
      properties.resize(stream->GetSize());
      if (!properties.empty() &&
          stream->ReadBytes(properties.data(), static_cast<unsigned int>(properties.size())) != properties.size()) {
        FailJob(job.Path() + ": the property block cannot be read whole");
      }
    }
    job.CheckError();
    copy.properties = std::move(properties);
  }
  // A part size of zero or less, or the largest int64 value, leaves partSize unset, so the copy is
  // written without SetPartSize.
  if (header.partSize > 0 && header.partSize != std::numeric_limits<std::int64_t>::max()) {
    copy.partSize = header.partSize;
  }
  // Only the page preview table is copied; a page the container returns no bitmap for, or a bitmap
  // of size 0, fails the copy.
  const int previews = container.GetJobPagePreviewCount();
  for (int page = 0; page < previews; ++page) {
    int size = 0;
    BITMAPINFO* bitmap = container.GetJobPagePreview(page, &size);
    if (!bitmap || size <= 0) FailJob(job.Path() + ": preview " + std::to_string(page) + " cannot be read");
    copy.previews.push_back(PreviewBitmap::FromPacked(bitmap, static_cast<std::size_t>(size)));
  }
  copy.complete = header.complete != 0;

  // ended reports whether the walk reached the end of the job, and it is tested only after every
  // section has been gathered.
  const bool ended = job.ForEachSection(IterationOptions{}, [&](IReadSectionInfo& section,
                                                              const SpoolSectionHeaderFields& fields) {
    SectionDescription out;
    out.kind = fields.kind;
    // Every copied section carries a counter, so the writer sets the counter before each section
    // and the numbering does not depend on the writer's own counting.
    out.setCounter = CounterBefore(fields.kind, fields.counter);
    std::vector<std::uint8_t> data;
    // The data arrives in chunks and is appended, so the whole section is in memory before it is
    // split.
    job.ReadSectionData(section, fields, [&](const std::uint8_t* bytes, std::size_t size) {
      data.insert(data.end(), bytes, bytes + size);
    });
    if (!section.IsSequence()) {
      out.data = std::move(data);
    } else {
      out.sequence = true;
      const std::string where = job.Path() + ": section at offset " + std::to_string(fields.offset);
      out.objects = SplitRecords(data, where);
      // The container's reader must see the same records, or the object
      // numbers that callers use would not match.
      std::size_t read = 0;
      // Counts the objects the container's reader yields for the same section; the objects
      // themselves are not used.
      job.ForEachObject(section, fields, [&](CStrOb*, const std::string&) { ++read; });
      if (read != out.objects.size()) {
        FailJob(where + ": " + std::to_string(out.objects.size()) + " records in the data, but the reader finds " +
                std::to_string(read));
      }
    }
    copy.sections.push_back(std::move(out));
  });
  if (!ended) FailJob(job.Path() + ": the job is still being written; only a finished job can be copied");
  if (copy.sections.empty()) FailJob(job.Path() + ": the job has no sections to copy");
  return copy;
}

}  // namespace kvxspool
