// Colour-table and packed sizes of device-independent bitmaps.

#include <kvxspooldata/services/BmpBase.h>

#include <gtest/gtest.h>

namespace {

// Builds a header with one plane. By default it is 10 by 10 pixels with the 40-byte
// BITMAPINFOHEADER size.
BITMAPINFO Info(WORD bits, DWORD compression, DWORD clrUsed, DWORD sizeImage, LONG width = 10, LONG height = 10,
                DWORD headerSize = 40) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = headerSize;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = bits;
  info.bmiHeader.biCompression = compression;
  info.bmiHeader.biClrUsed = clrUsed;
  info.bmiHeader.biSizeImage = sizeImage;
  return info;
}

// Each colour entry takes 4 bytes. A nonzero biClrUsed sets the entry count; otherwise a bitmap of
// up to 8 bits has 2 to the power of bits entries. BI_BITFIELDS at 16 or 32 bits adds 12 bytes of
// masks, but only with a 40-byte header. So 16 bits, bitfields and 2 colours give 12 + 2 * 4 = 20.
TEST(BmpBase, PaletteBytesTable) {
  const struct {
    WORD bits;
    DWORD compression;
    DWORD clrUsed;
    DWORD headerSize;
    std::uint64_t palette;
  } cases[] = {
      {1, BI_RGB, 0, 40, 8},
      {4, BI_RGB, 0, 40, 64},
      {8, BI_RGB, 0, 40, 1024},
      {8, BI_RGB, 16, 40, 64},           // biClrUsed wins
      {16, BI_RGB, 0, 40, 0},
      {24, BI_RGB, 0, 40, 0},
      {32, BI_RGB, 0, 40, 0},
      {24, BI_RGB, 256, 40, 1024},       // optional table of a true-colour bitmap
      {16, BI_BITFIELDS, 0, 40, 12},     // three colour masks
      {32, BI_BITFIELDS, 0, 40, 12},
      {32, BI_BITFIELDS, 0, 108, 0},     // masks inside a V4 header
      {16, BI_BITFIELDS, 2, 40, 20},
      {24, BI_BITFIELDS, 0, 40, 0},      // no masks for 24 bits
      {8, BI_RGB, 0xFFFFFFFFu, 40, 0x3FFFFFFFCull},  // no 32-bit wrap
  };
  for (const auto& c : cases) {
    const BITMAPINFO info = Info(c.bits, c.compression, c.clrUsed, 0, 10, 10, c.headerSize);
    // The last case needs the 64-bit result: 0xFFFFFFFF times 4 is 0x3FFFFFFFC.
    EXPECT_EQ(CBmpBase(&info).PaletteBytes(), c.palette)
        << "bits " << c.bits << " compression " << c.compression << " clrUsed " << c.clrUsed;
  }
}

TEST(BmpBase, PackedSize) {
  const BITMAPINFO rgb8 = Info(8, BI_RGB, 0, 100);
  // Packed size is header plus palette plus image: 40 + 1024 + 100.
  EXPECT_EQ(CBmpBase(&rgb8).SizeOfPackedDib(), 40u + 1024u + 100u);
  const BITMAPINFO rgb24 = Info(24, BI_RGB, 0, 3000);
  EXPECT_EQ(CBmpBase(&rgb24).SizeOfPackedDib(), 40u + 3000u);
  const BITMAPINFO masks = Info(32, BI_BITFIELDS, 0, 400);
  EXPECT_EQ(CBmpBase(&masks).SizeOfPackedDib(), 40u + 12u + 400u);
  // Without a header, both sizes are zero.
  EXPECT_EQ(CBmpBase(nullptr).SizeOfPackedDib(), 0u);
  EXPECT_EQ(CBmpBase(nullptr).PaletteBytes(), 0u);
}

TEST(BmpBase, MissingImageSizeOfAnUncompressedBitmapIsComputed) {
  // Rows are padded to four bytes: 10 pixels of 24 bits are 30 bytes, so 32.
  const BITMAPINFO rgb24 = Info(24, BI_RGB, 0, 0, 10, -7);  // top-down
  // The negative height means top-down rows, and its magnitude, 7, is the row count.
  EXPECT_EQ(CBmpBase(&rgb24).ImageBytes(), 32u * 7u);
  EXPECT_EQ(CBmpBase(&rgb24).SizeOfPackedDib(), 40u + 32u * 7u);
  // 33 bits round up to 5 bytes, then padding takes the row to 8; two rows are 16.
  const BITMAPINFO mono = Info(1, BI_RGB, 0, 0, 33, 2);  // 33 bits -> 8 bytes per row
  EXPECT_EQ(CBmpBase(&mono).ImageBytes(), 16u);
  const BITMAPINFO rle = Info(8, 1 /* BI_RLE8 */, 0, 0);
  EXPECT_EQ(CBmpBase(&rle).ImageBytes(), 0u);  // compressed: only biSizeImage can tell
}

// A total above 0x7FFFFFFF gives zero, while exactly 0x7FFFFFFF is accepted. For example, 40 +
// (0x7FFFFFFF - 40) still fits, but 40 + 0xFFFFFFF0 does not. The computed case has rows of 4 *
// 0x7FFFFFFF bytes times 2^31 rows.
TEST(BmpBase, SizesBeyondWhatTheFileCanHoldGiveZero) {
  const BITMAPINFO hugeImage = Info(24, BI_RGB, 0, 0xFFFFFFF0u);
  EXPECT_EQ(CBmpBase(&hugeImage).SizeOfPackedDib(), 0u);
  const BITMAPINFO hugePalette = Info(8, BI_RGB, 0xFFFFFFFFu, 10);
  EXPECT_EQ(CBmpBase(&hugePalette).SizeOfPackedDib(), 0u);
  const BITMAPINFO hugeHeader = Info(24, BI_RGB, 0, 10, 10, 10, 0xFFFFFFFFu);
  EXPECT_EQ(CBmpBase(&hugeHeader).SizeOfPackedDib(), 0u);
  const BITMAPINFO hugeComputed = Info(32, BI_RGB, 0, 0, 0x7FFFFFFF, -0x7FFFFFFF - 1);
  EXPECT_EQ(CBmpBase(&hugeComputed).SizeOfPackedDib(), 0u);
  const BITMAPINFO justFits = Info(24, BI_RGB, 0, 0x7FFFFFFFu - 40u);
  EXPECT_EQ(CBmpBase(&justFits).SizeOfPackedDib(), 0x7FFFFFFFu);
}

}  // namespace
