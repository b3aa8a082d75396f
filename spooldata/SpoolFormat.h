// The bytes of a spool file: the file header, the section header, the object
// record head and the preview table entry, with their encoders and decoders.
// docs/spool-file-format.md describes the same layout in prose.
//
// All numbers are little-endian. An offset is a position in the job's logical
// byte space: with a part size S, logical offset X lies in part X / S at byte
// X % S of that part's file. Offset 0 means "absent" wherever an offset can be
// absent, since nothing but the file header starts at 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kvx::spool {

// ---- File header: 144 bytes at offset 0 of the main file -------------------

constexpr std::uint32_t kMagic = 0x464C5053;  // "SPLF"
constexpr std::uint32_t kFormatVersion = 6;   // written by this library
constexpr std::uint32_t kFirstRejectedVersion = 7;

constexpr std::size_t kFileHeaderSize = 144;
// The part of the header that a forward reader re-reads while the job grows.
constexpr std::size_t kForwardHeaderSize = 96;

constexpr std::size_t kMagicOffset = 0;             // 4
constexpr std::size_t kVersionOffset = 4;           // 4
constexpr std::size_t kKind2CountOffset = 8;        // 4: counter when the last section ended
constexpr std::size_t kCompleteOffset = 12;         // 4: nonzero: no further section
constexpr std::size_t kTotalDataSizeOffset = 16;    // 8
constexpr std::size_t kDataRateOffset = 24;         // 8: bytes per second
constexpr std::size_t kPartSizeOffset = 32;         // 8, signed
constexpr std::size_t kHighestPartOffset = 40;      // 4
constexpr std::size_t kReserved44Offset = 44;       // 4
constexpr std::size_t kJobNameOffset = 48;          // 8
constexpr std::size_t kPropertiesOffset = 56;       // 8
constexpr std::size_t kEndOfDataOffset = 64;        // 8: where the next item or section goes
constexpr std::size_t kStartSectionOffset = 72;     // 8
constexpr std::size_t kMarkAOffset = 80;            // 8
constexpr std::size_t kMarkBOffset = 88;            // 8: last section in versions 1 to 5
constexpr std::size_t kJobPreviewOffset = 96;       // 8: single preview, version 2 only
constexpr std::size_t kPreviewCountOffset = 104;    // 4: version 3 and later
constexpr std::size_t kReserved108Offset = 108;     // 4
constexpr std::size_t kPreviewTableOffset = 112;    // 8: version 3 and later
constexpr std::size_t kReserved120Offset = 120;     // 8
constexpr std::size_t kCommentOffset = 128;         // 8: version 5 and later
constexpr std::size_t kLastSectionOffset = 136;     // 8: version 6

static_assert(kMarkBOffset + 8 == kForwardHeaderSize, "the forward header ends after mark B");
static_assert(kLastSectionOffset + 8 == kFileHeaderSize, "the file header is 144 bytes");

// The job name is written directly after the header.
constexpr std::uint64_t kJobNamePosition = kFileHeaderSize;
constexpr std::int64_t kDefaultPartSize = 0x7FFFFFFFFFFFFFFF;
constexpr int kDefaultPartReserve = 0x7FFFFFFF;

// Version thresholds of the reader.
constexpr std::uint32_t kVersionSinglePreview = 2;   // offset 96 holds a preview (2 only)
constexpr std::uint32_t kVersionPreviewTable = 3;
constexpr std::uint32_t kVersionComment = 5;         // also: start mode 1 walks to kind 2
constexpr std::uint32_t kVersionLongSections = 6;    // 40-byte section headers

// ---- Length-prefixed items: a 4-byte length L, then L bytes -----------------

constexpr std::size_t kItemLengthSize = 4;

// ---- Section header ---------------------------------------------------------

constexpr std::uint64_t kSectionMarker = 0xEEEEEEEEEEEEEEEEull;
constexpr std::size_t kSectionHeaderSize = 40;    // version 6
constexpr std::size_t kOldSectionHeaderSize = 32; // versions 1 to 5: no previous link

constexpr std::size_t kSectionMarkerOffset = 0;    // 8
constexpr std::size_t kSectionNextOffset = 8;      // 8: 0 while open
constexpr std::size_t kSectionDataSizeOffset = 16; // 4
constexpr std::size_t kSectionKindOffset = 20;     // 4
constexpr std::size_t kSectionCounterOffset = 24;  // 4
constexpr std::size_t kSectionTypeOffset = 28;     // 4
constexpr std::size_t kSectionPreviousOffset = 32; // 8: version 6 only

