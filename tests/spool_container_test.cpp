// The container's operations: writing and reading sections and objects,
// iterator modes, states and errors, previews.
#include <gtest/gtest.h>

#include <kvxspooldata/devices/control/StrObWait.h>
#include <kvxspooldata/platform/File.h>
#include <kvxspooldata/platform/StringException.h>
#include <kvxspooldata/services/LogReporter.h>
#include <kvxspooldata/spooldata/SpoolData.h>
#include <kvxspooldata/spooldata/StrOb.h>

#include "spooldata/SpoolFormat.h"
#include "support/SpoolTestSupport.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using kvxtest::Bytes;
using kvxtest::ScratchFolder;

using kvxtest::NewContainer;
using kvxtest::WriteRawSection;

namespace {

// Writes one wait object per message, with m_nMode set to the message length so ReadWaits can
// check each object on the way back. Each object goes through BeginObject, Save into the
// container's write stream, then EndObject. A failed ASSERT here only returns from this helper,
// not from the test.
void WriteWaitSection(CSpoolData& spool, int kind, const std::vector<std::wstring>& messages, int complete = 0) {
  CWriteStrObSequence* writer = nullptr;
  ASSERT_EQ(spool.BeginSequenceSection(kind, writer), 0);
  for (const std::wstring& message : messages) {
    CStrObWait wait;
    wait.m_strMessage = message.c_str();
    wait.m_nMode = static_cast<int>(message.size());
    ASSERT_TRUE(writer->BeginObject(&wait));
    wait.Save(spool.GetWriteByteStream());
    writer->EndObject();
  }
  ASSERT_EQ(spool.EndSection(complete, 0), 0);
}

// Reads a section's bytes into a string, or returns "<no stream>" when no stream is handed out.
// The string is cut to the bytes actually read.
std::string ReadRaw(IReadSectionInfo* info) {
  CReadByteStream* stream = nullptr;
  info->GetByteStream(stream);
  if (!stream) return "<no stream>";
  std::string data(stream->GetSize(), '\0');
  data.resize(stream->ReadBytes(data.data(), stream->GetSize()));
  return data;
}

// Takes ownership of each object the sequence returns, and stops at the first null. Objects of any
// class other than CStrObWait are recorded as "<other>".
std::vector<std::wstring> ReadWaits(IReadSectionInfo* info) {
  std::vector<std::wstring> messages;
  std::unique_ptr<CReadStrObSequence> sequence(info->CreateSequence());
  while (CStrOb* object = sequence->GetNextObject()) {
    std::unique_ptr<CStrOb> owned(object);
    auto* wait = dynamic_cast<CStrObWait*>(object);
    if (!wait) {
      messages.push_back(L"<other>");
      continue;
    }
    EXPECT_EQ(wait->m_nMode, wait->m_strMessage.GetLength());
    messages.push_back(wait->m_strMessage.GetString());
  }
  return messages;
}

// What an iterator returns: raw data, or the messages of a sequence joined.
std::vector<std::string> Collect(IReadSectionIterator* it, int* lastFlag = nullptr) {
  std::vector<std::string> out;
  // Holds the flag from the last GetNextSection call, the one that returned null. The tests expect
  // 1 while a job can still grow and 0 once it is complete.
  int later = 0;
  while (IReadSectionInfo* info = it->GetNextSection(&later)) {
    if (info->IsSequence()) {
      std::string joined = "seq:";
      // Each message is converted to narrow text and followed by ";", so the empty third message
      // of WriteJob adds a bare ";".
      for (const std::wstring& m : ReadWaits(info)) joined += CStringA(CStringW(m.c_str())).GetString() + std::string(";");
      out.push_back(joined);
    } else {
      out.push_back(ReadRaw(info));
    }
  }
  if (lastFlag) *lastFlag = later;
  return out;
}

class SpoolContainerTest : public ::testing::Test {
 protected:
  // A job: kind 4 "setup", kind 2 "p1" (counter 1), kind 1 "a" (mark A),
  // sequence kind 2 (counter 2), kind 3 "end" with counter 2, complete.
  void WriteJob() {
    // Every section but the last is left incomplete; the final 1 marks the job complete.
    auto spool = NewContainer();
    ASSERT_EQ(spool->Create(path_, L"job"), 0);
    WriteRawSection(*spool, 4, "setup");
    WriteRawSection(*spool, 2, "p1");
    WriteRawSection(*spool, 1, "a");
    // The messages cover a non-ASCII character and an empty string.
    WriteWaitSection(*spool, 2, {L"w1", L"w\u00e42", L""});
    WriteRawSection(*spool, 3, "end", 1);
  }

