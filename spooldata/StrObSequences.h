// The sequence writer and reader of a type-2 section: object records, each an
// 8-byte head (marker 0xFFFFFFFF, length of what follows) and the object as
// its Save wrote it.
#pragma once

#include <kvxspooldata/spooldata/SpoolData.h>

#include <cstdint>
#include <string>

class CSpoolDataImp;
struct CRuntimeClass;

class CWriteStrObSequenceImp : public CWriteStrObSequence {
 public:
  explicit CWriteStrObSequenceImp(CSpoolDataImp* container) : m_pContainer(container) {}

  BOOL BeginObject(CStrOb* object) override;
  void EndObject() override;

 private:
  CSpoolDataImp* m_pContainer;
  std::uint64_t m_nRecordStart = 0;
  CStrOb* m_pObject = nullptr;
  bool m_bRecordOpen = false;
};

// Reads the records of one section. Every record lies in the section's own
// part file, between the end of the section header and the end of the
// section's data: a section may run past the nominal end of its part, and the
// next section then starts in a later part below the section's end.
class CReadStrObSequenceImp : public CReadStrObSequence {
 public:
  CReadStrObSequenceImp(CSpoolDataImp* container, std::uint64_t part, std::uint64_t first, std::uint64_t end)
      : m_pContainer(container), m_nPart(part), m_nPosition(first), m_nEnd(end) {}

  CStrOb* GetNextObject() override;
  CStringA GetLastClassName() override { return m_strRecordName; }

 private:
  CStrOb* ReadRecord();
  CRuntimeClass* LookUp(const CStringA& name);

  CSpoolDataImp* m_pContainer;
  std::uint64_t m_nPart;
  // Positions in the part file.
  std::uint64_t m_nPosition;
  std::uint64_t m_nEnd;
  bool m_bLengthChecked = false;
  // The class of the record read last: sequences repeat classes often.
  std::string m_strLastName;
  // The class name stored in the record that GetNextObject read last.
  CStringA m_strRecordName;
  CRuntimeClass* m_pLastClass = nullptr;
};
