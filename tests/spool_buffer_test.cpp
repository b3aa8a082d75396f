// The spool data buffer: a temporary spool file filled through a few calls,
// handed over to a reader, removed with the buffer.
#include <gtest/gtest.h>

#include <kvxspooldata/platform/File.h>
#include <kvxspooldata/platform/Host.h>
#include <kvxspooldata/spooldata/SpoolData.h>
#include <kvxspooldata/spooldata/SpoolDataBuffer.h>

#include "support/SpoolTestSupport.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using kvxtest::ScratchFolder;

namespace {

// Reads a section's bytes into a string, or returns "<no stream>" when GetByteStream leaves the
// pointer null. The string is cut to the count ReadBytes reports, so a short read shows up as a
// shorter string.
std::string ReadRaw(IReadSectionInfo* info) {
  CReadByteStream* stream = nullptr;
  info->GetByteStream(stream);
  if (!stream) return "<no stream>";
  std::string data(stream->GetSize(), '\0');
  data.resize(stream->ReadBytes(data.data(), stream->GetSize()));
  return data;
}

// The wide text a buffer throws, freed as the catcher must.
template <class Call>
std::wstring ThrownText(Call call) {
  // The buffer throws a heap-allocated wide string, so the catcher copies it and then frees it
  // with delete[]. Any other exception type passes through to the test.
  try {
    call();
  } catch (wchar_t* text) {
    std::wstring copy(text);
    delete[] text;
    return copy;
  }
  return L"<nothing thrown>";
}

class SpoolBufferTest : public ::testing::Test {
 protected:
  // The buffer's temporary file lands in the scratch folder, so Files() can see it appear and
  // disappear. The trailing slash is added to the root path, and the destructor sets an empty
  // folder again.
  SpoolBufferTest() { kvx::SetTempFolder(CStringW(folder_.Root().string().c_str()) + L"/"); }
  ~SpoolBufferTest() override { kvx::SetTempFolder(CStringW()); }

  // Lists only the direct entries of the scratch folder, in directory order.
  std::vector<std::filesystem::path> Files() const {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.Root())) files.push_back(entry.path());
    return files;
  }

  ScratchFolder folder_;
};

TEST_F(SpoolBufferTest, Kind2ThenKind3IsReadInOrder) {
  std::unique_ptr<CSpoolDataBuffer> buffer(CreateSpoolDataBuffer());
  buffer->Create();
  ASSERT_EQ(Files().size(), 1u);
  // rfind with position 0 only matches at the start, so this checks that the temporary file name
  // begins with "SPD".
  EXPECT_EQ(Files()[0].filename().string().rfind("SPD", 0), 0u);
  buffer->BeginKind2Section();
  buffer->WriteData("two", 3);
  buffer->EndKind2Section();
  buffer->BeginKind3Section();
  buffer->WriteData(CStringA("three"));
  buffer->EndKind3Section();

  std::unique_ptr<CSpoolData> reader(CreateSpoolData());
  // HandOver returns 0 once the reader has taken over the buffer's container.
  EXPECT_EQ(buffer->HandOver(reader.get()), 0);
  IReadSectionIterator* it = reader->CreateSectionIterator(0, 0);
  int flag = -1;
  IReadSectionInfo* info = it->GetNextSection(&flag);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(ReadRaw(info), "two");
  info = it->GetNextSection(&flag);
  ASSERT_NE(info, nullptr);
  EXPECT_TRUE(info->IsKind3Or5());
  EXPECT_EQ(ReadRaw(info), "three");
  EXPECT_EQ(it->GetNextSection(&flag), nullptr);
  EXPECT_EQ(flag, 0);
  // The two sections hold 3 + 5 bytes, so the rate is 8.
  EXPECT_EQ(reader->GetDataRate(), 8u);  // no elapsed time: the total size
  reader.reset();
  buffer.reset();
  // The temporary file goes once both the reader and the buffer are destroyed.
  EXPECT_TRUE(Files().empty());
}

// A kind-1 section, even one closed with EndKind3Section, gives no start section. Iterating from
// start mode 0 therefore yields nothing, with flag 0 for a finished job.
TEST_F(SpoolBufferTest, Kind1OnlyHasNoStartSection) {
  std::unique_ptr<CSpoolDataBuffer> buffer(CreateSpoolDataBuffer());
  buffer->Create();
  buffer->BeginKind1Section();
  buffer->WriteData("one", 3);
  buffer->EndKind3Section();
  std::unique_ptr<CSpoolData> reader(CreateSpoolData());
  buffer->HandOver(reader.get());
  int flag = -1;
  EXPECT_EQ(reader->CreateSectionIterator(0, 0)->GetNextSection(&flag), nullptr);
  EXPECT_EQ(flag, 0);
}

