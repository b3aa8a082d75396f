// kvxspool info FILE: the header fields, job name, comment, property block,
// previews, completeness and version of a job.
#include "Command.h"
#include "FieldJson.h"
#include "JobFile.h"
#include "LibraryError.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <limits>

namespace kvxspool {

namespace {

// Command-line options for one info run, filled in by the parser: the spool file path, and whether
// to print JSON instead of labelled lines.
struct InfoOptions {
  std::string file;
  bool json = false;
};

// One preview as reported. page is the page number, or 0 for the single preview of a version-2
// job. size is the byte count the container gave. present is true when any bytes were stored, and
// hasHeader when there were enough to read a bitmap header.
struct PreviewInfo {
  int page = 0;
  int size = 0;
  bool present = false;
  bool hasHeader = false;
  // Copied out of the packed bitmap header, whose fields are not aligned.
  int width = 0;
  int height = 0;
  int bitCount = 0;
};

// The size test keeps memcpy from reading past the stored bytes. Example: a null bitmap gives
// present false; a bitmap shorter than the header gives present true with hasHeader false, so only
// its size is shown.
PreviewInfo DescribePreview(int page, BITMAPINFO* bitmap, int size) {
  PreviewInfo preview;
  preview.page = page;
  preview.size = size;
  preview.present = bitmap != nullptr && size > 0;
  if (preview.present && static_cast<std::size_t>(size) >= sizeof(BITMAPINFOHEADER)) {
    BITMAPINFOHEADER header;
    std::memcpy(&header, bitmap, sizeof header);
    preview.hasHeader = true;
    preview.width = header.biWidth;
    preview.height = header.biHeight;
    preview.bitCount = header.biBitCount;
  }
  return preview;
}

std::vector<PreviewInfo> ReadPreviews(JobFile& job, const SpoolFileHeaderFields& header) {
  std::vector<PreviewInfo> previews;
  CSpoolData& container = job.Container();
  try {
    // A version-2 job holds one job preview, listed as page 0 and only when one is returned. Other
    // versions have a per-page table, and a page with no stored bitmap still gets an entry with
    // size 0, so the list length equals the table's count.
    if (header.version == 2) {
      int size = 0;
      BITMAPINFO* bitmap = container.GetJobPreview(&size);
      if (bitmap) previews.push_back(DescribePreview(0, bitmap, size));
    } else {
      int count = container.GetJobPagePreviewCount();
      for (int page = 0; page < count; ++page) {
        int size = 0;
        BITMAPINFO* bitmap = container.GetJobPagePreview(page, &size);
        previews.push_back(DescribePreview(page, bitmap, bitmap ? size : 0));
      }
    }
  } catch (...) {
    // Any exception from the container while reading previews becomes a job failure naming the
    // file and the previews step.
    FailJob(job.Path() + ": previews: " + DescribeCurrentException());
  }
  // Runs after the reads, so the job's error state is checked before the list goes back to
  // RunInfo.
  job.CheckError();
  return previews;
}

std::string YesNo(bool value) { return value ? "yes" : "no"; }

std::string PartSizeText(std::int64_t partSize) {
  // The largest int64 value marks a job kept in one file, and is printed as "9223372036854775807
  // (one file)".
  if (partSize == std::numeric_limits<std::int64_t>::max()) return std::to_string(partSize) + " (one file)";
  return std::to_string(partSize);
}

// Gathers the name, comment, property block size and previews before printing anything, then
// prints either one JSON object or labelled lines. Both output forms end with kExitOk.
int RunInfo(const InfoOptions& options) {
  std::unique_ptr<JobFile> job = JobFile::Open(options.file);
  CSpoolData& container = job->Container();
  SpoolFileHeaderFields header = job->Header();

  CStringW jobName;
  container.GetJobName(jobName);
  std::string name = kvx::WideToUtf8(jobName.view());
  std::string comment = kvx::WideToUtf8(container.GetJobComment().view());
  CReadByteStream* properties = nullptr;
  container.GetPropertyStream(properties);
  // A job that yields no property stream reports a property block of 0 bytes.
  unsigned int propertySize = properties ? properties->GetSize() : 0;
  std::vector<PreviewInfo> previews = ReadPreviews(*job, header);

  if (options.json) {
    Json previewList = Json::array();
    for (const PreviewInfo& preview : previews) {
      // Each JSON entry has page and size. width, height and bit_count appear only when a header
      // was read, and present is not written, so a missing page shows as size 0.
      Json entry = {{"page", preview.page}, {"size", preview.size}};
      if (preview.hasHeader) {
        entry["width"] = preview.width;
        entry["height"] = preview.height;
        entry["bit_count"] = preview.bitCount;
      }
      previewList.push_back(entry);
    }
    // complete and spool_file are booleans derived from nonzero header fields; the offsets object
    // collects the header's position fields.
    Json info = {
        {"file", options.file},
        {"version", header.version},
        {"complete", header.complete != 0},
        {"spool_file", header.startSection != 0},
        {"job_name", name},
        {"comment", comment},
        {"property_block_size", propertySize},
        {"kind2_counter", header.kind2Counter},
        {"total_data_size", header.totalDataSize},
        {"data_rate", header.dataRate},
        {"part_size", header.partSize},
        {"highest_part", header.highestPart},
        {"offsets",
         {{"job_name", header.jobNameOffset},
          {"property_block", header.propertyOffset},
          {"end_of_data", header.endOfData},
          {"start_section", header.startSection},
          {"mark_a", header.markA},
          {"mark_b", header.markB},
          {"single_preview", header.singlePreviewOffset},
          {"preview_table", header.previewTableOffset},
          {"comment", header.commentOffset},
          {"last_section", header.lastSection}}},
        {"previews", previewList},
    };
    std::cout << info.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
    return kExitOk;
  }

  // Labels are left-aligned in 18 columns. Preview lines pass an empty label, so their text lines
  // up under the values above.
  auto line = [](const char* label, const std::string& value) { std::printf("%-18s %s\n", label, value.c_str()); };
  line("file:", options.file);
  line("version:", std::to_string(header.version));
  line("complete:", YesNo(header.complete != 0));
  // A start section of 0 prints "no (no start section yet)"; a nonzero one prints "yes".
  line("spool file:", YesNo(header.startSection != 0) + (header.startSection ? "" : " (no start section yet)"));
  line("job name:", name);
  line("comment:", comment);
  line("property block:", std::to_string(propertySize) + " bytes");
  line("kind-2 counter:", std::to_string(header.kind2Counter));
  line("total data size:", std::to_string(header.totalDataSize) + " bytes");
  line("data rate:", std::to_string(header.dataRate) + " bytes/s");
  line("part size:", PartSizeText(header.partSize));
  line("highest part:", std::to_string(header.highestPart));
  line("end of data:", std::to_string(header.endOfData));
  line("start section:", std::to_string(header.startSection));
  line("mark A:", std::to_string(header.markA));
  line("mark B:", std::to_string(header.markB));
  line("last section:", std::to_string(header.lastSection));
  line("previews:", std::to_string(previews.size()));
  for (const PreviewInfo& preview : previews) {
    std::string text = "page " + std::to_string(preview.page) + ": ";
    // Each preview prints one of three forms: "not stored", a decoded header such as "page 1:
    // 200x280, 24 bits, 9000 bytes", or a size too small for a header.
    if (!preview.present) {
      text += "not stored";
    } else if (preview.hasHeader) {
      text += std::to_string(preview.width) + "x" + std::to_string(preview.height) + ", " +
              std::to_string(preview.bitCount) + " bits, " + std::to_string(preview.size) + " bytes";
    } else {
      text += std::to_string(preview.size) + " bytes (too short for a bitmap header)";
    }
    line("", text);
  }
  return kExitOk;
}

}  // namespace

CommandSetup AddInfoCommand(CLI::App& app) {
  // options is shared so that the fields CLI binds to outlive this function; the run lambda keeps
  // its own reference and reads them after parsing.
  auto options = std::make_shared<InfoOptions>();
  CLI::App* command = app.add_subcommand(
      "info", "Show the header fields, job name, comment, property block, previews, completeness and version");
  command->add_option("FILE", options->file, "The spool file")->required();
  command->add_flag("--json", options->json, "Print one JSON object");
  return {command, [options] { return RunInfo(*options); }};
}

}  // namespace kvxspool
