// Damaged spool files: cut short anywhere, lengths and offsets pointing
// outside, record lengths past their section, failing system calls. Each
// gives a clean error code or a string exception, never a crash or a huge
// allocation.
#include <gtest/gtest.h>

#include <kvxspooldata/devices/control/StrObWait.h>
#include <kvxspooldata/platform/File.h>
#include <kvxspooldata/platform/FileSysCalls.h>
#include <kvxspooldata/platform/StringException.h>
#include <kvxspooldata/spooldata/SpoolData.h>
#include <kvxspooldata/spooldata/StrOb.h>

#include "spooldata/SpoolFormat.h"
#include "support/SpoolTestSupport.h"

#include <cerrno>
#include <sys/uio.h>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using kvxtest::Bytes;
using kvxtest::ScratchFolder;

using kvxtest::NewContainer;

namespace {

// Everything a reader can take out of a job, as text; "error" marks a clean
// failure (an error code or a string exception) and what led to it.
struct ReadOutcome {
  // Text of everything read, in order: job name, then "|" after the comment and after each
  // preview, then each section's data followed by "#", with ";" after each object inside a
  // sequence; failure messages are appended to the end.
  std::string content;
  bool failed = false;
};

// Returns whatever was read before a failure together with the failure text, so two outcomes can
// be compared as plain strings. Only CStringException is caught here; any other exception goes on
// to the caller.
ReadOutcome ReadEverything(const CStringW& path) {
  ReadOutcome outcome;
  auto reader = NewContainer();
  // A failed Open ends the read at once, with content such as "open error 2" and nothing else.
  if (const int error = reader->Open(path)) {
    outcome.failed = true;
    outcome.content = "open error " + std::to_string(error);
    return outcome;
  }
  CStringW name;
  reader->GetJobName(name);
  outcome.content += CStringA(name).GetString();
  outcome.content += "|" + std::string(CStringA(reader->GetJobComment()).GetString()) + "|";
  // A preview the reader cannot give back adds only its "|" separator, so every preview slot still
  // shows in the text.
  for (int page = 0; page < reader->GetJobPagePreviewCount(); ++page) {
    int size = 0;
    BITMAPINFO* bitmap = reader->GetJobPagePreview(page, &size);
    if (bitmap) outcome.content.append(reinterpret_cast<const char*>(bitmap), static_cast<std::size_t>(size));
    outcome.content += "|";
  }
  try {
    IReadSectionIterator* it = reader->CreateSectionIterator(0, 0);
    int flag = 0;
    // The limit of 1000 sections ends the loop even if damaged next links make the section chain
    // loop back on itself.
    for (int guard = 0; guard < 1000; ++guard) {
      IReadSectionInfo* info = it->GetNextSection(&flag);
      if (!info) break;
      if (info->IsSequence()) {
        std::unique_ptr<CReadStrObSequence> sequence(info->CreateSequence());
        // The same limit bounds the objects of one sequence; the loop also ends at the first null
        // object.
        for (int objects = 0; objects < 1000; ++objects) {
          std::unique_ptr<CStrOb> object(sequence->GetNextObject());
          if (!object) break;
          // Wait objects add their message. Any other object adds the bytes of its byte stream, if
          // it has one.
          if (auto* wait = dynamic_cast<CStrObWait*>(object.get())) {
            outcome.content += CStringA(wait->m_strMessage).GetString();
          } else {
            CReadByteStream* stream = nullptr;
            object->GetReadByteStream(stream);
            if (stream) {
              std::string bytes(stream->GetSize(), '\0');
              // The string is cut to the count ReadBytes reports, so a short read leaves no zero
              // padding in the result.
              bytes.resize(stream->ReadBytes(bytes.data(), stream->GetSize()));
              outcome.content += bytes;
            }
          }
          outcome.content += ";";
        }
      } else {
        CReadByteStream* stream = nullptr;
        info->GetByteStream(stream);
        if (stream) {
          std::string bytes(stream->GetSize(), '\0');
          bytes.resize(stream->ReadBytes(bytes.data(), stream->GetSize()));
          outcome.content += bytes;
        }
      }
      outcome.content += "#";
    }
    // flag keeps the value from the last GetNextSection call. A nonzero value means reading
    // stopped at data not yet there, and the marker keeps such a result apart from a complete job.
    if (flag) outcome.content += "<not yet available>";
  } catch (const CStringException& error) {
    outcome.failed = true;
    outcome.content += "exception ";
    outcome.content += CStringA(error.GetMessage()).GetString();
  }
  // Checked after the try block, so an exception and an error code can both show in one outcome.
  if (reader->GetError() != 0) {
    outcome.failed = true;
    outcome.content += "error " + std::to_string(reader->GetError());
  }
  return outcome;
}

class SpoolDamageTest : public ::testing::Test {
 protected:
  // A small job with every kind of content.
  void WriteJob() {
    // Writes name "name", properties, comment "comment", one preview, a raw section holding
    // "rawdata", and a sequence with a wait object and a byte-stream object. Only the final
    // EndSection passes 1 as its first argument.
    auto spool = NewContainer();
    ASSERT_EQ(spool->Create(path_, L"name"), 0);
    ASSERT_EQ(spool->WriteProperties(CStringA("props")), 0);
    ASSERT_EQ(spool->WriteJobComment(L"comment"), 0);
    ASSERT_EQ(spool->SetJobPagePreviewCount(1), 0);
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biBitCount = 24;
    header.biSizeImage = 8;
    // The buffer is filled with 0x5A and then the header is copied over its front, so the 8 bytes
    // after it are the image that biSizeImage counts.
    Bytes bitmap(sizeof header + 8, 0x5A);
    std::memcpy(bitmap.data(), &header, sizeof header);
    ASSERT_EQ(spool->SetJobPagePreview(0, reinterpret_cast<BITMAPINFO*>(bitmap.data())), 0);
    ASSERT_EQ(spool->BeginSection(2), 0);
    spool->GetWriteByteStream()->WriteBytes("rawdata", 7);
    ASSERT_EQ(spool->EndSection(0, 0), 0);
    CWriteStrObSequence* writer = nullptr;
    ASSERT_EQ(spool->BeginSequenceSection(2, writer), 0);
    CStrObWait wait;
    wait.m_strMessage = L"waiting";
    ASSERT_TRUE(writer->BeginObject(&wait));
    wait.Save(spool->GetWriteByteStream());
    writer->EndObject();
    CStrObByteStream blob;
    ASSERT_TRUE(writer->BeginObject(&blob));
    blob.Save(spool->GetWriteByteStream());
    // These bytes follow the object's saved fields inside the same record, and the reader returns
    // them as the object's stream, "blob".
    spool->GetWriteByteStream()->WriteBytes("blob", 4);
    writer->EndObject();
    ASSERT_EQ(spool->EndSection(1, 0), 0);
  }