static_assert(kSectionTypeOffset + 4 == kOldSectionHeaderSize, "old section headers end after the type");
static_assert(kSectionPreviousOffset + 8 == kSectionHeaderSize, "section headers are 40 bytes");

constexpr std::uint32_t kSectionTypeRaw = 1;
constexpr std::uint32_t kSectionTypeSequence = 2;

inline std::size_t SectionHeaderSize(std::uint32_t version) {
  return version >= kVersionLongSections ? kSectionHeaderSize : kOldSectionHeaderSize;
}

// ---- Object record: 8-byte head, then the record's bytes --------------------

constexpr std::uint32_t kRecordMarker = 0xFFFFFFFF;
constexpr std::size_t kRecordHeadSize = 8;  // marker, length of what follows
constexpr std::size_t kRecordMarkerOffset = 0;
constexpr std::size_t kRecordLengthOffset = 4;
static_assert(kRecordLengthOffset + 4 == kRecordHeadSize, "the record head is 8 bytes");

// ---- Job page preview table entry -------------------------------------------

constexpr std::size_t kPreviewEntrySize = 32;
constexpr std::size_t kPreviewEntryReservedSize = 16;
constexpr std::size_t kPreviewEntryOffsetOffset = 16;  // 8: 0 while not set
constexpr std::size_t kPreviewEntrySizeOffset = 24;    // 4
constexpr std::size_t kPreviewEntryPaddingOffset = 28; // 4
static_assert(kPreviewEntryPaddingOffset + 4 == kPreviewEntrySize, "preview table entries are 32 bytes");

// ---- Coding ------------------------------------------------------------------

inline void EncodeFixed32(unsigned char* dst, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) dst[i] = static_cast<unsigned char>(value >> (8 * i));
}
inline void EncodeFixed64(unsigned char* dst, std::uint64_t value) {
  for (int i = 0; i < 8; ++i) dst[i] = static_cast<unsigned char>(value >> (8 * i));
}
inline std::uint32_t DecodeFixed32(const unsigned char* src) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | src[i];
  return value;
}
inline std::uint64_t DecodeFixed64(const unsigned char* src) {
  std::uint64_t value = 0;
  for (int i = 7; i >= 0; --i) value = (value << 8) | src[i];
  return value;
}

// The file header field by field.
struct FileHeader {
  std::uint32_t magic = 0;
  std::uint32_t version = 0;
  std::uint32_t kind2Count = 0;
  std::uint32_t complete = 0;
  std::uint64_t totalDataSize = 0;
  std::uint64_t dataRate = 0;
  std::int64_t partSize = 0;
  std::uint32_t highestPart = 0;
  std::uint32_t reserved44 = 0;
  std::uint64_t jobName = 0;
  std::uint64_t properties = 0;
  std::uint64_t endOfData = 0;
  std::uint64_t startSection = 0;
  std::uint64_t markA = 0;
  std::uint64_t markB = 0;
  std::uint64_t jobPreview = 0;
  std::uint32_t previewCount = 0;
  std::uint32_t reserved108 = 0;
  std::uint64_t previewTable = 0;
  std::uint64_t reserved120 = 0;
  std::uint64_t comment = 0;
  std::uint64_t lastSection = 0;

  void Encode(unsigned char (&out)[kFileHeaderSize]) const;
  // The first 96 bytes: what a forward reader re-reads.
  void DecodeForward(const unsigned char* in);
  // Bytes 96 to 143 (in points at byte 96).
  void DecodeBack(const unsigned char* in);
};

inline void FileHeader::Encode(unsigned char (&out)[kFileHeaderSize]) const {
  std::memset(out, 0, sizeof out);
  EncodeFixed32(out + kMagicOffset, magic);
  EncodeFixed32(out + kVersionOffset, version);
  EncodeFixed32(out + kKind2CountOffset, kind2Count);
  EncodeFixed32(out + kCompleteOffset, complete);
  EncodeFixed64(out + kTotalDataSizeOffset, totalDataSize);
  EncodeFixed64(out + kDataRateOffset, dataRate);
  EncodeFixed64(out + kPartSizeOffset, static_cast<std::uint64_t>(partSize));
  EncodeFixed32(out + kHighestPartOffset, highestPart);
  EncodeFixed32(out + kReserved44Offset, reserved44);
  EncodeFixed64(out + kJobNameOffset, jobName);
  EncodeFixed64(out + kPropertiesOffset, properties);
  EncodeFixed64(out + kEndOfDataOffset, endOfData);
  EncodeFixed64(out + kStartSectionOffset, startSection);
  EncodeFixed64(out + kMarkAOffset, markA);
  EncodeFixed64(out + kMarkBOffset, markB);
  EncodeFixed64(out + kJobPreviewOffset, jobPreview);
  EncodeFixed32(out + kPreviewCountOffset, previewCount);
  EncodeFixed32(out + kReserved108Offset, reserved108);
  EncodeFixed64(out + kPreviewTableOffset, previewTable);
  EncodeFixed64(out + kReserved120Offset, reserved120);
  EncodeFixed64(out + kCommentOffset, comment);
  EncodeFixed64(out + kLastSectionOffset, lastSection);
}

