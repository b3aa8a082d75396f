// What the container reports for tools: the file header fields, each
// section's header with its offset, and the class name of a record whose
// class is not registered.
#include "support/SpoolTestSupport.h"

#include <kvxspooldata/devices/control/StrObWait.h>
#include <kvxspooldata/spooldata/SpoolData.h>
#include <kvxspooldata/spooldata/StrOb.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Every test starts from the job SetUp writes to job.kvl: a sequence section holding a CStrObWait,
// a record named CStrObFromElsewhere and another CStrObWait, then a four-byte raw section. Its
// EndSection(1, 0) marks the job complete, which is why the file header's complete field reads 1.
class HeaderFieldsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::unique_ptr<CSpoolData> writer(CreateSpoolData());
    ASSERT_EQ(writer->Create(Path().GetString(), L"abc"), 0);
    CWriteStrObSequence* sequence = nullptr;
    ASSERT_EQ(writer->BeginSequenceSection(2, sequence), 0);
    CStrObWait wait;
    ASSERT_TRUE(sequence->BeginObject(&wait));
    wait.Save(writer->GetWriteByteStream());
    sequence->EndObject();
    // A record of a class this library does not have, then a known one.
    CStrObByteStream placeholder;
    ASSERT_TRUE(sequence->BeginObject(&placeholder));
    // The record's only content is a name that no class of this library carries. The reader must
    // report that name and still reach the CStrObWait written after it.
    CStrOb::WriteString(writer->GetWriteByteStream(), "CStrObFromElsewhere");
    sequence->EndObject();
    ASSERT_TRUE(sequence->BeginObject(&wait));
    wait.Save(writer->GetWriteByteStream());
    sequence->EndObject();
    // EndSection(0, 0) leaves the job incomplete after the sequence section, so only the raw
    // section below completes it.
    ASSERT_EQ(writer->EndSection(0, 0), 0);
    ASSERT_EQ(writer->BeginSection(1), 0);
    writer->GetWriteByteStream()->WriteBytes("data", 4);
    ASSERT_EQ(writer->EndSection(1, 0), 0);
  }

  // The fixture builds a fresh scratch folder for each test, so every test reads the file its own
  // SetUp wrote.
  CStringW Path() const { return folder_.WidePath("job.kvl"); }

  kvxtest::ScratchFolder folder_;
};

// A container that was neither created nor opened has no header to report, so GetHeaderFields
// returns false.
TEST_F(HeaderFieldsTest, NothingBeforeAFileIsOpen) {
  std::unique_ptr<CSpoolData> container(CreateSpoolData());
  SpoolFileHeaderFields fields;
  EXPECT_FALSE(container->GetHeaderFields(fields));
}

TEST_F(HeaderFieldsTest, FileAndSectionHeadersAsWritten) {
  std::unique_ptr<CSpoolData> reader(CreateSpoolData());
  ASSERT_EQ(reader->Open(Path().GetString()), 0);
  SpoolFileHeaderFields file;
  ASSERT_TRUE(reader->GetHeaderFields(file));
  EXPECT_EQ(file.version, 6u);
  EXPECT_EQ(file.complete, 1u);
  EXPECT_EQ(file.jobNameOffset, 144u);
  EXPECT_EQ(file.startSection, 151u);  // after the header and the three-byte name
  EXPECT_EQ(file.kind2Counter, 1u);

  // Iterating from the start with no filter yields the sections in file order: the sequence
  // section, then the raw one.
  IReadSectionIterator* iterator = reader->CreateSectionIterator(0, 0);
  int notYetAvailable = 0;
  IReadSectionInfo* first = iterator->GetNextSection(&notYetAvailable);
  ASSERT_NE(first, nullptr);
  SpoolSectionHeaderFields sequence;
  ASSERT_TRUE(first->GetHeaderFields(sequence));
  EXPECT_EQ(sequence.offset, 151u);
  EXPECT_EQ(sequence.kind, 2);
  EXPECT_EQ(sequence.type, 2);
  EXPECT_EQ(sequence.previous, 0u);
  // Sections are chained by absolute offsets. The test expects the next section 40 bytes past this
  // one's offset plus its data size, and 0 as the first section's previous.
  EXPECT_EQ(sequence.next, 151u + 40u + sequence.dataSize);

  IReadSectionInfo* second = iterator->GetNextSection(&notYetAvailable);
  ASSERT_NE(second, nullptr);
  SpoolSectionHeaderFields raw;
  ASSERT_TRUE(second->GetHeaderFields(raw));
  // The raw section's offset and previous mirror the sequence section's next and offset, so the
  // chain can be walked both ways.
  EXPECT_EQ(raw.offset, sequence.next);
  EXPECT_EQ(raw.previous, sequence.offset);
  EXPECT_EQ(raw.type, 1);
  EXPECT_EQ(raw.dataSize, 4u);
  // As the last section, its next points at the file header's endOfData.
  EXPECT_EQ(raw.next, file.endOfData);
}

TEST_F(HeaderFieldsTest, UnknownClassIsNamedAndSteppedOver) {
  std::unique_ptr<CSpoolData> reader(CreateSpoolData());
  ASSERT_EQ(reader->Open(Path().GetString()), 0);
  int notYetAvailable = 0;
  IReadSectionInfo* section = reader->CreateSectionIterator(0, 0)->GetNextSection(&notYetAvailable);
  ASSERT_NE(section, nullptr);
  std::unique_ptr<CReadStrObSequence> sequence(section->CreateSequence());

  // The first record is a known class, so an object comes back and GetLastClassName names it.
  std::unique_ptr<CStrOb> object(sequence->GetNextObject());
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(sequence->GetLastClassName(), CStringA("CStrObWait"));

  // For the unregistered name, GetNextObject returns null but still records the name. A caller can
  // tell an unknown record from the end only through GetLastClassName.
  object.reset(sequence->GetNextObject());
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(sequence->GetLastClassName(), CStringA("CStrObFromElsewhere"));

  // Reading goes on past the unknown record, which shows that the reader stepped over its bytes
  // instead of stopping there.
  object.reset(sequence->GetNextObject());
  ASSERT_NE(object, nullptr);  // the record after the unknown one
  EXPECT_NE(dynamic_cast<CStrObWait*>(object.get()), nullptr);

  // At the end of the sequence the object is null as well, but the last class name is empty,
  // unlike the unknown-record case.
  object.reset(sequence->GetNextObject());
  EXPECT_EQ(object, nullptr);
  EXPECT_TRUE(sequence->GetLastClassName().IsEmpty());  // the end
}

}  // namespace
