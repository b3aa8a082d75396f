/*
 * Stores MS JPK job settings and sends them to the port at print time instead of generating raw
 * data. The order is: handshake, then an "XS" record with job id, announced length and an optional
 * time stamp, then a four-byte "XP" record. DescribeFields gives each field the version that
 * introduced it. AfterLoad resets the fields that a record's stored version predates. Each of the
 * two records goes out in its own write.
 */
#include <kvxspooldata/devices/msjpk/StrObMS.h>

#include <kvxspooldata/devices/AbortableWait.h>
#include <kvxspooldata/devices/PageFactoryRegistry.h>
#include <kvxspooldata/host/HostInterfaces.h>

#include "devices/msjpk/MsJpkDialogue.h"

#include <cstdint>
#include <vector>

IMPLEMENT_SERIAL(CStrObMS, CStrObString, 1)

namespace {

const wchar_t kDoPortCommunication[] = L"CStrObMS::DoPortCommunication";

}  // namespace

void CStrObMS::DescribeFields(kvx::RecordVisitor& visitor) {
  // The third argument is the version that added the field. AfterLoad resets exactly the fields
  // whose version exceeds the stored one.
  visitor.Field("m_nJobId", m_nJobId, 2);
  visitor.Field("m_nLength", m_nLength, 2);
  visitor.Field("m_bCopies", m_bCopies, 3);
  visitor.Field("m_nXsFormat", m_nXsFormat, 4);
  visitor.Field("m_strFilterTable", m_strFilterTable, 5);
  visitor.Field("m_strFilter", m_strFilter, 5);
  visitor.Field("m_nFilterReserved", m_nFilterReserved, 5);
  visitor.Field("m_nXpMode", m_nXpMode, 5);
  visitor.Field("m_nXpFlag", m_nXpFlag, 5);
  visitor.Field("m_nDirection", m_nDirection, 5);
  visitor.Field("m_nMaxDirection", m_nMaxDirection, 5);
  visitor.Field("m_nGapA", m_nGapA, 6);
  visitor.Field("m_nGapB", m_nGapB, 6);
}

void CStrObMS::AfterLoad(int storedVersion) {
  // Older records are defined to have 0 and empty texts in every field added
  // later, not whatever the object held before.
  if (storedVersion < 2) m_nJobId = m_nLength = 0;
  if (storedVersion < 3) m_bCopies = 0;
  if (storedVersion < 4) m_nXsFormat = 0;
  if (storedVersion < 5) {
    m_strFilterTable.Empty();
    m_strFilter.Empty();
    m_nFilterReserved = m_nXpMode = m_nXpFlag = m_nDirection = m_nMaxDirection = 0;
  }
  if (storedVersion < 6) m_nGapA = m_nGapB = 0;
}

void CStrObMS::Save(CWriteByteStream* stream) { SaveRecord(stream); }

void CStrObMS::Load(CReadByteStream* stream) { LoadRecord(stream, L"CStrObMS::Load", __LINE__); }

void CStrObMS::CopyData(const CStrOb& other) {
  const int maxDirection = m_nMaxDirection;
  // Keeps the receiving object's m_nMaxDirection whenever the copy succeeds, so copying settings
  // never changes this object's direction limit.
  if (CopyRecord(other)) m_nMaxDirection = maxDirection;
}

COVUIPropertyPage* CStrObMS::CreatePropertyPage(int index) {
  // An index outside the object's pages yields no page.
  if (index < 0 || index >= GetNumPropertyPage()) return nullptr;
  return kvx::CreateRegisteredPage(*this, index);
}

// No raw data: everything this object sends goes through DoPortCommunication.
void CStrObMS::GenRawData() { RawData().Empty(); }

int CStrObMS::DoPortCommunication(IPort* port, CAbortable* abort) {
  using namespace kvx::msjpk;
  // A missing port or an abort returns 0 with nothing written.
  if (port == nullptr || kvx::Aborted(abort)) return 0;
  // If the handshake fails, neither "XS" nor "XP" is sent.
  if (!Handshake(*port, kDoPortCommunication)) return 0;

  std::vector<std::uint8_t> xs;
  // Only format 1 adds the time stamp, which raises the payload from 8 to 12 bytes.
  const bool withTimeStamp = m_nXsFormat == 1;
  AppendTag(xs, "XS", withTimeStamp ? 12 : 8);
  AppendLittleEndian32(xs, static_cast<std::uint32_t>(m_nJobId));
  AppendLittleEndian32(xs, JobLength(*port, m_bCopies, m_nLength, m_nGapA, m_nGapB));
  if (withTimeStamp) AppendLittleEndian32(xs, TimeStamp());
  const bool xsWritten = WriteRecord(*port, xs, kDoPortCommunication);

  std::vector<std::uint8_t> xp;
  AppendTag(xp, "XP", 4);
  xp.push_back(static_cast<std::uint8_t>(m_nXpMode));
  // A direction above the maximum is sent as 1. For example, with a maximum of 2, a direction of 3
  // goes out as 1.
  xp.push_back(static_cast<std::uint8_t>(m_nDirection > m_nMaxDirection ? 1 : m_nDirection));
  xp.push_back(0);
  xp.push_back(m_nXpFlag ? 1 : 0);
  // "XP" is written even when "XS" failed. The result is 1 only if both writes succeeded.
  const bool xpWritten = WriteRecord(*port, xp, kDoPortCommunication);

  return xsWritten && xpWritten ? 1 : 0;
}