inline void FileHeader::DecodeForward(const unsigned char* in) {
  magic = DecodeFixed32(in + kMagicOffset);
  version = DecodeFixed32(in + kVersionOffset);
  kind2Count = DecodeFixed32(in + kKind2CountOffset);
  complete = DecodeFixed32(in + kCompleteOffset);
  totalDataSize = DecodeFixed64(in + kTotalDataSizeOffset);
  dataRate = DecodeFixed64(in + kDataRateOffset);
  partSize = static_cast<std::int64_t>(DecodeFixed64(in + kPartSizeOffset));
  highestPart = DecodeFixed32(in + kHighestPartOffset);
  reserved44 = DecodeFixed32(in + kReserved44Offset);
  jobName = DecodeFixed64(in + kJobNameOffset);
  properties = DecodeFixed64(in + kPropertiesOffset);
  endOfData = DecodeFixed64(in + kEndOfDataOffset);
  startSection = DecodeFixed64(in + kStartSectionOffset);
  markA = DecodeFixed64(in + kMarkAOffset);
  markB = DecodeFixed64(in + kMarkBOffset);
}

inline void FileHeader::DecodeBack(const unsigned char* in) {
  in -= kForwardHeaderSize;
  jobPreview = DecodeFixed64(in + kJobPreviewOffset);
  previewCount = DecodeFixed32(in + kPreviewCountOffset);
  reserved108 = DecodeFixed32(in + kReserved108Offset);
  previewTable = DecodeFixed64(in + kPreviewTableOffset);
  reserved120 = DecodeFixed64(in + kReserved120Offset);
  comment = DecodeFixed64(in + kCommentOffset);
  lastSection = DecodeFixed64(in + kLastSectionOffset);
}

// A section header. The reader fills previous with 0 for 32-byte headers.
struct SectionHeader {
  std::uint64_t marker = kSectionMarker;
  std::uint64_t next = 0;
  std::uint32_t dataSize = 0;
  std::uint32_t kind = 0;
  std::uint32_t counter = 0;
  std::uint32_t type = 0;
  std::uint64_t previous = 0;

  void Encode(unsigned char (&out)[kSectionHeaderSize]) const {
    EncodeFixed64(out + kSectionMarkerOffset, marker);
    EncodeFixed64(out + kSectionNextOffset, next);
    EncodeFixed32(out + kSectionDataSizeOffset, dataSize);
    EncodeFixed32(out + kSectionKindOffset, kind);
    EncodeFixed32(out + kSectionCounterOffset, counter);
    EncodeFixed32(out + kSectionTypeOffset, type);
    EncodeFixed64(out + kSectionPreviousOffset, previous);
  }
  // in holds SectionHeaderSize(version) bytes.
  void Decode(const unsigned char* in, std::uint32_t version) {
    marker = DecodeFixed64(in + kSectionMarkerOffset);
    next = DecodeFixed64(in + kSectionNextOffset);
    dataSize = DecodeFixed32(in + kSectionDataSizeOffset);
    kind = DecodeFixed32(in + kSectionKindOffset);
    counter = DecodeFixed32(in + kSectionCounterOffset);
    type = DecodeFixed32(in + kSectionTypeOffset);
    previous = version >= kVersionLongSections ? DecodeFixed64(in + kSectionPreviousOffset) : 0;
  }
};

// One entry of the job page preview table.
struct PreviewEntry {
  std::uint64_t offset = 0;
  std::uint32_t size = 0;

  void Encode(unsigned char* out) const {
    std::memset(out, 0, kPreviewEntrySize);
    EncodeFixed64(out + kPreviewEntryOffsetOffset, offset);
    EncodeFixed32(out + kPreviewEntrySizeOffset, size);
  }
  void Decode(const unsigned char* in) {
    offset = DecodeFixed64(in + kPreviewEntryOffsetOffset);
    size = DecodeFixed32(in + kPreviewEntrySizeOffset);
  }
};

}  // namespace kvx::spool