TEST_F(SpoolBufferTest, CopyFromFileCopiesTheWholeFileIntoOneSection) {
  const auto source = folder_.Path("source.bin");
  kvxtest::Bytes bytes(200000);
  // Fills the file with a repeating pattern: i * 13 is cut to a byte, so i = 20 gives 260, stored
  // as 4.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 13);
  kvxtest::WriteFile(source, bytes);
  CFile file(CStringW(source.string().c_str()), CFile::modeRead);
  file.Seek(1234, CFile::begin);  // the copy starts at the beginning anyway

  std::unique_ptr<CSpoolDataBuffer> buffer(CreateSpoolDataBuffer());
  buffer->Create();
  buffer->CopyFromFile(&file);
  buffer->BeginKind3Section();
  buffer->EndKind3Section();
  std::unique_ptr<CSpoolData> reader(CreateSpoolData());
  buffer->HandOver(reader.get());
  // Reverse mode 4 starts at the last section, so the empty kind-3 section comes back before the
  // copied one.
  IReadSectionIterator* it = reader->CreateSectionIteratorReverse(4, 0);
  int flag = 0;
  ASSERT_NE(it->GetNextSection(&flag), nullptr);  // the kind-3 section
  IReadSectionInfo* copy = it->GetNextSection(&flag);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(ReadRaw(copy), std::string(bytes.begin(), bytes.end()));
  // The empty kind-3 section adds nothing, so the total is exactly the copied file size.
  EXPECT_EQ(reader->GetTotalDataSize(), 200000u);
}

TEST_F(SpoolBufferTest, CopyFromAnEmptyFileGivesAnEmptySection) {
  kvxtest::WriteFile(folder_.Path("empty.bin"), {});
  CFile file(CStringW(folder_.Path("empty.bin").string().c_str()), CFile::modeRead);
  std::unique_ptr<CSpoolDataBuffer> buffer(CreateSpoolDataBuffer());
  buffer->Create();
  buffer->CopyFromFile(&file);
  buffer->BeginKind2Section();
  buffer->EndKind3Section();
  std::unique_ptr<CSpoolData> reader(CreateSpoolData());
  buffer->HandOver(reader.get());
  // Reverse iteration returns the last section first, and it holds no bytes. A null flag pointer
  // is accepted.
  IReadSectionInfo* info = reader->CreateSectionIteratorReverse(4, 0)->GetNextSection(nullptr);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(ReadRaw(info), "");
}

TEST_F(SpoolBufferTest, HandOverToAFailingReaderThrowsItsErrorText) {
  std::unique_ptr<CSpoolDataBuffer> buffer(CreateSpoolDataBuffer());
  buffer->Create();
  std::unique_ptr<CSpoolData> reader(CreateSpoolData());
  // A reader that is already in use refuses a second Open.
  ASSERT_NE(reader->Open(folder_.WidePath("missing.kvl")), 0);
  // On a failed HandOver the buffer throws "SpoolDataBuffer " followed by the reader's own error
  // text.
  const std::wstring text = ThrownText([&] { buffer->HandOver(reader.get()); });
  EXPECT_EQ(text, std::wstring(L"SpoolDataBuffer ") + reader->GetErrorText().GetString());
  EXPECT_EQ(text.rfind(L"SpoolDataBuffer SpoolData: ", 0), 0u);
}

TEST_F(SpoolBufferTest, CallsWithoutAContainerThrow) {
  std::unique_ptr<CSpoolDataBuffer> buffer(CreateSpoolDataBuffer());
  // Before Create there is no container, so starting a section throws.
  EXPECT_NE(ThrownText([&] { buffer->BeginKind2Section(); }), L"<nothing thrown>");
  buffer->WriteData("ignored", 7);  // no container: nothing happens
  buffer->Create();
  std::unique_ptr<CSpoolData> reader(CreateSpoolData());
  // After HandOver the buffer no longer holds the container, so the next section call throws
  // again.
  buffer->HandOver(reader.get());
  EXPECT_NE(ThrownText([&] { buffer->EndKind2Section(); }), L"<nothing thrown>");
}

TEST_F(SpoolBufferTest, ContainerErrorsAreThrownAsWideText) {
  std::unique_ptr<CSpoolDataBuffer> buffer(CreateSpoolDataBuffer());
  buffer->Create();
  // The temporary file vanishes: ending a section after a part change needs
  // no new file, so make the header write fail through a lock held elsewhere.
  CFile other(CStringW(Files()[0].string().c_str()), CFile::modeReadWrite);
  // Another handle locks bytes 0 to 144 of the temporary file, so the buffer's header write cannot
  // get through.
  other.LockRange(0, 144);
  kvxtest::ScopedCountingClock clock;
  buffer->BeginKind2Section();
  const std::wstring text = ThrownText([&] { buffer->EndKind2Section(); });
  EXPECT_EQ(text.rfind(L"SpoolDataBuffer SpoolData: ", 0), 0u) << text;
  // The write is retried with 99 sleeps, counted by the scoped clock, before the error is thrown.
  EXPECT_EQ(clock->Sleeps(), 99);
  other.UnlockRange(0, 144);
}

// The file is removed even though a kind-2 section is still open when the buffer goes out of
// scope.
TEST_F(SpoolBufferTest, DestroyingTheBufferRemovesItsFileAlsoWhileItHoldsTheContainer) {
  {
    std::unique_ptr<CSpoolDataBuffer> buffer(CreateSpoolDataBuffer());
    buffer->Create();
    buffer->BeginKind2Section();
    buffer->WriteData("x", 1);
    ASSERT_EQ(Files().size(), 1u);
  }
  EXPECT_TRUE(Files().empty());
}

}  // namespace
