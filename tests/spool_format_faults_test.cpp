// Four places where the original writer and reader of this format lose or misread
// data, each shown with its scenario read back completely and correctly.
// (The two-process versions of the growing-job scenarios are in
// spool_follow_test.cpp.)
#include <gtest/gtest.h>

#include <kvxspooldata/devices/control/StrObWait.h>
#include <kvxspooldata/spooldata/SpoolData.h>
#include <kvxspooldata/spooldata/StrOb.h>

#include "spooldata/SpoolFormat.h"
#include "support/SpoolTestSupport.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using kvxtest::Bytes;
using kvxtest::Fixed64At;
using kvxtest::OldFileBuilder;
using kvxtest::ScratchFolder;

using kvxtest::NewContainer;
using kvxtest::WriteRawSection;

namespace {

// Reads a section's whole data through its byte stream. A missing stream returns a text that no
// expected value equals. The string is cut to the count ReadBytes returns, so a short read shows
// up as a shorter string.
std::string ReadRaw(IReadSectionInfo* info) {
  CReadByteStream* stream = nullptr;
  info->GetByteStream(stream);
  if (!stream) return "<no stream>";
  std::string data(stream->GetSize(), '\0');
  data.resize(stream->ReadBytes(data.data(), stream->GetSize()));
  return data;
}

// Collects sections until GetNextSection returns null. flag keeps the value from that last call,
// which the tests check: 0 once the job is complete, 1 while the reader is still waiting for
// sections.
std::vector<std::string> ReadAll(IReadSectionIterator* it, int* flag) {
  std::vector<std::string> out;
  while (IReadSectionInfo* info = it->GetNextSection(flag)) out.push_back(ReadRaw(info));
  return out;
}

// Builds a 4x1, 24-bit BITMAPINFOHEADER followed by imageSize bytes of fill, so the result is
// sizeof header + imageSize bytes. With fill 0xEE, every pixel byte repeats the byte of the
// section marker.
Bytes Bitmap(std::uint32_t imageSize, unsigned char fill) {
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = 4;
  header.biHeight = 1;
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biSizeImage = imageSize;
  Bytes bytes(sizeof header + imageSize, fill);
  std::memcpy(bytes.data(), &header, sizeof header);
  return bytes;
}

// Each test writes job.kvl into its own scratch folder; path_ is the wide path the containers
// create and open.
class FormatFaultTest : public ::testing::Test {
 protected:
  ScratchFolder folder_;
  CStringW path_ = folder_.WidePath("job.kvl");
};

// ---- 1. An item stored after a section --------------------------------------------

TEST_F(FormatFaultTest, ItemsAfterASectionDoNotBreakTheChain) {
  // With 48 pixel bytes the preview is sizeof(BITMAPINFOHEADER) + 48 bytes, the size checked at
  // the end.
  Bytes preview = Bitmap(48, 0xEE);  // pixel bytes that look like a marker
  {
    auto spool = NewContainer();
    ASSERT_EQ(spool->Create(path_, nullptr), 0);
    ASSERT_EQ(spool->SetJobPagePreviewCount(1), 0);
    WriteRawSection(*spool, 2, "one");
    // The preview is stored between sections one and two, at the offset where the next section
    // would otherwise begin.
    ASSERT_EQ(spool->SetJobPagePreview(0, reinterpret_cast<BITMAPINFO*>(preview.data())), 0);
    WriteRawSection(*spool, 2, "two");
    ASSERT_EQ(spool->WriteProperties(CStringA("props")), 0);
    ASSERT_EQ(spool->WriteJobComment(L"comment"), 0);
    WriteRawSection(*spool, 2, "three", 1);
  }
  // Every next link points at a section header.
  const Bytes file = kvxtest::ReadFile(folder_.Path("job.kvl"));
  // Offset 72 holds the start section. Each hop reads the next link 8 bytes into a section header,
  // and the walk stops once a link reaches the end of the file, where the last section's link
  // points.
  std::uint64_t offset = Fixed64At(file, 72);
  int sections = 0;
  while (offset < file.size()) {
    ASSERT_EQ(Fixed64At(file, offset), 0xEEEEEEEEEEEEEEEEull) << "link to " << offset;
    offset = Fixed64At(file, offset + 8);
    ++sections;
  }
  // Three markers on the chain means the preview, the properties and the comment were skipped by
  // the links rather than linked in as sections.
  EXPECT_EQ(sections, 3);

  auto reader = NewContainer();
  ASSERT_EQ(reader->Open(path_), 0);
  int flag = -1;
  // All three sections come back in order, and flag 0 follows because "three" was ended with
  // complete 1.
  EXPECT_EQ(ReadAll(reader->CreateSectionIterator(0, 0), &flag), (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(reader->GetError(), 0);
  int size = 0;
  // The preview written between sections still reads back at its full size.
  ASSERT_NE(reader->GetJobPagePreview(0, &size), nullptr);
  EXPECT_EQ(size, static_cast<int>(preview.size()));
}

// Writer and reader share one file while the job grows. The preview is written only after the
// reader has stopped at the link where the second section will go.
TEST_F(FormatFaultTest, ReaderWaitingAtTheLinkSkipsAPreviewStoredThere) {
  Bytes preview = Bitmap(64, 0x11);
  auto writer = NewContainer();
  ASSERT_EQ(writer->Create(path_, nullptr), 0);
  ASSERT_EQ(writer->SetJobPagePreviewCount(1), 0);
  WriteRawSection(*writer, 2, "one");

  auto reader = NewContainer();
  ASSERT_EQ(reader->Open(path_), 0);
  IReadSectionIterator* it = reader->CreateSectionIterator(0, 0);
  int flag = -1;
  IReadSectionInfo* info = it->GetNextSection(&flag);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(ReadRaw(info), "one");
  // The reader now holds the link to where the next section will be.
  EXPECT_EQ(it->GetNextSection(&flag), nullptr);
  // Flag 1 means the job is not complete yet, so this iterator may still return sections.
  EXPECT_EQ(flag, 1);

  ASSERT_EQ(writer->SetJobPagePreview(0, reinterpret_cast<BITMAPINFO*>(preview.data())), 0);
  // A preview appearing at the awaited position is not returned as a section; the reader keeps
  // waiting.
  EXPECT_EQ(it->GetNextSection(&flag), nullptr);
  EXPECT_EQ(flag, 1);
  // complete 1 ends the job, so after "two" the iterator returns null with flag 0.
  WriteRawSection(*writer, 2, "two", 1);

  info = it->GetNextSection(&flag);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(ReadRaw(info), "two");
  EXPECT_EQ(it->GetNextSection(&flag), nullptr);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(reader->GetError(), 0);
}

// The only section ends the job with complete 1, and a preview is appended after it. Reading must
// stop after "only" with flag 0 and no error.
TEST_F(FormatFaultTest, PreviewAfterTheLastSectionEndsTheJobCleanly) {
  Bytes preview = Bitmap(16, 0x22);
  {
    auto spool = NewContainer();
    ASSERT_EQ(spool->Create(path_, nullptr), 0);
    ASSERT_EQ(spool->SetJobPagePreviewCount(1), 0);
    WriteRawSection(*spool, 2, "only", 1);
    ASSERT_EQ(spool->SetJobPagePreview(0, reinterpret_cast<BITMAPINFO*>(preview.data())), 0);
  }
  auto reader = NewContainer();
  ASSERT_EQ(reader->Open(path_), 0);
  int flag = -1;
  EXPECT_EQ(ReadAll(reader->CreateSectionIterator(0, 0), &flag), (std::vector<std::string>{"only"}));
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(reader->GetError(), 0);
}

TEST_F(FormatFaultTest, OldFileWhoseLinkLandsOnAPreviewReadsCorrectly) {
  // Laid out as the original writer did: the first section's next link points
  // at the preview, the second section follows the preview.
  OldFileBuilder file(6);
  // A 32-byte page-preview table: its offset goes at 112 and its count 1 at 104. Entry 0 keeps the
  // preview's offset at table+16 and its size at table+24.
  const std::uint64_t table = file.AppendRaw(std::string(32, '\0'));
  file.Set64(112, table);
  file.Set32(104, 1);
  const std::uint64_t first = file.AppendSection(2, 1, 1, "one");
  const Bytes bitmap = Bitmap(8, 0x33);
  const std::uint64_t preview = file.AppendRaw(std::string(bitmap.begin(), bitmap.end()));
  file.Set64(table + 16, preview);
  file.Set32(table + 24, static_cast<std::uint32_t>(bitmap.size()));
  // The last argument makes the second section's previous link name the first section.
  const std::uint64_t second = file.AppendSection(2, 2, 1, "two", first);
  file.Set64(72, first);
  file.Set64(136, second);
  // Confirms the file has the layout under test: the first section's next link points at the
  // preview, not at the second section.
  ASSERT_EQ(Fixed64At(file.Data(), first + 8), preview);
  file.Finish(true);
  file.Save(folder_.Path("job.kvl"));

  auto reader = NewContainer();
  ASSERT_EQ(reader->Open(path_), 0);
  int flag = -1;
  EXPECT_EQ(ReadAll(reader->CreateSectionIterator(0, 0), &flag), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(reader->GetError(), 0);
}

TEST_F(FormatFaultTest, JobsWithoutItemsAfterSectionsAreUnchanged) {
  // Items before the first section only: every link is what the original writer wrote.
  {
    auto spool = NewContainer();
    ASSERT_EQ(spool->Create(path_, L"n"), 0);
    ASSERT_EQ(spool->WriteProperties(CStringA("p")), 0);
    ASSERT_EQ(spool->SetJobPagePreviewCount(1), 0);
    WriteRawSection(*spool, 2, "ab");
    WriteRawSection(*spool, 2, "cde", 1);
  }
  const Bytes file = kvxtest::ReadFile(folder_.Path("job.kvl"));
  // 144 + 4 + 1 (name) + 4 + 1 (properties) + 32 (table) = 186.
  EXPECT_EQ(Fixed64At(file, 72), 186u);
  // Section "ab" at 186 has a 40-byte header and 2 data bytes, so it links to 228. "cde" at 228
  // links to 228 + 43 = 271, which is the file size. Its previous link, 32 bytes into the header,
  // is 186.
  EXPECT_EQ(Fixed64At(file, 186 + 8), 186u + 42u);
  EXPECT_EQ(Fixed64At(file, 228 + 8), 228u + 43u);
  EXPECT_EQ(Fixed64At(file, 228 + 32), 186u);
  EXPECT_EQ(file.size(), 271u);
}

// ---- 2. A section larger than its part's room ----------------------------------------

TEST_F(FormatFaultTest, EveryRecordOfASectionLargerThanItsPartIsRead) {
  // Forty wait records, with a part size of 1000 and a reserve of 100, make the first section
  // larger than a whole part.
  std::vector<std::wstring> messages;
  for (int i = 0; i < 40; ++i) messages.push_back(L"record number " + std::to_wstring(i) + L" with some text");
  {
    auto spool = NewContainer();
    spool->SetPartSize(1000, 100);
    ASSERT_EQ(spool->Create(path_, nullptr), 0);
    CWriteStrObSequence* writer = nullptr;
    ASSERT_EQ(spool->BeginSequenceSection(2, writer), 0);
    for (const std::wstring& message : messages) {
      CStrObWait wait;
      wait.m_strMessage = message.c_str();
      ASSERT_TRUE(writer->BeginObject(&wait));
      // BeginObject opens a record, Save writes the object's fields into the section's stream, and
      // EndObject closes the record.
      wait.Save(spool->GetWriteByteStream());
      writer->EndObject();
    }
    ASSERT_EQ(spool->EndSection(0, 0), 0);
    WriteRawSection(*spool, 1, std::string(1500, 'r'));
    WriteRawSection(*spool, 1, "last", 1);
  }
  const Bytes main = kvxtest::ReadFile(folder_.Path("job.kvl"));
  // The first section starts at 148. Its data ends after the 40-byte header plus the data size
  // stored 16 bytes into that header.
  const std::uint64_t dataEnd = 148 + 40 + kvxtest::Fixed32At(main, 148 + 16);
  ASSERT_GT(dataEnd, 2000u);  // the section runs past parts 0 and 1
  // The first section's next link, which the next assert places below the end of that section's
  // data; the records past the link must still come back, as the loop below checks against
  // messages.
  const std::uint64_t next = Fixed64At(main, 148 + 8);
  ASSERT_LT(next, dataEnd);   // and the next section starts below its end

  auto reader = NewContainer();
  ASSERT_EQ(reader->Open(path_), 0);
  IReadSectionIterator* it = reader->CreateSectionIterator(0, 0);
  int flag = -1;
  IReadSectionInfo* info = it->GetNextSection(&flag);
  ASSERT_NE(info, nullptr);
  // The sequence is freed by unique_ptr, and each object GetNextObject returns is also freed here.
  std::unique_ptr<CReadStrObSequence> sequence(info->CreateSequence());
  std::vector<std::wstring> read;
  while (CStrOb* object = sequence->GetNextObject()) {
    std::unique_ptr<CStrOb> owned(object);
    auto* wait = dynamic_cast<CStrObWait*>(object);
    ASSERT_NE(wait, nullptr);
    read.push_back(wait->m_strMessage.GetString());
  }
  EXPECT_EQ(read, messages);
  info = it->GetNextSection(&flag);
  ASSERT_NE(info, nullptr);
  // The 1500-byte section and the complete "last" section must follow the oversized one intact.
  EXPECT_EQ(ReadRaw(info), std::string(1500, 'r'));
  info = it->GetNextSection(&flag);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(ReadRaw(info), "last");
  EXPECT_EQ(it->GetNextSection(&flag), nullptr);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(reader->GetError(), 0);
}

// ---- 3. A complete job ending on a part boundary -------------------------------------

TEST_F(FormatFaultTest, CompleteJobEndingOnAPartBoundaryEndsCleanly) {
  {
    auto spool = NewContainer();
    spool->SetPartSize(1000, 100);
    ASSERT_EQ(spool->Create(path_, nullptr), 0);
    WriteRawSection(*spool, 2, std::string(750, 'x'), 1);  // t = 938 + 140 >= 1000
  }
  const Bytes main = kvxtest::ReadFile(folder_.Path("job.kvl"));
  // The only section links to the part boundary 1000, yet no file for part 1 exists because
  // nothing was written past it.
  ASSERT_EQ(Fixed64At(main, 148 + 8), 1000u);
  ASSERT_FALSE(std::filesystem::exists(folder_.Path("job.kvl#1")));

  // Both directions must return the single section and end with flag 0 and no error.
  for (bool reverse : {false, true}) {
    auto reader = NewContainer();
    ASSERT_EQ(reader->Open(path_), 0);
    int flag = -1;
    IReadSectionIterator* it = reverse ? reader->CreateSectionIteratorReverse(4, 0) : reader->CreateSectionIterator(0, 0);
    EXPECT_EQ(ReadAll(it, &flag), (std::vector<std::string>{std::string(750, 'x')}));
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(reader->GetError(), 0);
  }
}

// ---- 4. A second EndSection without a begin -----------------------------------------------

TEST_F(FormatFaultTest, ReverseIterationMirrorsForwardAfterASecondEndSection) {
  {
    auto spool = NewContainer();
    ASSERT_EQ(spool->Create(path_, nullptr), 0);
    WriteRawSection(*spool, 2, "s0");
    WriteRawSection(*spool, 2, "s1");
    ASSERT_EQ(spool->EndSection(0, 0), 0);  // appends an empty section
    WriteRawSection(*spool, 2, "s3", 1);
  }
  auto reader = NewContainer();
  ASSERT_EQ(reader->Open(path_), 0);
  int flag = -1;
  // The empty section reads back as "", in its place between s1 and s3.
  std::vector<std::string> forward = ReadAll(reader->CreateSectionIterator(0, 0), &flag);
  EXPECT_EQ(forward, (std::vector<std::string>{"s0", "s1", "", "s3"}));
  std::vector<std::string> reverse = ReadAll(reader->CreateSectionIteratorReverse(4, 0), &flag);
  // Reversing the reverse result must give the forward order, so each previous link, including the
  // empty section's, names the section written before it.
  EXPECT_EQ(std::vector<std::string>(reverse.rbegin(), reverse.rend()), forward);
  EXPECT_EQ(flag, 0);
}

}  // namespace
