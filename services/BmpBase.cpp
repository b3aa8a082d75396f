// Sizes of a packed device-independent bitmap.

#include <kvxspooldata/services/BmpBase.h>

#include <cstdlib>
#include <cstring>

CBmpBase::CBmpBase(const BITMAPINFO* info) {
  if (info) std::memcpy(&header_, &info->bmiHeader, sizeof(header_));
}

std::uint64_t CBmpBase::PaletteBytes() const {
  std::uint64_t entries = header_.biClrUsed;
  if (entries == 0 && (header_.biBitCount == 1 || header_.biBitCount == 4 || header_.biBitCount == 8)) {
    entries = std::uint64_t{1} << header_.biBitCount;
  }
  std::uint64_t masks = 0;
  if (header_.biCompression == BI_BITFIELDS && (header_.biBitCount == 16 || header_.biBitCount == 32) &&
      header_.biSize == sizeof(BITMAPINFOHEADER)) {
    masks = 3 * sizeof(DWORD);
  }
  return masks + entries * sizeof(RGBQUAD);
}

std::uint64_t CBmpBase::ImageBytes() const {
  if (header_.biSizeImage != 0) return header_.biSizeImage;
  if (header_.biCompression != BI_RGB && header_.biCompression != BI_BITFIELDS) return 0;
  // Width and height are 32-bit, the depth at most 16 bits, so every product
  // below stays far inside 64 bits.
  const std::uint64_t width = static_cast<std::uint64_t>(std::llabs(header_.biWidth));
  const std::uint64_t height = static_cast<std::uint64_t>(std::llabs(header_.biHeight));
  const std::uint64_t stride = (width * header_.biBitCount + 31) / 32 * 4;
  if (height != 0 && stride > (~std::uint64_t{0}) / height) return ~std::uint64_t{0};
  return stride * height;
}

std::uint64_t CBmpBase::SizeOfPackedDib() const {
  if (header_.biSize == 0) return 0;
  // Both terms are bounded before they are added, so the sum cannot wrap.
  const std::uint64_t palette = PaletteBytes();
  const std::uint64_t image = ImageBytes();
  if (palette > kMaxPackedDibSize || image > kMaxPackedDibSize) return 0;
  const std::uint64_t size = std::uint64_t{header_.biSize} + palette + image;
  return size > kMaxPackedDibSize ? 0 : size;
}
