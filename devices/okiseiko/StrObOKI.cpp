/*
 * Sends an OKI printer its parameter block through the universal port. DoPortCommunication first
 * writes the object's settings into the stored m_Block. It then sends a copy whose length int is
 * multiplied by the copy count, so the stored block never holds a scaled length. DescribeFields
 * lists the stored fields for SaveRecord, LoadRecord and CopyRecord alike.
 */
#include <kvxspooldata/devices/okiseiko/StrObOKI.h>

#include <kvxspooldata/devices/AbortableWait.h>
#include <kvxspooldata/devices/PageFactoryRegistry.h>
#include <kvxspooldata/host/HostInterfaces.h>

#include "devices/okiseiko/DeviceBlockFields.h"

IMPLEMENT_SERIAL(CStrObOKI, CStrObString, 1)

namespace {

// The device kind of the OKI printers at the universal port.
constexpr int kDeviceKind = 0;

}  // namespace

void CStrObOKI::DescribeFields(kvx::RecordVisitor& visitor) {
  // Versions 0 and 1 hold the same fields.
  visitor.Field("m_bBidirectional", m_bBidirectional, 0);
  visitor.Field("m_bMoveFullWidth", m_bMoveFullWidth, 0);
  visitor.Field("m_nFeedCorrection", m_nFeedCorrection, 0);
  visitor.Field("m_nPreHeaterTemp", m_nPreHeaterTemp, 0);
  visitor.Field("m_nPrintHeaterTemp", m_nPrintHeaterTemp, 0);
  visitor.Field("m_nAfterHeaterTemp", m_nAfterHeaterTemp, 0);
  visitor.Field("m_bSkip", m_bSkip, 0);
  visitor.Field("m_bCopies", m_bCopies, 0);
  visitor.Block("m_Block", m_Block.data(), m_Block.size(), 0);
}

void CStrObOKI::Save(CWriteByteStream* stream) { SaveRecord(stream); }

void CStrObOKI::Load(CReadByteStream* stream) { LoadRecord(stream, L"CStrObOKI::Load", __LINE__); }

void CStrObOKI::CopyData(const CStrOb& other) { CopyRecord(other); }

COVUIPropertyPage* CStrObOKI::CreatePropertyPage(int index) {
  if (index < 0 || index >= GetNumPropertyPage()) return nullptr;
  return kvx::CreateRegisteredPage(*this, index);
}

void CStrObOKI::GenRawData() { RawData().Empty(); }

int CStrObOKI::DoPortCommunication(IPort* port, CAbortable* abort) {
  using namespace kvx::okiseiko;
  // A skipped object or an aborted job returns 0 without touching the block.
  if (port == nullptr || kvx::Aborted(abort) || m_bSkip) return 0;

  // Settings go into m_Block itself, so a later save keeps them; temperatures are degrees x 9, so
  // 40 becomes 360.
  PutByte(m_Block, kDirectionOffset, m_bBidirectional ? 1 : 0);
  PutInt16(m_Block, kNotFullWidthOffset, m_bMoveFullWidth ? 0 : 1);
  PutInt32(m_Block, kFeedOffset, static_cast<std::uint32_t>(m_nFeedCorrection));
  PutInt32(m_Block, kAfterHeaterOffset, BlockTemperature(m_nAfterHeaterTemp));
  PutInt32(m_Block, kPrintHeaterOffset, BlockTemperature(m_nPrintHeaterTemp));
  PutInt32(m_Block, kPreHeaterOffset, BlockTemperature(m_nPreHeaterTemp));

  // Scaling works on this copy: with length 1000 and 3 copies the port gets 3000 while m_Block
  // keeps 1000, so repeated sends do not compound; one copy, or m_bCopies off, sends the length
  // unchanged.
  std::array<std::uint8_t, kBlockSize> sent = m_Block;
  const int copies = port->GetNumCopies();
  if (copies >= 2 && m_bCopies) {
    PutInt32(sent, kLengthOffset, GetInt32(sent, kLengthOffset) * static_cast<std::uint32_t>(copies));
  }
  return port->SendDeviceBlock(sent.data(), kBlockSize, kDeviceKind, 0, nullptr);
}
