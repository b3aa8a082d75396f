/*
 * Each section-information call passes the section's part, data position and header data size to
 * the container, which opens the stream, builds the sequence or finds the file, while the iterator
 * hands each step to the container's StepSection.
 */
#include "spooldata/SectionIterators.h"

#include "spooldata/StrObSequences.h"

IReadSectionInfo* CReadSectionIterator::GetNextSection(int* notYetAvailable) {
  return m_pContainer->StepSection(m_state, notYetAvailable);
}

void CReadSectionInfo::GetByteStream(CReadByteStream*& stream) {
  stream = m_pContainer->OpenSectionStream(m_nPart, m_nDataPosition, m_header.dataSize);
}

CReadStrObSequence* CReadSectionInfo::CreateSequence() {
  return new CReadStrObSequenceImp(m_pContainer, m_nPart, m_nDataPosition, m_nDataPosition + m_header.dataSize);
}

// FALSE when the container cannot find all of the section's data in one part file; position is
// then left unchanged.
BOOL CReadSectionInfo::GetDataLocation(CStringW& file, std::uint64_t& position) {
  if (!m_pContainer->LocateSectionData(m_nPart, m_nDataPosition, m_header.dataSize, file)) return FALSE;
  position = m_nDataPosition;
  return TRUE;
}
