/*
 * Builds packed device-independent bitmaps (info header, colour table and pixels, with no file
 * header) in a zero-filled buffer that is kSlack bytes longer than the packed size. FromBmpFile
 * checks the file header, the info header, the colour table and the pixel range against the file's
 * size. Only then does it copy the header and table, and then the pixels from their offset.
 * FromPacked copies the bytes as given. Solid writes a bottom-up 24-bit image of one colour.
 */
#include "PreviewBitmap.h"

#include <kvxspooldata/services/BmpBase.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace kvxspool {

namespace {

// Room after the pixels: the largest colour table plus bit-field masks.
constexpr std::size_t kSlack = 256 * sizeof(RGBQUAD) + 12;
// The largest pixel array FromBmpFile accepts: 256 MiB.
constexpr std::uint64_t kMaxImageBytes = 256ull << 20;
constexpr std::size_t kFileHeaderSize = 14;

std::uint32_t ReadLe32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// Rows are padded to whole 4-byte words: width 3 at 24 bits is 72 bits, (72 + 31) / 32 = 3 words,
// so 12 bytes.
std::uint64_t RowBytes(std::int64_t width, int bitCount) {
  return ((static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(bitCount) + 31) / 32) * 4;
}

}  // namespace

PreviewBitmap PreviewBitmap::FromPacked(const void* data, std::size_t size) {
  PreviewBitmap bitmap;
  // The slack after size stays zero.
  bitmap.bytes_.assign(size + kSlack, 0);
  if (size) std::memcpy(bitmap.bytes_.data(), data, size);
  bitmap.packedSize_ = size;
  return bitmap;
}

std::optional<PreviewBitmap> PreviewBitmap::FromBmpFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto fail = [&](const std::string& why) {
    *error = path + ": " + why;
    return std::nullopt;
  };
  // The file must hold the 14-byte file header and a full info header before any field is read
  // from it.
  if (file.size() < kFileHeaderSize + sizeof(BITMAPINFOHEADER) || file[0] != 'B' || file[1] != 'M') {
    return fail("not a BMP file");
  }
  const std::uint32_t pixelOffset = ReadLe32(file, 10);
  BITMAPINFOHEADER header;
  std::memcpy(&header, file.data() + kFileHeaderSize, sizeof header);
  // biSize, the header's own length, is refused if it is shorter than BITMAPINFOHEADER or longer
  // than what follows the file header, before it is used in any sum.
  if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biSize > file.size() - kFileHeaderSize) {
    return fail("unsupported bitmap header size " + std::to_string(header.biSize));
  }
  if (header.biCompression != BI_RGB && header.biCompression != BI_BITFIELDS) {
    return fail("compressed bitmaps are not supported");
  }
  // A negative height marks a top-down bitmap. Width 1 to 65536 and height up to 65536 either way
  // keep RowBytes times height far inside 64 bits: at most 262144 bytes a row times 65536 rows.
  if (header.biWidth <= 0 || header.biWidth > 65536 || header.biHeight == 0 || header.biHeight > 65536 ||
      header.biHeight < -65536) {
    return fail("bitmap size out of range");
  }
  const int bitCount = header.biBitCount;
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32) {
    return fail("unsupported bit count " + std::to_string(bitCount));
  }
  if (header.biClrUsed > 256) return fail("colour table too large");
  // The colour table counted as the spool file counts it when it stores a
  // preview.
  const std::uint64_t paletteBytes = CBmpBase(reinterpret_cast<const BITMAPINFO*>(&header)).PaletteBytes();
  // The absolute height counts the rows whichever way up they are stored.
  const std::int64_t height = header.biHeight < 0 ? -static_cast<std::int64_t>(header.biHeight) : header.biHeight;
  const std::uint64_t imageBytes = RowBytes(header.biWidth, bitCount) * static_cast<std::uint64_t>(height);
  if (imageBytes > kMaxImageBytes) return fail("bitmap too large");
  const std::uint64_t tableEnd = kFileHeaderSize + header.biSize + paletteBytes;
  if (tableEnd > file.size()) return fail("colour table runs past the end of the file");
  // Each bound is tested by subtracting from file.size(), after pixelOffset is known to be inside
  // the file, so no sum can overflow; the pixels must also start after the colour table.
  if (pixelOffset < tableEnd || pixelOffset > file.size() || imageBytes > file.size() - pixelOffset) {
    return fail("pixel data runs past the end of the file");
  }

  PreviewBitmap bitmap;
  // The header and table are copied as they stand, then the pixels from pixelOffset, so any gap
  // the file has between table and pixels is left out.
  const std::size_t headerAndTable = static_cast<std::size_t>(header.biSize + paletteBytes);
  bitmap.packedSize_ = headerAndTable + static_cast<std::size_t>(imageBytes);
  bitmap.bytes_.assign(bitmap.packedSize_ + kSlack, 0);
  std::memcpy(bitmap.bytes_.data(), file.data() + kFileHeaderSize, headerAndTable);
  std::memcpy(bitmap.bytes_.data() + headerAndTable, file.data() + pixelOffset, static_cast<std::size_t>(imageBytes));
  // The stored size of a preview counts biSizeImage, which BMP files may
  // leave 0 for uncompressed pixels.
  bitmap.Info()->bmiHeader.biSizeImage = static_cast<DWORD>(imageBytes);
  return bitmap;
}

std::optional<PreviewBitmap> PreviewBitmap::Solid(int width, int height, std::uint8_t red, std::uint8_t green,
                                                  std::uint8_t blue, std::string* error) {
  // Up to 4096 pixels each way, the image is at most 4096 x 12288 bytes, well inside a DWORD for
  // biSizeImage.
  if (width < 1 || width > 4096 || height < 1 || height > 4096) {
    *error = "a solid preview is 1 to 4096 pixels wide and high";
    return std::nullopt;
  }
  // For example, 2 x 1 pixels make 6 bytes of colour, padded to an 8-byte row; the padding stays
  // zero.
  const std::uint64_t rowBytes = RowBytes(width, 24);
  const std::size_t imageBytes = static_cast<std::size_t>(rowBytes * static_cast<std::uint64_t>(height));
  PreviewBitmap bitmap;
  bitmap.packedSize_ = sizeof(BITMAPINFOHEADER) + imageBytes;
  bitmap.bytes_.assign(bitmap.packedSize_ + kSlack, 0);
  BITMAPINFOHEADER& header = bitmap.Info()->bmiHeader;
  header.biSize = sizeof(BITMAPINFOHEADER);
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  header.biSizeImage = static_cast<DWORD>(imageBytes);
  // The pixels follow the header directly: biClrUsed stays 0 from the zeroed buffer, and a 24-bit
  // image has no colour table.
  std::uint8_t* pixels = bitmap.bytes_.data() + sizeof(BITMAPINFOHEADER);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = pixels + static_cast<std::size_t>(rowBytes) * static_cast<std::size_t>(y);
    for (int x = 0; x < width; ++x) {
      // Each pixel is stored blue, green, red.
      row[x * 3] = blue;
      row[x * 3 + 1] = green;
      row[x * 3 + 2] = red;
    }
  }
  return bitmap;
}

}  // namespace kvxspool
