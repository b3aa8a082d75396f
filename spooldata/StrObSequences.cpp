/*
 * Writes and reads the object records of a section. The writer puts down a head whose length is
 * zero before an object's bytes, and patches the real length in once the object ends. The reader
 * walks the heads between its current position and its end position. For each record it creates an
 * object from the class name that starts the record, then loads it from a stream given that
 * record's start and length. BeginObject must come before the object's writes and EndObject after
 * them. The reader keeps its position, its end and the class it looked up last across calls.
 */
#include "spooldata/StrObSequences.h"

#include <kvxspooldata/platform/File.h>
#include <kvxspooldata/platform/StringException.h>
#include <kvxspooldata/spooldata/StrOb.h>
#include <kvxspooldata/spooldata/StreamObjectClasses.h>

#include "spooldata/SpoolDataImp.h"
#include "spooldata/SpoolFormat.h"

#include <memory>

using namespace kvx::spool;

BOOL CWriteStrObSequenceImp::BeginObject(CStrOb* object) {
  CWriteByteStream* stream = m_pContainer->GetWriteByteStream();
  if (!stream) return FALSE;
  m_pObject = object;
  // The head's own offset, so EndObject can overwrite it and derive the payload length from the
  // position it reaches.
  m_nRecordStart = m_pContainer->CurrentPosition();
  unsigned char head[kRecordHeadSize];
  EncodeFixed32(head + kRecordMarkerOffset, kRecordMarker);
  // Zero until EndObject patches it; a record whose object never ends keeps this zero length.
  EncodeFixed32(head + kRecordLengthOffset, 0);
  stream->WriteBytes(head, sizeof head);
  m_bRecordOpen = true;
  return TRUE;
}

void CWriteStrObSequenceImp::EndObject() {
  // Without an open record, a current file or a stream, nothing is patched and the head keeps its
  // zero length.
  if (!m_bRecordOpen || !m_pContainer->HasCurrentFile() || !m_pContainer->GetWriteByteStream()) return;
  m_bRecordOpen = false;
  m_pObject = nullptr;
  const std::uint64_t end = m_pContainer->CurrentPosition();
  unsigned char head[kRecordHeadSize];
  EncodeFixed32(head + kRecordMarkerOffset, kRecordMarker);
  // Only the bytes after the head are counted: a head at 100 followed by 40 object bytes ends at
  // 100 + head size + 40, which gives 40.
  EncodeFixed32(head + kRecordLengthOffset, static_cast<std::uint32_t>(end - m_nRecordStart - kRecordHeadSize));
  try {
    m_pContainer->PatchCurrent(m_nRecordStart, head, sizeof head);
  } catch (const CFileException& error) {
    // A failed patch is recorded on the container and not rethrown.
    m_pContainer->RecordFileError(error);
  }
}

CRuntimeClass* CReadStrObSequenceImp::LookUp(const CStringA& name) {
  // A one-entry cache, so consecutive records of the same class skip the registry lookup; a failed
  // lookup leaves the cache as it was.
  if (m_pLastClass && name.str() == m_strLastName) return m_pLastClass;
  kvx::EnsureStreamObjectClassesLinked();
  CRuntimeClass* runtimeClass = CRuntimeClass::FromName(name.GetString());
  if (runtimeClass) {
    m_strLastName = name.str();
    m_pLastClass = runtimeClass;
  }
  return runtimeClass;
}

CStrOb* CReadStrObSequenceImp::ReadRecord() {
  m_pContainer->SelectReadPart(m_nPart);
  if (!m_bLengthChecked) {
    // A file cut short inside the section fails here, before any record.
    m_bLengthChecked = true;
    // Checked once per reader: if the part file does not reach m_nEnd, the position jumps to the
    // end so later calls return nullptr.
    if (!m_pContainer->CurrentFileHolds(m_nEnd)) {
      m_nPosition = m_nEnd;
      m_pContainer->FailNotEnoughData(__LINE__);
    }
  }
  const std::uint64_t left = m_nEnd - m_nPosition;
  unsigned char head[kRecordHeadSize] = {};
  // Near the end less than a full head may remain; only those bytes are asked for, so the read
  // never crosses m_nEnd.
  const std::size_t want = left < kRecordHeadSize ? static_cast<std::size_t>(left) : kRecordHeadSize;
  m_pContainer->SeekCurrent(m_nPosition);
  const std::size_t got = m_pContainer->ReadCurrent(head, want);
  // Fewer than four bytes or a different marker means the records are over, and the file is
  // rewound to where the non-record starts.
  if (got < 4 || DecodeFixed32(head + kRecordMarkerOffset) != kRecordMarker) {
    // Not a record: the sequence ends here.
    m_pContainer->SeekCurrent(m_nPosition);
    // Only a short read counts as damage; a complete non-record just ends the sequence.
    if (got < want) m_pContainer->FailNotEnoughData(__LINE__);
    m_nPosition = m_nEnd;
    return nullptr;
  }
  // A marker whose length field is cut off is damage.
  if (got < kRecordHeadSize) m_pContainer->FailNotEnoughData(__LINE__);
  const std::uint64_t start = m_nPosition + kRecordHeadSize;
  const std::uint32_t length = DecodeFixed32(head + kRecordLengthOffset);
  // Subtracting from m_nEnd instead of adding to start keeps a huge damaged length from wrapping
  // around.
  if (length > m_nEnd - start) {
    m_nPosition = m_nEnd;
    m_pContainer->FailNotEnoughData(__LINE__);
  }
  // The next record starts after this one, whatever its Load consumes.
  m_nPosition = start + length;

  // The record stream gets this record's start and length, and Load reads through it.
  CReadByteStreamImp record(m_pContainer, length, start);
  CStringA name;
  CStrOb::ReadString(&record, name);
  m_strRecordName = name;
  CRuntimeClass* runtimeClass = LookUp(name);
  // For an unknown class the result is nullptr, but the position is already past the record, and
  // GetLastClassName still reports the stored name.
  if (!runtimeClass) return nullptr;
  std::unique_ptr<CObject> created(runtimeClass->CreateObject());
  auto* object = dynamic_cast<CStrOb*>(created.get());
  if (!object) return nullptr;
  object->Load(&record);
  // Ownership passes to the caller only after Load returns; if Load throws, the unique_ptr deletes
  // the object.
  created.release();
  return object;
}

CStrOb* CReadStrObSequenceImp::GetNextObject() {
  // Cleared first, so a call that reads nothing reports an empty class name.
  m_strRecordName.Empty();
  if (m_nPosition >= m_nEnd || !m_pContainer->IsReading()) return nullptr;
  try {
    return ReadRecord();
  } catch (const CFileException& error) {
    m_pContainer->RecordFileError(error);
    // File errors are recorded on the container and rethrown as a CStringException; any other
    // exception becomes a CStringException naming this place.
    ThrowStringException(&error, __LINE__, L"SpoolDataImp");
  } catch (...) {
    ThrowStringException(CStringW(L"Unknown Exception in ") + CodeLineInfo(__LINE__, L"SpoolDataImp"));
  }
}
