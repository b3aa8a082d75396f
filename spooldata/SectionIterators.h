// The section iterators (forward and reverse) and the information about the
// section returned last. Both are owned by the container.
#pragma once

#include <kvxspooldata/spooldata/SpoolData.h>

#include "spooldata/SpoolDataImp.h"
#include "spooldata/SpoolFormat.h"

#include <cstdint>

// Keeps no position of its own: each GetNextSection passes m_state by reference to the container's
// StepSection, which updates it, so the stepping state lasts as long as the iterator.
class CReadSectionIterator : public IReadSectionIterator {
 public:
  // The start and stop modes are stored as given for the container to interpret; every other state
  // field keeps its default (forward, not started, candidate 0).
  CReadSectionIterator(CSpoolDataImp* container, int startMode, int stopMode) : m_pContainer(container) {
    m_state.startMode = startMode;
    m_state.stopMode = stopMode;
  }
  IReadSectionInfo* GetNextSection(int* notYetAvailable) override;

 protected:
  CSpoolDataImp* m_pContainer;
  SectionIteratorState m_state;
};

// Differs from the forward iterator only in the reverse flag, so the same StepSection steps the
// links the other way.
class CReadSectionIteratorReverse : public CReadSectionIterator {
 public:
  CReadSectionIteratorReverse(CSpoolDataImp* container, int startMode, int stopMode)
      : CReadSectionIterator(container, startMode, stopMode) {
    m_state.reverse = true;
  }
};

// A snapshot of one section header and where it was found: m_nOffset is the header's logical
// offset, while m_nPart and m_nDataPosition locate the data in a part file, and the data methods
// pass these to the container.
class CReadSectionInfo final : public IReadSectionInfo {
 public:
  CReadSectionInfo(CSpoolDataImp* container, std::uint64_t offset, const kvx::spool::SectionHeader& header,
                   std::uint64_t part, std::uint64_t dataPosition)
      : m_pContainer(container), m_nOffset(offset), m_header(header), m_nPart(part), m_nDataPosition(dataPosition) {}
  ~CReadSectionInfo() = default;

  BOOL IsSequence() override { return m_header.type == kvx::spool::kSectionTypeSequence; }
  BOOL IsKind3Or5() override { return m_header.kind == 3 || m_header.kind == 5; }
  int GetCounter() override { return static_cast<int>(m_header.counter); }
  void GetByteStream(CReadByteStream*& stream) override;
  CReadStrObSequence* CreateSequence() override;
  BOOL GetDataLocation(CStringW& file, std::uint64_t& position) override;
  // Copies the header as it was read, with no file access, so it always returns TRUE.
  BOOL GetHeaderFields(SpoolSectionHeaderFields& fields) override {
    fields.offset = m_nOffset;
    fields.next = m_header.next;
    fields.dataSize = m_header.dataSize;
    fields.kind = static_cast<int>(m_header.kind);
    fields.counter = static_cast<int>(m_header.counter);
    fields.type = static_cast<int>(m_header.type);
    fields.previous = m_header.previous;
    return TRUE;
  }

  std::uint64_t Offset() const { return m_nOffset; }
  const kvx::spool::SectionHeader& Header() const { return m_header; }

 private:
  CSpoolDataImp* m_pContainer;
  std::uint64_t m_nOffset;
  kvx::spool::SectionHeader m_header;
  std::uint64_t m_nPart;
  // The first data byte's position in the part file.
  std::uint64_t m_nDataPosition;
};