  ScratchFolder folder_;
  // Members are built in declaration order, so folder_ exists before its path is taken here.
  CStringW path_ = folder_.WidePath("job.kvl");
  // Failed header reads repeat 100 times; the waits take no time.
  kvxtest::ScopedCountingClock clock_;
};

TEST_F(SpoolDamageTest, IntactJobReadsCompletely) {
  WriteJob();
  const ReadOutcome outcome = ReadEverything(path_);
  EXPECT_FALSE(outcome.failed) << outcome.content;
  // Traced from WriteJob: "rawdata" then "#", then "waiting;" and "blob;" from the two objects,
  // then "#" for the sequence section.
  EXPECT_NE(outcome.content.find("rawdata#waiting;blob;#"), std::string::npos) << outcome.content;
}

TEST_F(SpoolDamageTest, EveryTruncationFailsCleanly) {
  WriteJob();
  const Bytes whole = kvxtest::ReadFile(folder_.Path("job.kvl"));
  const std::string intact = ReadEverything(path_).content;
  const auto cut = folder_.Path("cut.kvl");
  // Length 0 tests an empty file; the largest length drops only the last byte.
  for (std::size_t length = 0; length < whole.size(); ++length) {
    kvxtest::WriteFile(cut, Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length)));
    const ReadOutcome outcome = ReadEverything(folder_.WidePath("cut.kvl"));
    EXPECT_TRUE(outcome.failed) << "cut at " << length << ": " << outcome.content;
    // Failing is not enough on its own: a cut file must also never read back as exactly the intact
    // job.
    EXPECT_NE(outcome.content, intact) << "cut at " << length;
  }
}

// Every byte set to 0x00 and to 0xFF in turn: whatever the reader makes of
// it, it ends with a result, an error code or a string exception (ReadEverything
// lets anything else through, such as std::bad_alloc from a huge allocation).
TEST_F(SpoolDamageTest, EveryByteOverwrittenIsHandled) {
  WriteJob();
  const Bytes whole = kvxtest::ReadFile(folder_.Path("job.kvl"));
  const auto damaged = folder_.Path("damaged.kvl");
  int failures = 0;
  for (std::size_t at = 0; at < whole.size(); ++at) {
    for (unsigned char value : {0x00, 0xFF}) {
      // Skipped when the byte already holds that value, since the file would then be unchanged.
      if (whole[at] == value) continue;
      Bytes bytes = whole;
      bytes[at] = value;
      kvxtest::WriteFile(damaged, bytes);
      EXPECT_NO_THROW(failures += ReadEverything(folder_.WidePath("damaged.kvl")).failed ? 1 : 0) << at;
    }
  }
  // At least one change must be noticed; a reader that ignored the file's contents would pass
  // every other check here.
  EXPECT_GT(failures, 0);
}

