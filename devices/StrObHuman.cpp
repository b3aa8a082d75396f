// Human printers take one of six parameter blocks through the maker's driver
// behind the universal port, or as raw bytes on any other port.
#include <kvxspooldata/devices/StrObHuman.h>
#include <kvxspooldata/host/HostInterfaces.h>

#include <cwchar>

IMPLEMENT_SERIAL(CStrObHuman, CStrObString, 3)

void CStrObHuman::DescribeFields(kvx::RecordVisitor& visitor) {
  // Blocks A and B and the selector are given no version argument. C to F give 2 and the text
  // gives 3, and AfterLoad clears exactly those for older records.
  visitor.Block("m_BlockA", m_BlockA.data(), m_BlockA.size());
  visitor.Block("m_BlockB", m_BlockB.data(), m_BlockB.size());
  visitor.Field("m_nSelector", m_nSelector);
  visitor.Block("m_BlockC", m_BlockC.data(), m_BlockC.size(), 2);
  visitor.Block("m_BlockD", m_BlockD.data(), m_BlockD.size(), 2);
  visitor.Block("m_BlockE", m_BlockE.data(), m_BlockE.size(), 2);
  visitor.Block("m_BlockF", m_BlockF.data(), m_BlockF.size(), 2);
  visitor.Field("m_strText", m_strText, 3);
}

void CStrObHuman::AfterLoad(int storedVersion) {
  // Older records know only two blocks; the others are defined as zero, not
  // as whatever the object held before.
  if (storedVersion < 2) {
    m_BlockC.fill(0);
    m_BlockD.fill(0);
    m_BlockE.fill(0);
    m_BlockF.fill(0);
  }
  // Records before version 3 carry no text, so it is cleared and no text is sent.
  if (storedVersion < 3) m_strText.Empty();
}

void CStrObHuman::Save(CWriteByteStream* stream) { SaveRecord(stream); }

void CStrObHuman::Load(CReadByteStream* stream) { LoadRecord(stream, L"CStrObHuman::Load", __LINE__); }

void CStrObHuman::CopyData(const CStrOb& other) { CopyRecord(other); }

int CStrObHuman::DoPortCommunication(IPort* port, CAbortable*) {
  if (!port) return 0;
  const std::uint8_t* block = nullptr;
  int size = 0;
  // Selector 1 to 6 picks block A to F. Any other value sends nothing and returns 0.
  switch (m_nSelector) {
    case 1: block = m_BlockA.data(); size = static_cast<int>(m_BlockA.size()); break;
    case 2: block = m_BlockB.data(); size = static_cast<int>(m_BlockB.size()); break;
    case 3: block = m_BlockC.data(); size = static_cast<int>(m_BlockC.size()); break;
    case 4: block = m_BlockD.data(); size = static_cast<int>(m_BlockD.size()); break;
    case 5: block = m_BlockE.data(); size = static_cast<int>(m_BlockE.size()); break;
    case 6: block = m_BlockF.data(); size = static_cast<int>(m_BlockF.size()); break;
    default: return 0;
  }
  const wchar_t* portClass = port->GetPortClassName();
  // Only a port whose class name is exactly OVUniversalPort gets the block through
  // SendDeviceBlock. It is sent with the device kind, the selector, and the text, or null when the
  // text is empty.
  if (portClass && std::wcscmp(portClass, L"OVUniversalPort") == 0) {
    return port->SendDeviceBlock(block, size, kDeviceKind, m_nSelector,
                                 m_strText.IsEmpty() ? nullptr : m_strText.GetString());
  }
  std::uint32_t written = 0;
  // Any other port gets the raw bytes. The written count is not checked; only Write's result is
  // returned.
  return port->Write(block, static_cast<std::uint32_t>(size), &written);
}

// The bytes go out in DoPortCommunication, so the raw data stays empty.
void CStrObHuman::GenRawData() { RawData().Empty(); }
