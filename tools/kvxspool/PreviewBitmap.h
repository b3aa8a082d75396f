// Job page previews for "create": a BMP file read into a packed
// device-independent bitmap, or a bitmap of one solid colour.
#pragma once

#include <kvxspooldata/platform/WinTypes.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kvxspool {

class PreviewBitmap {
 public:
  // The packed bitmap: header, colour table, pixels. The buffer has zeroed
  // room after the pixels, so that a reader that counts the colour table
  // differently still stays inside it.
  BITMAPINFO* Info() { return reinterpret_cast<BITMAPINFO*>(bytes_.data()); }
  std::size_t PackedSize() const { return packedSize_; }

  // Reads a Windows BMP file. Returns nothing and the reason in *error for a
  // file that cannot be read or is not an uncompressed or bitfield BMP with
  // sizes inside the file.
  static std::optional<PreviewBitmap> FromBmpFile(const std::string& path, std::string* error);

  // A copy of a packed bitmap as a container hands it out (size bytes).
  static PreviewBitmap FromPacked(const void* data, std::size_t size);

  // A 24-bit bitmap of width x height pixels of one colour (1 to 4096 each).
  static std::optional<PreviewBitmap> Solid(int width, int height, std::uint8_t red, std::uint8_t green,
                                            std::uint8_t blue, std::string* error);

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t packedSize_ = 0;
};

}  // namespace kvxspool