// One damaging change of the intact job, found from its header.
struct DamageCase {
  const char* name;
  // Gets the path of the file to change in place and the intact bytes. Offsets are looked up in
  // the intact copy, so a case that writes two fields finds its second offset unchanged by the
  // first write.
  std::function<void(const std::filesystem::path&, const Bytes&)> damage;
};

// The 64-bit value at byte 72 is used as an offset, and the value 8 bytes past that offset is used
// as the next one. FirstRecord lies 40 bytes beyond that.
std::uint64_t StartSection(const Bytes& file) { return kvxtest::Fixed64At(file, 72); }
std::uint64_t SecondSection(const Bytes& file) { return kvxtest::Fixed64At(file, StartSection(file) + 8); }
std::uint64_t FirstRecord(const Bytes& file) { return SecondSection(file) + 40; }

// Reuses the fixture's folder, clock and WriteJob, with one DamageCase for each instance.
class DamageTableTest : public SpoolDamageTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamageTableTest, FailsCleanly) {
  WriteJob();
  const Bytes file = kvxtest::ReadFile(folder_.Path("job.kvl"));
  GetParam().damage(folder_.Path("job.kvl"), file);
  const ReadOutcome outcome = ReadEverything(path_);
  EXPECT_TRUE(outcome.failed) << outcome.content;
}

using kvxtest::SetFixed32;
using kvxtest::SetFixed64;