  ScratchFolder folder_;
  CStringW path_ = folder_.WidePath("job.kvl");
};

TEST_F(SpoolContainerTest, ForwardIterationReturnsEverySectionAndObject) {
  WriteJob();
  auto reader = NewContainer();
  ASSERT_EQ(reader->Open(path_), 0);
  int flag = -1;
  EXPECT_EQ(Collect(reader->CreateSectionIterator(0, 0), &flag),
            (std::vector<std::string>{"setup", "p1", "a", "seq:w1;w\xc3\xa4" "2;;", "end"}));
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(reader->GetError(), 0);
}

// Reverse mode 4 starts at the last section and returns every section, ending with the first.
TEST_F(SpoolContainerTest, ReverseIterationFromTheLastSection) {
  WriteJob();
  auto reader = NewContainer();
  ASSERT_EQ(reader->Open(path_), 0);
  int flag = -1;
  EXPECT_EQ(Collect(reader->CreateSectionIteratorReverse(4, 0), &flag),
            (std::vector<std::string>{"end", "seq:w1;w\xc3\xa4" "2;;", "a", "p1", "setup"}));
  EXPECT_EQ(flag, 0);
}

// One iterator case: name becomes the test suffix, and reverse chooses between the forward and the
// reverse iterator. start and stop are the mode arguments passed to that iterator.
struct ModeCase {
  const char* name;
  bool reverse;
  int start;
  int stop;
  std::vector<std::string> expected;
};

class IteratorModeTest : public SpoolContainerTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(IteratorModeTest, ReturnsTheSectionsOfTheMode) {
  // Kind 2 "k2a" (counter 1, start), kind 1 "m" (mark A), kind 3 "n" (mark B),
  // kind 2 "k2b".
  {
    auto spool = NewContainer();
    ASSERT_EQ(spool->Create(path_, nullptr), 0);
    WriteRawSection(*spool, 2, "k2a");
    WriteRawSection(*spool, 1, "m");
    WriteRawSection(*spool, 3, "n");
    WriteRawSection(*spool, 2, "k2b", 1);
  }
  const ModeCase& c = GetParam();
  auto reader = NewContainer();
  ASSERT_EQ(reader->Open(path_), 0);
  IReadSectionIterator* it =
      c.reverse ? reader->CreateSectionIteratorReverse(c.start, c.stop) : reader->CreateSectionIterator(c.start, c.stop);
  int flag = -1;
  EXPECT_EQ(Collect(it, &flag), c.expected);
  EXPECT_EQ(flag, 0);
}

// Forward start modes 0 and 1 both begin at the first kind-2 section. Mode 2 begins at the kind-1
// section and mode 3 at the kind-3 section. A stop mode of 2 or 3 ends just before that section.
// Start 9 and forward start 4 return nothing. In reverse, a stop of 2 leaves out the kind-1
// section itself.
INSTANTIATE_TEST_SUITE_P(
    Modes, IteratorModeTest,
    ::testing::Values(ModeCase{"StartSection", false, 0, 0, {"k2a", "m", "n", "k2b"}},
                      ModeCase{"FirstKind2", false, 1, 0, {"k2a", "m", "n", "k2b"}},
                      ModeCase{"FromMarkA", false, 2, 0, {"m", "n", "k2b"}},
                      ModeCase{"FromMarkB", false, 3, 0, {"n", "k2b"}},
                      ModeCase{"StopBeforeMarkA", false, 0, 2, {"k2a"}},
                      ModeCase{"StopBeforeMarkB", false, 0, 3, {"k2a", "m"}},
                      ModeCase{"UnknownStartMode", false, 9, 0, {}},
                      ModeCase{"Mode4IsReverseOnly", false, 4, 0, {}},
                      ModeCase{"ReverseFromLast", true, 4, 0, {"k2b", "n", "m", "k2a"}},
                      ModeCase{"ReverseFromMarkB", true, 3, 0, {"n", "m", "k2a"}},
                      ModeCase{"ReverseStopAtMarkA", true, 4, 2, {"k2b", "n"}}),
    [](const auto& p) { return std::string(p.param.name); });

// The reader sees sections as the writer ends them, without reopening.
TEST_F(SpoolContainerTest, ReaderFollowsAJobBeingWrittenInTheSameProcess) {
  auto writer = NewContainer();
  ASSERT_EQ(writer->Create(path_, nullptr), 0);
  WriteRawSection(*writer, 2, "first");
  ASSERT_EQ(writer->BeginSection(1), 0);
  writer->GetWriteByteStream()->WriteBytes("sec", 3);

  auto reader = NewContainer();
  ASSERT_EQ(reader->Open(path_), 0);
  IReadSectionIterator* it = reader->CreateSectionIterator(0, 0);
  int flag = -1;
  IReadSectionInfo* info = it->GetNextSection(&flag);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(ReadRaw(info), "first");
  EXPECT_EQ(it->GetNextSection(&flag), nullptr);
  // The open section is not returned yet; flag 1 tells the caller to try again later.
  EXPECT_EQ(flag, 1);

  writer->GetWriteByteStream()->WriteBytes("ond", 3);
  ASSERT_EQ(writer->EndSection(1, 0), 0);
  // The same iterator now picks up the section just ended. The flag drops to 0 because that
  // EndSection marked the job complete.
  info = it->GetNextSection(&flag);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(ReadRaw(info), "second");
  EXPECT_EQ(it->GetNextSection(&flag), nullptr);
  EXPECT_EQ(flag, 0);
}

// Only an ended kind-2 section counts as a start section; the kind-1 section before it does not.
TEST_F(SpoolContainerTest, HasStartSectionOnceAKind2SectionEnded) {
  auto writer = NewContainer();
  ASSERT_EQ(writer->Create(path_, nullptr), 0);
  auto reader = NewContainer();
  ASSERT_EQ(reader->Open(path_), 0);
  EXPECT_FALSE(reader->HasStartSection());
  WriteRawSection(*writer, 1, "x");
  EXPECT_FALSE(reader->HasStartSection());
  WriteRawSection(*writer, 2, "y");
  EXPECT_TRUE(reader->HasStartSection());
}

TEST_F(SpoolContainerTest, ReaderRetriesWhileTheHeaderIsLockedElsewhere) {
  auto writer = NewContainer();
  ASSERT_EQ(writer->Create(path_, nullptr), 0);
  WriteRawSection(*writer, 2, "x");
  auto reader = NewContainer();
  ASSERT_EQ(reader->Open(path_), 0);

  // Another open of the file holds the header as a writer does while it
  // publishes.
  CFile holder(path_, CFile::modeReadWrite | CFile::shareDenyNone);
  holder.LockRange(0, 144);
  kvxtest::ScopedCountingClock clock;
  // With the header locked, the reader retries 99 times and then reports no start section instead
  // of failing.
  EXPECT_FALSE(reader->HasStartSection());
  EXPECT_EQ(clock->Sleeps(), 99);
  int flag = 0;
  EXPECT_EQ(reader->CreateSectionIterator(0, 0)->GetNextSection(&flag), nullptr);
  // A locked header reads as "not there yet": no section, and flag 1 to retry.
  EXPECT_EQ(flag, 1);
  holder.UnlockRange(0, 144);
  // After the unlock the same reader sees the published section.
  EXPECT_TRUE(reader->HasStartSection());
  IReadSectionInfo* info = reader->CreateSectionIterator(0, 0)->GetNextSection(&flag);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(ReadRaw(info), "x");
}

TEST_F(SpoolContainerTest, WriterGivesUpOnAHeaderLockedByAReader) {
  auto writer = NewContainer();
  ASSERT_EQ(writer->Create(path_, nullptr), 0);
  CFile reading(path_, CFile::modeRead | CFile::shareDenyNone);
  reading.LockRange(0, 96);
  kvxtest::ScopedCountingClock clock;
  ASSERT_EQ(writer->BeginSection(2), 0);
  // EndSection gives up after 99 sleeps and returns the lock error.
  EXPECT_EQ(writer->EndSection(1, 0), CFileException::lockViolation);
  EXPECT_EQ(clock->Sleeps(), 99);
  // The 64-bit value at offset 72 is still 0 after the failed EndSection.
  EXPECT_EQ(kvxtest::Fixed64At(kvxtest::ReadFile(folder_.Path("job.kvl")), 72), 0u);  // not published
  reading.UnlockRange(0, 96);
}

TEST_F(SpoolContainerTest, SecondIteratorReplacesTheFirst) {
  WriteJob();
  auto reader = NewContainer();
  ASSERT_EQ(reader->Open(path_), 0);
  IReadSectionIterator* first = reader->CreateSectionIterator(0, 0);
  int flag = 0;
  ASSERT_NE(first->GetNextSection(&flag), nullptr);
  // The first one is deleted here; the new one starts from the beginning.
  IReadSectionIterator* second = reader->CreateSectionIterator(0, 0);
  IReadSectionInfo* info = second->GetNextSection(&flag);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(ReadRaw(info), "setup");
}

// An unknown class makes GetNextObject return null, yet the next call still reads the object after
// it. ReadWaits would stop at that first null.
TEST_F(SpoolContainerTest, UnknownClassYieldsNullAndTheSequenceGoesOn) {
  {
    auto spool = NewContainer();
    ASSERT_EQ(spool->Create(path_, nullptr), 0);
    CWriteStrObSequence* writer = nullptr;
    ASSERT_EQ(spool->BeginSequenceSection(2, writer), 0);
    // A record of a class this library does not know, written by hand.
    const std::string foreign = kvxtest::ObjectRecord("CStrObFromTheFuture", std::string("\x07\x00\x00\x00payload", 11));
    spool->GetWriteByteStream()->WriteBytes(foreign.data(), static_cast<unsigned int>(foreign.size()));
    CStrObWait wait;
    wait.m_strMessage = L"after";
    ASSERT_TRUE(writer->BeginObject(&wait));
    wait.Save(spool->GetWriteByteStream());
    writer->EndObject();
    ASSERT_EQ(spool->EndSection(1, 0), 0);
  }
  auto reader = NewContainer();
  ASSERT_EQ(reader->Open(path_), 0);
  int flag = 0;
  IReadSectionInfo* info = reader->CreateSectionIterator(0, 0)->GetNextSection(&flag);
  ASSERT_NE(info, nullptr);
  std::unique_ptr<CReadStrObSequence> sequence(info->CreateSequence());
  // The record of the unknown class is skipped as a whole, so the following object is read
  // correctly.
  EXPECT_EQ(sequence->GetNextObject(), nullptr);
  std::unique_ptr<CStrOb> next(sequence->GetNextObject());
  auto* wait = dynamic_cast<CStrObWait*>(next.get());
  ASSERT_NE(wait, nullptr);
  EXPECT_EQ(wait->m_strMessage, L"after");
  EXPECT_EQ(sequence->GetNextObject(), nullptr);
}

// Eight zero bytes where a record would start end the sequence. Only the first object is read, the
// second is never reached, and GetError stays 0.
TEST_F(SpoolContainerTest, ZeroMarkerEndsTheSequenceWithoutError) {
  {
    auto spool = NewContainer();
    ASSERT_EQ(spool->Create(path_, nullptr), 0);
    CWriteStrObSequence* writer = nullptr;
    ASSERT_EQ(spool->BeginSequenceSection(2, writer), 0);
    CStrObWait wait;
    ASSERT_TRUE(writer->BeginObject(&wait));
    wait.Save(spool->GetWriteByteStream());
    writer->EndObject();
    const unsigned char zeros[8] = {};
    spool->GetWriteByteStream()->WriteBytes(zeros, 8);
    ASSERT_TRUE(writer->BeginObject(&wait));
    wait.Save(spool->GetWriteByteStream());
    writer->EndObject();
    ASSERT_EQ(spool->EndSection(1, 0), 0);
  }
  auto reader = NewContainer();
  ASSERT_EQ(reader->Open(path_), 0);
  int flag = 0;
  IReadSectionInfo* info = reader->CreateSectionIterator(0, 0)->GetNextSection(&flag);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(ReadWaits(info).size(), 1u);
  EXPECT_EQ(reader->GetError(), 0);
}

// The object's record carries 100 raw bytes after the object itself. The first section is left
// incomplete with 0, and the second section completes the job.
TEST_F(SpoolContainerTest, ByteStreamObjectServesTheRestOfItsRecord) {
  const std::string payload(100, 'z');
  {
    auto spool = NewContainer();
    ASSERT_EQ(spool->Create(path_, nullptr), 0);
    CWriteStrObSequence* writer = nullptr;
    ASSERT_EQ(spool->BeginSequenceSection(2, writer), 0);
    CStrObByteStream object;
    ASSERT_TRUE(writer->BeginObject(&object));
    object.Save(spool->GetWriteByteStream());
    spool->GetWriteByteStream()->WriteBytes(payload.data(), static_cast<unsigned int>(payload.size()));
    writer->EndObject();
    ASSERT_EQ(spool->EndSection(0, 0), 0);
    WriteRawSection(*spool, 1, "other", 1);
  }
  auto reader = NewContainer();
  ASSERT_EQ(reader->Open(path_), 0);
  IReadSectionIterator* it = reader->CreateSectionIterator(0, 0);
  int flag = 0;
  IReadSectionInfo* info = it->GetNextSection(&flag);
  ASSERT_NE(info, nullptr);
  std::unique_ptr<CReadStrObSequence> sequence(info->CreateSequence());
  std::unique_ptr<CStrOb> object(sequence->GetNextObject());
  ASSERT_NE(object, nullptr);
  // Move the container elsewhere; the object's stream still reads its bytes.
  IReadSectionInfo* other = it->GetNextSection(&flag);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(ReadRaw(other), "other");
  // Reading twice gives the full 100 bytes both times, so each GetReadByteStream starts again at
  // the record's data. It also still works after the iterator has moved to the next section.
  for (int round = 0; round < 2; ++round) {
    CReadByteStream* stream = nullptr;
    object->GetReadByteStream(stream);
    ASSERT_NE(stream, nullptr);
    ASSERT_EQ(stream->GetSize(), 100u);
    std::string read(100, '\0');
    EXPECT_EQ(stream->ReadBytes(read.data(), 100), 100u);
    EXPECT_EQ(read, payload);
  }
}

// A record version newer than the class makes GetNextObject throw a CStringException. Its message
// starts with "Unknown Exception in " and names SpoolDataImp. The delete only runs if an object is
// returned after all.
TEST_F(SpoolContainerTest, NewerRecordVersionBecomesUnknownException) {
  {
    auto spool = NewContainer();
    ASSERT_EQ(spool->Create(path_, nullptr), 0);
    CWriteStrObSequence* writer = nullptr;
    ASSERT_EQ(spool->BeginSequenceSection(2, writer), 0);
    // Version 2 of CStrObWait: newer than the class.
    const std::string record = kvxtest::ObjectRecord("CStrObWait", std::string("\x02\x00\x00\x00", 4));
    spool->GetWriteByteStream()->WriteBytes(record.data(), static_cast<unsigned int>(record.size()));
    ASSERT_EQ(spool->EndSection(1, 0), 0);
  }
  auto reader = NewContainer();
  ASSERT_EQ(reader->Open(path_), 0);
  int flag = 0;
  IReadSectionInfo* info = reader->CreateSectionIterator(0, 0)->GetNextSection(&flag);
  ASSERT_NE(info, nullptr);
  std::unique_ptr<CReadStrObSequence> sequence(info->CreateSequence());
  try {
    delete sequence->GetNextObject();
    FAIL() << "no exception";
  } catch (const CStringException& error) {
    EXPECT_EQ(error.GetMessage().Find(L"Unknown Exception in "), 0) << CStringA(error.GetMessage()).GetString();
    EXPECT_NE(error.GetMessage().Find(L"SpoolDataImp"), -1);
  }
}

// ---- States and errors -----------------------------------------------------------------

TEST_F(SpoolContainerTest, OperationsBeforeCreateOrOpenAreRefused) {
  // Before Create or Open, every write call returns SPOOLDATA_ERR_INVALID_STATE and the last such
  // error stays readable through GetError. An iterator is still handed out; it yields nothing,
  // with flag 0.
  auto spool = NewContainer();
  // A non-null marker, never dereferenced, that proves BeginSequenceSection resets the
  // out-parameter to null.
  CWriteStrObSequence* writer = reinterpret_cast<CWriteStrObSequence*>(1);
  EXPECT_EQ(spool->BeginSection(2), SPOOLDATA_ERR_INVALID_STATE);
  EXPECT_EQ(spool->BeginSequenceSection(2, writer), SPOOLDATA_ERR_INVALID_STATE);
  EXPECT_EQ(writer, nullptr);
  EXPECT_EQ(spool->EndSection(1, 0), SPOOLDATA_ERR_INVALID_STATE);
  EXPECT_EQ(spool->WriteProperties("x", 1), SPOOLDATA_ERR_INVALID_STATE);
  EXPECT_EQ(spool->WriteJobComment(L"c"), SPOOLDATA_ERR_INVALID_STATE);
  EXPECT_EQ(spool->SetJobPagePreviewCount(2), SPOOLDATA_ERR_INVALID_STATE);
  EXPECT_EQ(spool->SetJobPagePreview(0, nullptr), SPOOLDATA_ERR_INVALID_STATE);
  EXPECT_EQ(spool->GetWriteByteStream(), nullptr);
  EXPECT_FALSE(spool->HasStartSection());
  EXPECT_EQ(spool->GetDataRate(), 0u);
  int flag = -1;
  EXPECT_EQ(spool->CreateSectionIterator(0, 0)->GetNextSection(&flag), nullptr);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(spool->GetError(), SPOOLDATA_ERR_INVALID_STATE);
  EXPECT_EQ(spool->GetErrorText(), L"SpoolData:  operation not allowed in this state");
}

// A second Create or Open on either side is refused, and the refused Create makes no new file.
TEST_F(SpoolContainerTest, SecondCreateOrOpenIsRefused) {
  auto writer = NewContainer();
  ASSERT_EQ(writer->Create(path_, nullptr), 0);
  EXPECT_EQ(writer->Create(folder_.WidePath("other.kvl"), nullptr), SPOOLDATA_ERR_INVALID_STATE);
  EXPECT_EQ(writer->Open(path_), SPOOLDATA_ERR_INVALID_STATE);
  EXPECT_FALSE(std::filesystem::exists(folder_.Path("other.kvl")));
  WriteRawSection(*writer, 2, "x", 1);

  auto reader = NewContainer();
  ASSERT_EQ(reader->Open(path_), 0);
  EXPECT_EQ(reader->Open(path_), SPOOLDATA_ERR_INVALID_STATE);
  EXPECT_EQ(reader->Create(folder_.WidePath("other.kvl"), nullptr), SPOOLDATA_ERR_INVALID_STATE);
  EXPECT_EQ(reader->BeginSection(2), SPOOLDATA_ERR_INVALID_STATE);
  EXPECT_FALSE(std::filesystem::exists(folder_.Path("other.kvl")));
}

// Ending a section when none is open returns 0 and leaves every byte of the file as Create wrote
// it.
TEST_F(SpoolContainerTest, EndSectionWithoutBeginChangesNothing) {
  auto spool = NewContainer();
  ASSERT_EQ(spool->Create(path_, nullptr), 0);
  const Bytes before = kvxtest::ReadFile(folder_.Path("job.kvl"));
  EXPECT_EQ(spool->EndSection(1, 0), 0);
  spool.reset();
  EXPECT_EQ(kvxtest::ReadFile(folder_.Path("job.kvl")), before);
}

// A missing file gives CFileException::fileNotFound both as the return value and from GetError,
// and a non-zero OS error. The text is "SpoolData: " followed by the standard message for that
// file exception.
TEST_F(SpoolContainerTest, MissingFileIsAFileError) {
  auto reader = NewContainer();
  const int error = reader->Open(folder_.WidePath("missing.kvl"));
  EXPECT_EQ(error, CFileException::fileNotFound);
  EXPECT_EQ(reader->GetError(), error);
  EXPECT_NE(reader->GetOsError(), 0);
  const CFileException expected(error, reader->GetOsError(), folder_.WidePath("missing.kvl"));
  EXPECT_EQ(reader->GetErrorText(), CStringW(L"SpoolData: ") + GetFileExceptionMessageString(&expected));
}

// A 300-character name fails with badPath. Its text starts with a hint about the name length and
// still contains the full path.
TEST_F(SpoolContainerTest, OverlongFileNameGetsItsOwnText) {
  const std::string longName(300, 'n');
  auto writer = NewContainer();
  const int error = writer->Create(folder_.WidePath(longName), nullptr);
  ASSERT_EQ(error, CFileException::badPath);
  const CStringW text = writer->GetErrorText();
  EXPECT_EQ(text.Find(L"SpoolData: Spool file name is too long. Shorten spool folder path or choose shorter job names.\r\n"), 0);
  EXPECT_NE(text.Find(folder_.WidePath(longName)), -1);
}

// Once the container has an error, a section info returned earlier sets the stream pointer to null
// instead of handing out a stream.
TEST_F(SpoolContainerTest, ByteStreamIsNotHandedOutAfterAnError) {
  WriteJob();
  auto reader = NewContainer();
  ASSERT_EQ(reader->Open(path_), 0);
  int flag = 0;
  IReadSectionInfo* info = reader->CreateSectionIterator(0, 0)->GetNextSection(&flag);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(reader->Open(path_), SPOOLDATA_ERR_INVALID_STATE);  // sets the error
  CReadByteStream* stream = reinterpret_cast<CReadByteStream*>(1);
  info->GetByteStream(stream);
  EXPECT_EQ(stream, nullptr);
}

// ---- Previews ----------------------------------------------------------------------------

// A packed bitmap: header, colour table (for up to 8 bits), pixels.
Bytes MakeBitmap(int bitCount, std::uint32_t colours, std::uint32_t imageSize) {
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = 2;
  header.biHeight = 2;
  header.biPlanes = 1;
  header.biBitCount = static_cast<WORD>(bitCount);
  header.biSizeImage = imageSize;
  header.biClrUsed = colours;
  Bytes bytes(sizeof header + colours * 4 + imageSize);
  std::memcpy(bytes.data(), &header, sizeof header);
  for (std::size_t i = sizeof header; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i);
  return bytes;
}

// Page 3 lies outside a table of 3 and is ignored, yet the call still returns 0. Page 1 is set
// after a section has been written, and page 2 is never set.
TEST_F(SpoolContainerTest, PagePreviewsRoundTrip) {
  Bytes first = MakeBitmap(24, 0, 16);
  Bytes second = MakeBitmap(1, 2, 0);  // no pixels: header and colour table only
  {
    auto spool = NewContainer();
    ASSERT_EQ(spool->Create(path_, nullptr), 0);
    ASSERT_EQ(spool->SetJobPagePreviewCount(3), 0);
    ASSERT_EQ(spool->SetJobPagePreview(0, reinterpret_cast<BITMAPINFO*>(first.data())), 0);
    ASSERT_EQ(spool->SetJobPagePreview(3, reinterpret_cast<BITMAPINFO*>(first.data())), 0);  // ignored
    WriteRawSection(*spool, 2, "page");
    ASSERT_EQ(spool->SetJobPagePreview(1, reinterpret_cast<BITMAPINFO*>(second.data())), 0);
    WriteRawSection(*spool, 2, "page2", 1);
  }
  const Bytes file = kvxtest::ReadFile(folder_.Path("job.kvl"));
  EXPECT_EQ(kvxtest::Fixed32At(file, 104), 3u);
  // The table of three entries starts at 148, each 32 bytes wide. Entry 0's bitmap therefore
  // starts at 148 + 96, right after the table.
  EXPECT_EQ(kvxtest::Fixed64At(file, 112), 148u);
  EXPECT_EQ(kvxtest::Fixed64At(file, 148 + 16), 148u + 96u);            // entry 0 offset
  EXPECT_EQ(kvxtest::Fixed32At(file, 148 + 24), first.size());          // entry 0 size
  EXPECT_EQ(kvxtest::Fixed32At(file, 148 + 32 + 24), 48u);              // entry 1: 40 + 2 colours

  auto reader = NewContainer();
  ASSERT_EQ(reader->Open(path_), 0);
  EXPECT_EQ(reader->GetJobPagePreviewCount(), 3);
  int size = 0;
  BITMAPINFO* bitmap = reader->GetJobPagePreview(0, &size);
  ASSERT_NE(bitmap, nullptr);
  ASSERT_EQ(size, static_cast<int>(first.size()));
  EXPECT_EQ(std::memcmp(bitmap, first.data(), first.size()), 0);
  // The job preview is the same pointer as page 0.
  EXPECT_EQ(reader->GetJobPreview(&size), bitmap);
  bitmap = reader->GetJobPagePreview(1, &size);
  ASSERT_NE(bitmap, nullptr);
  ASSERT_EQ(size, 48);
  EXPECT_EQ(std::memcmp(bitmap, second.data(), 48), 0);
  EXPECT_EQ(reader->GetJobPagePreview(2, &size), nullptr);  // never set
  EXPECT_EQ(size, 0);
  // The previews change nothing in the sections that follow them.
  EXPECT_EQ(Collect(reader->CreateSectionIterator(0, 0)), (std::vector<std::string>{"page", "page2"}));
}

TEST_F(SpoolContainerTest, PreviewPagesOutsideTheTableLogNothing) {
  // Log records go to a memory sink for this test; the previous sink is put back at the end.
  auto sink = std::make_shared<CMemoryLogSink>();
  auto previous = COvLogReporter::Instance()->SetSink(sink);
  COvLogReporter::ReleaseInstance();
  auto spool = NewContainer();
  ASSERT_EQ(spool->Create(path_, nullptr), 0);
  ASSERT_EQ(spool->SetJobPagePreviewCount(2), 0);
  int size = -1;
  // Pages below 0 or past the table's count of 2 return null, set the size to 0 and write no log
  // record.
  EXPECT_EQ(spool->GetJobPagePreview(-1, &size), nullptr);
  EXPECT_EQ(spool->GetJobPagePreview(2, &size), nullptr);
  EXPECT_EQ(size, 0);
  EXPECT_TRUE(sink->Records().empty());
  // The writing container has no loaded slots: a page inside the table logs.
  EXPECT_EQ(spool->GetJobPagePreview(1, &size), nullptr);
  EXPECT_TRUE(sink->Contains(L"CSpoolDataImp::GetJobPagePreview#"));
  EXPECT_TRUE(sink->Contains(L"iPage (1) is not lower than m_pJobPagePreview size (0)"));
  COvLogReporter::Instance()->SetSink(previous);
  COvLogReporter::ReleaseInstance();
}

}  // namespace
