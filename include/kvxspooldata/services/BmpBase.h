// A device-independent bitmap as the job page previews carry it: header,
// colour table (or colour masks) and pixels, packed one after the other.
#pragma once

#include <kvxspooldata/platform/WinTypes.h>

#include <cstdint>

class CBmpBase {
 public:
  // The largest packed bitmap the spool file can describe (its size is kept
  // in 32 bits and handed out as an int).
  static constexpr std::uint64_t kMaxPackedDibSize = 0x7FFFFFFF;

  // Reads the header of info (null gives an empty bitmap). Only the header is
  // read; info is not kept.
  explicit CBmpBase(const BITMAPINFO* info);

  const BITMAPINFOHEADER& Header() const { return header_; }

  // Bytes between the header and the pixels, counted as Windows does:
  // biClrUsed entries when it is nonzero, else 1 << biBitCount entries for
  // 1, 4 and 8 bits and none for other depths; four bytes per entry. A
  // BI_BITFIELDS bitmap of 16 or 32 bits with a 40-byte header has its three
  // DWORD colour masks there as well (12 bytes); later header versions hold
  // the masks inside the header.
  std::uint64_t PaletteBytes() const;

  // Bytes of the pixels: biSizeImage, or, when that is 0 for an
  // uncompressed bitmap (which Windows allows), the rows' size computed from
  // width, height and depth (rows padded to four bytes).
  std::uint64_t ImageBytes() const;

  // biSize + PaletteBytes() + ImageBytes(), or 0 when there is no bitmap or
  // the sum exceeds kMaxPackedDibSize.
  std::uint64_t SizeOfPackedDib() const;

 private:
  BITMAPINFOHEADER header_{};
};