// Each case's name becomes its test name, so the names must stay unique and consist only of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamageTableTest,
    ::testing::Values(
        DamageCase{"JobNameLengthHuge", [](auto& p, auto&) { SetFixed32(p, 144, 0xFFFFFFF0); }},
        DamageCase{"JobNameOffsetOutside", [](auto& p, auto&) { SetFixed64(p, 48, 1ull << 40); }},
        DamageCase{"PropertiesOffsetOutside", [](auto& p, auto&) { SetFixed64(p, 56, 0xFFFFFFFFFFFFFFF0ull); }},
        DamageCase{"PropertiesLengthHuge",
                   [](auto& p, auto& f) { SetFixed32(p, kvxtest::Fixed64At(f, 56), 0x7FFFFFFF); }},
        DamageCase{"CommentLengthHuge", [](auto& p, auto& f) { SetFixed32(p, kvxtest::Fixed64At(f, 128), 1u << 31); }},
        DamageCase{"PreviewCountHuge", [](auto& p, auto&) { SetFixed32(p, 104, 0x7FFFFFFF); }},
        DamageCase{"PreviewTableOutside", [](auto& p, auto&) { SetFixed64(p, 112, 1ull << 50); }},
        DamageCase{"PreviewSizeHuge",
                   [](auto& p, auto& f) { SetFixed32(p, kvxtest::Fixed64At(f, 112) + 24, 0x7FFFFFFF); }},
        DamageCase{"PreviewOffsetOutside",
                   [](auto& p, auto& f) { SetFixed64(p, kvxtest::Fixed64At(f, 112) + 16, 1ull << 45); }},
        DamageCase{"StartSectionOutsideTheFile",
                   [](auto& p, auto& f) {
                     // Both values point past the end of the file: byte 72 points 100 bytes past
                     // it and byte 64 points 1000 bytes past it.
                     SetFixed64(p, 72, f.size() + 100);
                     SetFixed64(p, 64, f.size() + 1000);
                   }},
        DamageCase{"SectionDataSizeHuge", [](auto& p, auto& f) { SetFixed32(p, StartSection(f) + 16, 0xFFFFFFFF); }},
        DamageCase{"SequenceDataSizePastTheFile",
                   [](auto& p, auto& f) { SetFixed32(p, SecondSection(f) + 16, 0x10000000); }},
        DamageCase{"NextLinkBackwards", [](auto& p, auto& f) { SetFixed64(p, StartSection(f) + 8, 150); }},
        DamageCase{"NextLinkToItself",
                   [](auto& p, auto& f) { SetFixed64(p, StartSection(f) + 8, StartSection(f)); }},
        DamageCase{"NextLinkIntoData", [](auto& p, auto& f) { SetFixed64(p, StartSection(f) + 8, StartSection(f) + 42); }},
        DamageCase{"SectionMarkerWrong", [](auto& p, auto& f) { kvxtest::IncrementByte(p, SecondSection(f), 1); }},
        DamageCase{"RecordLengthPastTheSection", [](auto& p, auto& f) { SetFixed32(p, FirstRecord(f) + 4, 0xFFFFFFF0); }},
        DamageCase{"ClassNameLengthPastTheRecord", [](auto& p, auto& f) { SetFixed32(p, FirstRecord(f) + 8, 9999); }},
        DamageCase{"StringLengthInsideRecordHuge",
                   [](auto& p, auto& f) { SetFixed32(p, FirstRecord(f) + 8 + 4 + 10 + 4, 0x7FFFFFF0); }},
        DamageCase{"PartSizeZero", [](auto& p, auto&) { SetFixed64(p, 32, 0); }},
        DamageCase{"PartSizeNegative", [](auto& p, auto&) { SetFixed64(p, 32, 0x8000000000000000ull); }},
        DamageCase{"PartSizeTinyPointsIntoMissingParts", [](auto& p, auto&) { SetFixed64(p, 32, 200); }}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(SpoolDamageTest, UnknownClassNameIsSkippedNotFatal) {
  WriteJob();
  const Bytes file = kvxtest::ReadFile(folder_.Path("job.kvl"));
  // "CStrObWait" becomes "CStrObWaiu": no such class.
  kvxtest::IncrementByte(folder_.Path("job.kvl"), FirstRecord(file) + 12 + 9, 1);
  const ReadOutcome outcome = ReadEverything(path_);
  // The reader loop stops at the null object of the unknown record.
  EXPECT_FALSE(outcome.failed) << outcome.content;
  // The renamed record is the sequence's first object, so no wait message is read at all. A clean
  // outcome means an unknown class name is not reported as an error.
  EXPECT_EQ(outcome.content.find("waiting"), std::string::npos);
}

// Failing the Nth write, for every N, while a job is written: each step
// reports the failure as an error code (or the stream throws), and no step
// crashes.
kvx::FileSysCalls FailingWrites(int failAt) {
  // The lambdas capture nothing, so the count lives in a static. Each call resets it, and pwrite
  // and pwritev share it, so the Nth write is counted across both kinds of call.
  static int countdown;
  countdown = failAt;
  kvx::FileSysCalls calls = kvx::RealSysCalls();
  calls.pwrite = [](int fd, const void* data, size_t count, off_t offset) -> ssize_t {
    // With failAt 1 the first write fails. The count then goes negative, so later writes go
    // through to the real call.
    if (--countdown == 0) {
      // The failure looks like a full disk to the code under test.
      errno = ENOSPC;
      return -1;
    }
    return kvx::RealSysCalls().pwrite(fd, data, count, offset);
  };
  calls.pwritev = [](int fd, const struct iovec* blocks, int count, off_t offset) -> ssize_t {
    if (--countdown == 0) {
      errno = ENOSPC;
      return -1;
    }
    return kvx::RealSysCalls().pwritev(fd, blocks, count, offset);
  };
  return calls;
}

TEST_F(SpoolDamageTest, EveryFailingWriteIsReported) {
  for (int failAt = 1; failAt < 40; ++failAt) {
    bool reported = false;
    bool completed = false;
    {
      // spool is declared after failing and so is destroyed first. Its cleanup therefore also runs
      // while writes can fail; the real calls return at the closing brace, before the job is read
      // back.
      kvx::ScopedSysCalls failing(FailingWrites(failAt));
      auto spool = NewContainer();
      try {
        reported |= spool->Create(path_, L"n") != 0;
        reported |= spool->SetJobPagePreviewCount(1) != 0;
        for (int i = 0; i < 4; ++i) {
          reported |= spool->BeginSection(2) != 0;
          // The stream is null when BeginSection has failed. The temporary string lives until the
          // end of the statement, so its data() pointer stays valid for WriteBytes.
          if (CWriteByteStream* stream = spool->GetWriteByteStream()) stream->WriteBytes(std::string(70000, 'x').data(), 70000);
          // Only the fourth section passes 1 as the first argument, the same flag WriteJob passes
          // on its final section.
          reported |= spool->EndSection(i == 3, 0) != 0;
        }
        completed = true;
      } catch (const CStringException&) {
        reported = true;
      } catch (const CFileException&) {
        reported = true;  // the preview operations let file errors through
      }
    }
    if (!reported) {
      // The write that was to fail was never made: the whole job is there.
      EXPECT_TRUE(completed);
      // With every step reporting success, the file on disk must read back with no failure.
      EXPECT_FALSE(ReadEverything(path_).failed) << failAt;
    }
  }
}

}  // namespace
