#include <kvxspooldata/devices/commandtext/StrObCanonCHMP.h>

#include <kvxspooldata/host/HostInterfaces.h>
#include <kvxspooldata/services/StringServices.h>

#include <cstdint>
#include <string>
#include <string_view>

IMPLEMENT_SERIAL(CStrObCanonCHMP, CStrObString, 1)

namespace {

bool Aborted(CAbortable* abort) { return abort != nullptr && abort->IsAborted() != 0; }

// Replaces every occurrence of from in text by to (zero bytes included).
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// height + (copies - 1) x step, rounded to a whole number, as text.
void GrowHeight(CStringA& height, double step, int copies) {
  const double grown = (copies - 1) * step + LeadingDoubleFromString(height.GetString());
  height.Format("%.*f", 0, grown);
}

}  // namespace

void CStrObCanonCHMP::DescribeFields(kvx::RecordVisitor& visitor) {
  // Versions 0 and 1 hold the same fields.
  visitor.Field("m_strCommand", m_strCommand, 0);
  visitor.Field("m_strPageHeight", m_strPageHeight, 0);
  visitor.Field("m_strPrintHeight", m_strPrintHeight, 0);
  visitor.Field("m_dCopyStep", m_dCopyStep, 0);
  visitor.Field("m_bCopies", m_bCopies, 0);
}

void CStrObCanonCHMP::Save(CWriteByteStream* stream) { SaveRecord(stream); }

void CStrObCanonCHMP::Load(CReadByteStream* stream) { LoadRecord(stream, L"CStrObCanonCHMP::Load", __LINE__); }

void CStrObCanonCHMP::CopyData(const CStrOb& other) { CopyRecord(other); }

void CStrObCanonCHMP::GenRawData() { RawData().Empty(); }

int CStrObCanonCHMP::DoPortCommunication(IPort* port, CAbortable* abort) {
  if (port == nullptr || Aborted(abort)) return 0;
  const int copies = port->GetNumCopies();
  if (copies >= 2 && m_bCopies) {
    GrowHeight(m_strPageHeight, m_dCopyStep, copies);
    GrowHeight(m_strPrintHeight, m_dCopyStep, copies);
  }
  ReplaceAll(m_strCommand.str(), kPageHeightPlaceholder, m_strPageHeight.view());
  ReplaceAll(m_strCommand.str(), kPrintHeightPlaceholder, m_strPrintHeight.view());
  std::uint32_t written = 0;
  return port->Write(m_strCommand.GetString(), static_cast<std::uint32_t>(m_strCommand.GetLength()), &written) & 1;
}
