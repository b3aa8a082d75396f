// The bytes of spool files: what the writer produces, byte for byte, and what
// the reader accepts, for every format version.
#include <gtest/gtest.h>

#include <kvxspooldata/devices/control/StrObWait.h>
#include <kvxspooldata/spooldata/SpoolData.h>

#include "spooldata/SpoolFormat.h"
#include "support/SpoolTestSupport.h"

#include <cstring>
#include <memory>
#include <string>

using kvxtest::Bytes;
using kvxtest::Fixed32At;
using kvxtest::Fixed64At;
using kvxtest::OldFileBuilder;
using kvxtest::ScratchFolder;

using kvxtest::NewContainer;

namespace {

// Writes one section of the given kind: BeginSection, the raw bytes, then EndSection with complete
// and elapsed. A failing ASSERT here returns from this helper only, and the calling test goes on.
void WriteRawSection(CSpoolData& spool, int kind, const std::string& data, int complete = 0, int elapsed = 0) {
  ASSERT_EQ(spool.BeginSection(kind), 0);
  CWriteByteStream* stream = spool.GetWriteByteStream();
  ASSERT_NE(stream, nullptr);
  // An empty string writes no bytes, which leaves an empty section.
  if (!data.empty()) stream->WriteBytes(data.data(), static_cast<unsigned int>(data.size()));
  ASSERT_EQ(spool.EndSection(complete, elapsed), 0);
}

// Reads all bytes of a section. It returns "<no stream>" when the info has no stream and cuts the
// result to the count read.
std::string ReadRaw(IReadSectionInfo* info) {
  CReadByteStream* stream = nullptr;
  info->GetByteStream(stream);
  if (!stream) return "<no stream>";
  std::string data(stream->GetSize(), '\0');
  const unsigned int got = stream->ReadBytes(data.data(), stream->GetSize());
  data.resize(got);
  return data;
}

// Each test gets its own scratch folder, with path_ naming job.kvl inside it.
class SpoolFormatTest : public ::testing::Test {
 protected:
  ScratchFolder folder_;
  CStringW path_ = folder_.WidePath("job.kvl");
};

// The 144-byte header, 4 bytes of empty job-name length, a 40-byte section header and 4 data bytes
// make 192. The whole file is compared with a buffer built field by field.
TEST_F(SpoolFormatTest, MinimalJobIs192BytesExactly) {
  {
    auto spool = NewContainer();
    ASSERT_EQ(spool->Create(path_, nullptr), 0);
    WriteRawSection(*spool, 2, "DATA", 1, 0);
  }
  Bytes expected(192, 0);
  const auto put32 = [&](std::size_t at, std::uint32_t v) { kvx::spool::EncodeFixed32(&expected[at], v); };
  const auto put64 = [&](std::size_t at, std::uint64_t v) { kvx::spool::EncodeFixed64(&expected[at], v); };
  std::memcpy(&expected[0], "SPLF", 4);
  put32(4, 6);
  put32(8, 1);    // kind-2 counter
  put32(12, 1);   // complete
  put64(16, 4);   // total data size
  put64(24, 0);   // data rate
  // Part-size field when SetPartSize is not called; the split tests read 1000 here after
  // SetPartSize(1000, 100).
  put64(32, 0x7FFFFFFFFFFFFFFF);
  put64(48, 144);  // job name
  put64(64, 192);  // end of data
  put64(72, 148);  // start section
  put64(136, 148); // last section
  // 144..147: job name length 0. Section header at 148:
  put64(148, 0xEEEEEEEEEEEEEEEEull);
  put64(156, 192);  // next
  put32(164, 4);    // data size
  put32(168, 2);    // kind
  put32(172, 1);    // counter
  put32(176, 1);    // type raw
  put64(180, 0);    // previous
  std::memcpy(&expected[188], "DATA", 4);
  EXPECT_EQ(kvxtest::ReadFile(folder_.Path("job.kvl")), expected);
}

// Create writes the name at once: length 3 at 144 and its bytes at 148 to 150. The file is then
// 151 bytes, and end of data at 64 is 151 until a section is added.
TEST_F(SpoolFormatTest, ThreeCharacterJobNamePutsTheFirstSectionAt151) {
  auto spool = NewContainer();
  ASSERT_EQ(spool->Create(path_, L"abc"), 0);
  const Bytes bytes = kvxtest::ReadFile(folder_.Path("job.kvl"));
  ASSERT_EQ(bytes.size(), 151u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "SPLF");
  EXPECT_EQ(Fixed32At(bytes, 4), 6u);
  EXPECT_EQ(Fixed64At(bytes, 48), 144u);
  EXPECT_EQ(Fixed64At(bytes, 64), 151u);
  EXPECT_EQ(Fixed32At(bytes, 144), 3u);
  EXPECT_EQ(std::string(bytes.begin() + 148, bytes.end()), "abc");
  WriteRawSection(*spool, 2, std::string(100, 'x'));
  // Destroys the writer so that the bytes read next are its final ones.
  spool.reset();
  const Bytes after = kvxtest::ReadFile(folder_.Path("job.kvl"));
  EXPECT_EQ(Fixed64At(after, 72), 151u);          // the section is at 151
  EXPECT_EQ(Fixed64At(after, 151 + 8), 151u + 140u);  // next = X + 40 + 100
}

TEST_F(SpoolFormatTest, JobNameIsUtf8AndReadsBack) {
  {
    auto spool = NewContainer();
    // U+00E4 takes two bytes in UTF-8, so three characters store length 4.
    ASSERT_EQ(spool->Create(path_, L"J\u00e4b"), 0);
    WriteRawSection(*spool, 2, "x", 1);
  }
  const Bytes bytes = kvxtest::ReadFile(folder_.Path("job.kvl"));
  EXPECT_EQ(Fixed32At(bytes, 144), 4u);  // "J", C3 A4, "b"
  auto reader = NewContainer();
  ASSERT_EQ(reader->Open(path_), 0);
  CStringW name;
  reader->GetJobName(name);
  EXPECT_EQ(name, L"J\u00e4b");
}

// Part splitting with part size 1000 and reserve 100: a section at 700.
struct PartSplitCase {
  // Suffix for the instantiated test's name.
  const char* name;
  // Data bytes of the second section, which starts at 700.
  std::size_t dataSize;
  // The next link expected 8 bytes into the second section's header.
  std::uint64_t expectedNext;
};

// Runs the fixture once for each PartSplitCase.
class PartSplitTest : public SpoolFormatTest, public ::testing::WithParamInterface<PartSplitCase> {};

TEST_P(PartSplitTest, NextSectionStartsWhereTheRuleSays) {
  const PartSplitCase& c = GetParam();
  auto spool = NewContainer();
  spool->SetPartSize(1000, 100);
  ASSERT_EQ(spool->Create(path_, nullptr), 0);
  // 148 + 40 + 512 = 700.
  WriteRawSection(*spool, 2, std::string(512, 'a'));
  // The second section sits at 700; its size decides whether the third stays in the main file.
  WriteRawSection(*spool, 1, std::string(c.dataSize, 'b'));
  ASSERT_EQ(spool->BeginSection(1), 0);
  spool->GetWriteByteStream()->WriteBytes("tail", 4);
  // Ending the third section with complete 1 lets the reader finish with later 0.
  ASSERT_EQ(spool->EndSection(1, 0), 0);
  spool.reset();

  const Bytes main = kvxtest::ReadFile(folder_.Path("job.kvl"));
  // Offset 32 holds the part size set before Create.
  EXPECT_EQ(Fixed64At(main, 32), 1000u);
  EXPECT_EQ(Fixed64At(main, 700 + 8), c.expectedNext);
  const std::uint64_t third = c.expectedNext;
  // A link of 1000 or more lands in part file #1, which starts at offset 1000. There the third
  // section's header begins at byte 0, and its previous link at 32 points back to 700 in the main
  // file.
  if (third >= 1000) {
    // The third section is the first thing in part file 1.
    EXPECT_EQ(Fixed32At(main, 40), 1u);
    const Bytes part = kvxtest::ReadFile(folder_.Path("job.kvl#1"));
    ASSERT_GE(part.size(), 44u);
    EXPECT_EQ(Fixed64At(part, 0), 0xEEEEEEEEEEEEEEEEull);
    EXPECT_EQ(Fixed64At(part, 32), 700u);  // previous
    EXPECT_EQ(std::string(part.begin() + 40, part.begin() + 44), "tail");
  } else {
    EXPECT_FALSE(std::filesystem::exists(folder_.Path("job.kvl#1")));
    // In the main file, the previous link at third + 32 still names the second section.
    EXPECT_EQ(Fixed64At(main, third + 32), 700u);
  }

  auto reader = NewContainer();
  ASSERT_EQ(reader->Open(path_), 0);
  IReadSectionIterator* it = reader->CreateSectionIterator(0, 0);
  int later = 0;
  ASSERT_NE(it->GetNextSection(&later), nullptr);
  IReadSectionInfo* second = it->GetNextSection(&later);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(ReadRaw(second), std::string(c.dataSize, 'b'));
  IReadSectionInfo* last = it->GetNextSection(&later);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(ReadRaw(last), "tail");
  EXPECT_EQ(it->GetNextSection(&later), nullptr);
  EXPECT_EQ(later, 0);
  EXPECT_EQ(reader->GetError(), 0);
}

// Fits: 700 + 40 + 50 = 790, and 790 + 140 = 930 stays below 1000, so the third section follows
// directly. CrossesIntoPart1: 700 + 40 + 150 = 890, and 890 + 140 = 1030 reaches 1000, so the
// third section starts at the boundary 1000.
INSTANTIATE_TEST_SUITE_P(Examples, PartSplitTest,
                         ::testing::Values(PartSplitCase{"Fits", 50, 790}, PartSplitCase{"CrossesIntoPart1", 150, 1000}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(SpoolFormatTest, WaitObjectRecordLayout) {
  {
    auto spool = NewContainer();
    ASSERT_EQ(spool->Create(path_, nullptr), 0);
    CWriteStrObSequence* writer = nullptr;
    ASSERT_EQ(spool->BeginSequenceSection(2, writer), 0);
    ASSERT_NE(writer, nullptr);
    CStrObWait wait;
    wait.m_strMessage = L"hi";
    wait.m_nMode = CStrObWait::kShowMessage;
    ASSERT_TRUE(writer->BeginObject(&wait));
    wait.Save(spool->GetWriteByteStream());
    writer->EndObject();
    ASSERT_EQ(spool->EndSection(1, 0), 0);
  }
  const Bytes bytes = kvxtest::ReadFile(folder_.Path("job.kvl"));
  // The only record begins right after the first section header, at 188.
  const std::size_t record = 148 + 40;
  // Fields: version 1 (4), "hi" as length and bytes (6), mode (4).
  const std::uint32_t dataLength = 4 + 6 + 4;
  // Four 0xFF bytes open the record. The record length that follows, 28, counts the class-name
  // length, the 10 name bytes and the 14 field bytes.
  EXPECT_EQ(Fixed32At(bytes, record), 0xFFFFFFFFu);
  EXPECT_EQ(Fixed32At(bytes, record + 4), 4 + 10 + dataLength);
  EXPECT_EQ(Fixed32At(bytes, record + 8), 10u);
  EXPECT_EQ(std::string(bytes.begin() + record + 12, bytes.begin() + record + 22), "CStrObWait");
  EXPECT_EQ(Fixed32At(bytes, record + 22), 1u);
  // The section data is the 8 bytes of tag and length plus 4 + 10 + 14, 36 in all, so the file
  // ends at 224.
  EXPECT_EQ(Fixed32At(bytes, 148 + 16), 8 + 4 + 10 + dataLength);  // section data size
  EXPECT_EQ(bytes.size(), record + 8 + 4 + 10 + dataLength);
}

TEST_F(SpoolFormatTest, PropertyBlockIsWrittenOnce) {
  auto spool = NewContainer();
  ASSERT_EQ(spool->Create(path_, nullptr), 0);
  // The block holds an embedded NUL; passing size 3 keeps all three bytes.
  const char block[] = {'P', '\0', 'Q'};
  ASSERT_EQ(spool->WriteProperties(block, 3), 0);
  WriteRawSection(*spool, 2, "d");
  const Bytes once = kvxtest::ReadFile(folder_.Path("job.kvl"));
  // The properties follow the empty job name: offset 56 points to 148, where their length 3 is
  // stored.
  EXPECT_EQ(Fixed64At(once, 56), 148u);
  EXPECT_EQ(Fixed32At(once, 148), 3u);
  // The second WriteProperties returns 0 but must leave the file byte for byte as the snapshot
  // taken above.
  ASSERT_EQ(spool->WriteProperties(CStringA("other")), 0);
  spool.reset();
  EXPECT_EQ(kvxtest::ReadFile(folder_.Path("job.kvl")), once);

  auto reader = NewContainer();
  ASSERT_EQ(reader->Open(path_), 0);
  CReadByteStream* properties = nullptr;
  reader->GetPropertyStream(properties);
  ASSERT_NE(properties, nullptr);
  // The reader returns the first block, NUL included.
  ASSERT_EQ(properties->GetSize(), 3u);
  char read[3] = {};
  EXPECT_EQ(properties->ReadBytes(read, 3), 3u);
  EXPECT_EQ(std::memcmp(read, block, 3), 0);
}

TEST_F(SpoolFormatTest, CommentAndPropertiesRoundTrip) {
  {
    auto spool = NewContainer();
    ASSERT_EQ(spool->Create(path_, L"job"), 0);
    ASSERT_EQ(spool->WriteJobComment(L"C\u00f6mment"), 0);
    ASSERT_EQ(spool->WriteProperties(CStringA("props")), 0);
    WriteRawSection(*spool, 2, "d", 1);
  }
  auto reader = NewContainer();
  ASSERT_EQ(reader->Open(path_), 0);
  EXPECT_EQ(reader->GetJobComment(), L"C\u00f6mment");
  CReadByteStream* properties = nullptr;
  reader->GetPropertyStream(properties);
  // "props" is 5 bytes, and the comment round-trips with its non-ASCII character.
  EXPECT_EQ(properties->GetSize(), 5u);
}

TEST_F(SpoolFormatTest, BuildSpoolDataFileName) {
  // Index 0 gives #1 and index 2 gives #3; an empty or null extension gives .kvl.
  EXPECT_EQ(BuildSpoolDataFileName(L"/spool/job", 0, L""), L"/spool/job#1.kvl");
  EXPECT_EQ(BuildSpoolDataFileName(L"/spool/job", 0, nullptr), L"/spool/job#1.kvl");
  EXPECT_EQ(BuildSpoolDataFileName(L"/spool/job", 2, L".tmp"), L"/spool/job#3.tmp");
}

// ---- Rejected files --------------------------------------------------------------

TEST_F(SpoolFormatTest, WrongMagicIsInvalidFormat) {
  OldFileBuilder file(6);
  file.AppendSection(2, 1, 1, "x");
  // Overwrites the magic at offset 0 with another value, so Open returns the invalid-format code
  // and its text.
  file.Set32(0, 0x46535053);
  file.Finish(true);
  file.Save(folder_.Path("job.kvl"));
  auto reader = NewContainer();
  EXPECT_EQ(reader->Open(path_), SPOOLDATA_ERR_INVALID_FORMAT);
  EXPECT_EQ(reader->GetErrorText(), CStringW(L"SpoolData: ") + path_ + L" invalid file format");
}

TEST_F(SpoolFormatTest, Version7IsRejected) {
  // Versions 1 to 6 open in these tests; 7 is refused with its own code and text.
  OldFileBuilder file(7);
  file.Finish(true);
  file.Save(folder_.Path("job.kvl"));
  auto reader = NewContainer();
  EXPECT_EQ(reader->Open(path_), SPOOLDATA_ERR_INVALID_VERSION);
  EXPECT_EQ(reader->GetErrorText(), CStringW(L"SpoolData: ") + path_ + L" invalid file version");
}

TEST_F(SpoolFormatTest, ShortFileIsNotEnoughDataAfterAHundredAttempts) {
  // The counting clock takes the place of real sleeps, so the test counts waits and time without
  // waiting.
  kvxtest::ScopedCountingClock clock;
  // 50 bytes are fewer than the 144-byte header.
  kvxtest::WriteFile(folder_.Path("job.kvl"), Bytes(50, 0));
  auto reader = NewContainer();
  EXPECT_EQ(reader->Open(path_), SPOOLDATA_ERR_NOT_ENOUGH_DATA);
  // 100 attempts, 100 ms apart.
  EXPECT_EQ(clock->Sleeps(), 99);
  // 99 sleeps of 100 ms add up to 9900 ms.
  EXPECT_EQ(clock->NowMilliseconds(), 9900u);
  EXPECT_EQ(reader->GetErrorText(), CStringW(L"SpoolData: ") + path_ + L" not enough data");
}

TEST_F(SpoolFormatTest, ZeroPartSizeIsInvalidFormat) {
  OldFileBuilder file(6);
  file.AppendSection(2, 1, 1, "x");
  // A part size of zero at offset 32 makes the file invalid.
  file.Set64(32, 0);
  file.Finish(true);
  file.Save(folder_.Path("job.kvl"));
  auto reader = NewContainer();
  EXPECT_EQ(reader->Open(path_), SPOOLDATA_ERR_INVALID_FORMAT);
}

// ---- Older versions ----------------------------------------------------------------

// Reads every section forward from the start section: kind and data.
std::vector<std::string> ReadForward(CSpoolData& reader, int startMode = 0) {
  std::vector<std::string> sections;
  IReadSectionIterator* it = reader.CreateSectionIterator(startMode, 0);
  int later = 0;
  while (IReadSectionInfo* info = it->GetNextSection(&later)) sections.push_back(ReadRaw(info));
  // Every walk in these tests must end with later 0, because each built file is finished as
  // complete.
  EXPECT_EQ(later, 0);
  return sections;
}

TEST_F(SpoolFormatTest, Version1FileWith32ByteSectionHeaders) {
  // Version 1 has 32-byte section headers. The name "old" fills 148 to 150 after its length, so
  // the properties begin at 151.
  OldFileBuilder file(1, "old");
  file.AppendItem("props");
  file.Set64(56, 148 + 3);
  const std::uint64_t first = file.AppendSection(2, 1, 1, "one");
  file.AppendSection(1, 1, 1, "two");
  file.Set64(72, first);
  // Offset 96 holds the single preview from version 2 on. Version 1 does not use it, so
  // GetJobPreview returns null with size 0.
  file.Set64(96, 12345);  // ignored in version 1
  file.Finish(true);
  file.Save(folder_.Path("job.kvl"));

  auto reader = NewContainer();
  ASSERT_EQ(reader->Open(path_), 0);
  CStringW name;
  reader->GetJobName(name);
  EXPECT_EQ(name, L"old");
  int size = -1;
  EXPECT_EQ(reader->GetJobPreview(&size), nullptr);
  EXPECT_EQ(size, 0);
  EXPECT_EQ(ReadForward(*reader), (std::vector<std::string>{"one", "two"}));
}

TEST_F(SpoolFormatTest, Version2SinglePreview) {
  OldFileBuilder file(2);
  BITMAPINFOHEADER bih{};
  bih.biSize = 40;
  bih.biWidth = 1;
  bih.biHeight = 1;
  bih.biBitCount = 24;
  bih.biSizeImage = 4;
  // The preview is a 40-byte header plus 4 pixel bytes, 44 in all, the size expected below.
  std::string preview(reinterpret_cast<const char*>(&bih), sizeof bih);
  preview += std::string("\x01\x02\x03\x00", 4);
  const std::uint64_t at = file.AppendItem(preview);
  file.Set64(96, at);
  const std::uint64_t first = file.AppendSection(2, 1, 1, "data");
  file.Set64(72, first);
  file.Finish(true);
  file.Save(folder_.Path("job.kvl"));

  auto reader = NewContainer();
  ASSERT_EQ(reader->Open(path_), 0);
  int size = 0;
  BITMAPINFO* bitmap = reader->GetJobPreview(&size);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(size, 44);
  EXPECT_EQ(bitmap->bmiHeader.biSizeImage, 4u);
  // Version 2 has one job preview but no page previews.
  EXPECT_EQ(reader->GetJobPagePreviewCount(), 0);
  EXPECT_EQ(ReadForward(*reader), (std::vector<std::string>{"data"}));
}

TEST_F(SpoolFormatTest, Version5MarkBIsTheLastSectionAndCommentIsRead) {
  OldFileBuilder file(5);
  const std::uint64_t comment = file.AppendItem("note");
  file.Set64(128, comment);
  const std::uint64_t a = file.AppendSection(1, 1, 1, "a");
  const std::uint64_t b = file.AppendSection(2, 1, 1, "b");
  const std::uint64_t c = file.AppendSection(3, 1, 1, "c");
  file.Set64(72, a);  // start section (a kind-4 section in a real file)
  file.Set64(88, c);  // mark B = last section
  file.Finish(true);
  file.Save(folder_.Path("job.kvl"));

  auto reader = NewContainer();
  ASSERT_EQ(reader->Open(path_), 0);
  EXPECT_EQ(reader->GetJobComment(), L"note");
  // Start mode 1 walks to the first kind-2 section from version 5 on.
  EXPECT_EQ(ReadForward(*reader, 1), (std::vector<std::string>{"b", "c"}));
  // The reverse iterator starts at the last section; 32-byte headers have no
  // previous link, so it ends there.
  IReadSectionIterator* reverse = reader->CreateSectionIteratorReverse(4, 0);
  int later = 0;
  IReadSectionInfo* last = reverse->GetNextSection(&later);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(ReadRaw(last), "c");
  EXPECT_EQ(reverse->GetNextSection(&later), nullptr);
  EXPECT_EQ(later, 0);
  (void)b;
}

// The comment arrived with version 5: in an older file the bytes at its
// offset field are not a comment, even when they point at a valid item.
TEST_F(SpoolFormatTest, CommentIsReadFromVersion5OnOnly) {
  struct Case {
    std::uint32_t version;
    const wchar_t* comment;
  };
  // Versions 3 and 4 give an empty comment even though offset 128 points at a valid "note" item.
  const Case cases[] = {{3, L""}, {4, L""}, {5, L"note"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    OldFileBuilder file(c.version);
    file.Set64(128, file.AppendItem("note"));
    const std::uint64_t first = file.AppendSection(2, 1, 1, "data");
    file.Set64(72, first);
    file.Finish(true);
    file.Save(folder_.Path("job.kvl"));
    auto reader = NewContainer();
    ASSERT_EQ(reader->Open(path_), 0);
    EXPECT_EQ(reader->GetJobComment(), c.comment);
    EXPECT_EQ(ReadForward(*reader), (std::vector<std::string>{"data"}));
  }
}

// In version 4, start mode 1 begins at the kind-4 start section itself, so "a" is read before the
// kind-2 "b".
TEST_F(SpoolFormatTest, Version4StartMode1TakesTheStartSection) {
  OldFileBuilder file(4);
  const std::uint64_t a = file.AppendSection(4, 0, 1, "a");
  file.AppendSection(2, 1, 1, "b");
  file.Set64(72, a);
  file.Finish(true);
  file.Save(folder_.Path("job.kvl"));
  auto reader = NewContainer();
  ASSERT_EQ(reader->Open(path_), 0);
  EXPECT_EQ(ReadForward(*reader, 1), (std::vector<std::string>{"a", "b"}));
}

// ---- Header fields from section kinds ---------------------------------------------

TEST_F(SpoolFormatTest, StartSectionAndMarksFollowKindsAndCounter) {
  std::vector<std::uint64_t> offsets;
  {
    auto spool = NewContainer();
    ASSERT_EQ(spool->Create(path_, nullptr), 0);
    // The counter each section gets as written is listed in counters below.
    const int kinds[] = {1, 2, 3, 2, 1, 3, 6, 7, 4, 2};
    for (int kind : kinds) {
      const Bytes before = kvxtest::ReadFile(folder_.Path("job.kvl"));
      // End of data before each write is the offset where that section will begin.
      offsets.push_back(Fixed64At(before, 64));
      WriteRawSection(*spool, kind, "k");
    }
  }
  // Counter: kind 2 adds 1 (1, then 2), kind 4 sets 0; marks need counter 1.
  const Bytes bytes = kvxtest::ReadFile(folder_.Path("job.kvl"));
  // The start field names the kind-4 section at index 8, not the earlier kind 2 at index 1.
  EXPECT_EQ(Fixed64At(bytes, 72), offsets[8]);  // the latest kind 4
  EXPECT_EQ(Fixed64At(bytes, 80), 0u) << "kind 1 with counter 0 and kind 6 with counter 2 set no mark";
  EXPECT_EQ(Fixed64At(bytes, 88), offsets[2]);  // first kind 3 with counter 1
  EXPECT_EQ(Fixed32At(bytes, 8), 1u);           // counter after the last kind 2
  EXPECT_EQ(Fixed64At(bytes, 136), offsets[9]);
  // The counter of each section as written.
  const std::uint32_t counters[] = {0, 1, 1, 2, 2, 2, 2, 2, 0, 1};
  // The counter sits 24 bytes into each section header.
  for (std::size_t i = 0; i < offsets.size(); ++i) EXPECT_EQ(Fixed32At(bytes, offsets[i] + 24), counters[i]) << i;
}

// Mark A is the first kind-1 section or the latest kind-6 section (mark B
// the same with kinds 3 and 7), all with counter 1: a later kind 1 (or 3)
// never moves a mark that is set, also when the job does not end with a
// kind 6 (or 7).
TEST_F(SpoolFormatTest, MarksTakeTheFirstKind1Or3AndTheLatestKind6Or7) {
  struct Case {
    const char* what;
    std::vector<int> kinds;  // after a kind 2, which makes the counter 1
    int markA;               // the section (index into kinds) each mark names
    int markB;
  };
  // In the last case, the kind 3 at index 0 sets mark B and the kind 1 at 1 sets mark A. The kind
  // 6 at 2 moves A and the kind 7 at 5 moves B. The kind 1s at 3 and 4 and the kind 3s at 6 and 7
  // leave both marks where they are.
  const Case cases[] = {
      {"first kind 1 and 3", {1, 1, 3, 3}, 0, 2},
      {"latest kind 6 and 7", {1, 1, 6, 6, 3, 7, 7}, 3, 6},
      {"kind 1 and 3 after a kind 6 and 7", {6, 1, 7, 3}, 0, 2},
      {"kind 1 and 3 after the first", {3, 1, 6, 1, 1, 7, 3, 3}, 2, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint64_t> offsets;
    // Each case writes its own file, named by its index in cases.
    const std::string file = std::string("marks-") + std::to_string(&c - cases) + ".kvl";
    const CStringW path = folder_.WidePath(file);
    {
      auto spool = NewContainer();
      ASSERT_EQ(spool->Create(path, nullptr), 0);
      // The counter starts at 0 and the kind 2 raises it to 1, so every section in kinds is
      // written with counter 1.
      spool->SetSectionCounter(0);
      WriteRawSection(*spool, 2, "k");
      for (int kind : c.kinds) {
        offsets.push_back(Fixed64At(kvxtest::ReadFile(folder_.Path(file)), 64));
        WriteRawSection(*spool, kind, "k");
      }
    }
    const Bytes bytes = kvxtest::ReadFile(folder_.Path(file));
    EXPECT_EQ(Fixed64At(bytes, 80), offsets.at(static_cast<std::size_t>(c.markA)));
    EXPECT_EQ(Fixed64At(bytes, 88), offsets.at(static_cast<std::size_t>(c.markB)));
  }
}

TEST_F(SpoolFormatTest, DataRateIsTotalPerSecond) {
  auto spool = NewContainer();
  ASSERT_EQ(spool->Create(path_, nullptr), 0);
  WriteRawSection(*spool, 2, std::string(3000, 'r'), 0, 1500);
  const Bytes bytes = kvxtest::ReadFile(folder_.Path("job.kvl"));
  EXPECT_EQ(Fixed64At(bytes, 16), 3000u);
  // 3000 bytes over an elapsed 1500 give 2000 per second, so elapsed counts milliseconds.
  EXPECT_EQ(Fixed64At(bytes, 24), 2000u);
  auto reader = NewContainer();
  ASSERT_EQ(reader->Open(path_), 0);
  EXPECT_EQ(reader->GetTotalDataSize(), 3000u);
  EXPECT_EQ(reader->GetDataRate(), 2000u);
}

TEST_F(SpoolFormatTest, IsSpoolFileNeedsAnEndedKind2Or4Section) {
  {
    auto spool = NewContainer();
    ASSERT_EQ(spool->Create(path_, nullptr), 0);
    WriteRawSection(*spool, 1, "x");
    // Checked while the writer is open, with only an ended kind-1 section present: not yet a spool
    // file.
    EXPECT_FALSE(CSpoolData::IsSpoolFile(path_));
    WriteRawSection(*spool, 2, "y", 1);
  }
  EXPECT_TRUE(CSpoolData::IsSpoolFile(path_));
  // A path with no file returns false.
  EXPECT_FALSE(CSpoolData::IsSpoolFile(folder_.WidePath("missing.kvl")));
}

}  // namespace
