// Faults that the hardening tests found in the container, each in its
// smallest form.
#include <gtest/gtest.h>
#include <kvxspooldata/platform/WinTypes.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/HardeningJob.h"

namespace {

using namespace kvx::hardening;

class HardeningFinding : public ::testing::Test {
 protected:
  ScopedCountingClock clock_;
  ScopedTempDir dir_;
  std::wstring path_ = dir_.File("job.kvl");
};

// Items (previews, the preview table) live in the main file at their logical
// offsets. A section whose data runs past the end of part 0 keeps its bytes in
// the main file beyond the part size, so a preview stored at the next link
// that lies in part 1 must not land on those bytes.
TEST_F(HardeningFinding, PreviewAfterASectionLargerThanItsPartKeepsTheSectionIntact) {
  std::string big(6000, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 31 + 7);
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = 2;
  header.biHeight = 1;
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biSizeImage = 8;
  std::vector<std::uint8_t> bitmap(sizeof header + header.biSizeImage, 0x55);
  std::memcpy(bitmap.data(), &header, sizeof header);
  {
    std::unique_ptr<CSpoolData> spool(CreateSpoolData());
    spool->SetPartSize(4096, 512);
    ASSERT_EQ(spool->Create(path_.c_str(), L"job"), 0);
    ASSERT_EQ(spool->SetJobPagePreviewCount(1), 0);
    ASSERT_EQ(spool->BeginSection(2), 0);
    spool->GetWriteByteStream()->WriteBytes(big.data(), static_cast<unsigned int>(big.size()));
    ASSERT_EQ(spool->EndSection(0, 0), 0);
    ASSERT_EQ(spool->SetJobPagePreview(0, reinterpret_cast<BITMAPINFO*>(bitmap.data())), 0);
    ASSERT_EQ(spool->BeginSection(2), 0);
    spool->GetWriteByteStream()->WriteBytes("end", 3);
    ASSERT_EQ(spool->EndSection(1, 0), 0);
  }
  const JobRead read = ReadJob(path_);
  ASSERT_EQ(read.openResult, 0);
  ASSERT_EQ(read.forward.sections.size(), 2u);
  EXPECT_TRUE(read.forward.sections[0].data == big) << "the preview overwrote the section's data";
  EXPECT_EQ(read.forward.sections[1].data, "end");
  ASSERT_EQ(read.previews.count(0), 1u);
  EXPECT_EQ(read.previews.at(0), std::string(bitmap.begin(), bitmap.end()));
}

}  // namespace
