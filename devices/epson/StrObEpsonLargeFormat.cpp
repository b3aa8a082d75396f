/*
 * Shared base for printers whose start data is split into ordered command parts. Subclasses supply
 * CommandParts; GenRawData joins the parts into the raw data, and WriteCommandParts writes the
 * same parts to a port. DescribeGeometryAndTexts and AppendJobTexts share the page geometry and
 * job texts between subclasses. PageSetupText builds the page setup from these fields and then
 * lets the overridable AdjustPageSetup change it.
 */
#include <kvxspooldata/devices/epson/StrObEpsonLargeFormat.h>

#include <kvxspooldata/devices/PageFactoryRegistry.h>

#include "devices/epson/EpsonPortParts.h"
#include "devices/epson/EpsonRemoteCommands.h"

IMPLEMENT_DYNAMIC(CStrObEpsonLargeFormat, CStrObString)

void CStrObEpsonLargeFormat::Save(CWriteByteStream* stream) { SaveRecord(stream); }

void CStrObEpsonLargeFormat::Load(CReadByteStream* stream) {
  // The runtime class name makes the load label name the subclass actually loaded, e.g.
  // "CStrObEpsonS30600::Load".
  const CStringW function = CStringW(GetRuntimeClass()->m_lpszClassName) + L"::Load";
  LoadRecord(stream, function.GetString(), __LINE__);
}

void CStrObEpsonLargeFormat::CopyData(const CStrOb& other) { CopyRecord(other); }

COVUIPropertyPage* CStrObEpsonLargeFormat::CreatePropertyPage(int index) {
  if (index < 0 || index >= GetNumPropertyPage()) return nullptr;
  return kvx::CreateRegisteredPage(*this, index);
}

void CStrObEpsonLargeFormat::GenRawData() {
  CStringA raw;
  // Parts are concatenated in the order CommandParts returns them; an empty part adds nothing.
  for (const CStringA& part : CommandParts()) raw += part;
  RawData() = raw;
}

int CStrObEpsonLargeFormat::WriteCommandParts(IPort* port, CAbortable* abort, const wchar_t* function) const {
  // Maps the helper's success to 1 and its failure to 0.
  return kvx::epson::WriteParts(port, abort, CommandParts(), function) ? 1 : 0;
}

// horizontalDivisorFirst only swaps the order of the two unit divisor fields; since is applied to
// every field listed here.
void CStrObEpsonLargeFormat::DescribeGeometryAndTexts(kvx::RecordVisitor& visitor, bool horizontalDivisorFirst,
                                                      int since) {
  visitor.Field("m_nWeaveCode", m_nWeaveCode, since);
  visitor.Field("m_nPageFormatTop", m_nPageFormatTop, since);
  visitor.Field("m_nPageFormatBottom", m_nPageFormatBottom, since);
  visitor.Field("m_nPaperWidth", m_nPaperWidth, since);
  visitor.Field("m_nPaperLength", m_nPaperLength, since);
  visitor.Field("m_nReserved1", m_nReserved1, since);
  visitor.Field("m_nReserved2", m_nReserved2, since);
  if (horizontalDivisorFirst) {
    visitor.Field("m_nUnitDivisorHorizontal", m_nUnitDivisorHorizontal, since);
    visitor.Field("m_nUnitDivisorVertical", m_nUnitDivisorVertical, since);
  } else {
    visitor.Field("m_nUnitDivisorVertical", m_nUnitDivisorVertical, since);
    visitor.Field("m_nUnitDivisorHorizontal", m_nUnitDivisorHorizontal, since);
  }
  visitor.Field("m_strJobName", m_strJobName, since);
  visitor.Field("m_strUserName", m_strUserName, since);
  visitor.Field("m_strHeaderText1", m_strHeaderText1, since);
  visitor.Field("m_strHeaderText2", m_strHeaderText2, since);
  visitor.Field("m_strStoredText", m_strStoredText, since);
  visitor.Field("m_strHostName", m_strHostName, since);
}

void CStrObEpsonLargeFormat::AppendJobTexts(CStringA& text) const {
  // Texts go in the order job name, host name, user name, header text 1, header text 2;
  // m_strStoredText is not sent.
  kvx::epson::AppendJobTexts(text, {m_strJobName, m_strHostName, m_strUserName, m_strHeaderText1, m_strHeaderText2});
}

CStringA CStrObEpsonLargeFormat::GetStartString() {
  // Regenerates first, so the returned text reflects the current fields rather than an earlier
  // GenRawData.
  GenRawData();
  return RawData();
}

// The default hook leaves the setup as PageSetupText built it; subclasses override it to add or
// replace values.
void CStrObEpsonLargeFormat::AdjustPageSetup(kvx::epson::PageSetup&) const {}

CStringA CStrObEpsonLargeFormat::PageSetupText() const {
  kvx::epson::PageSetup setup;
  // Only print direction 1 makes this setup unidirectional.
  setup.unidirectional = m_nPrintDirection == 1;
  setup.unitVertical = m_nUnitDivisorVertical;
  setup.unitHorizontal = m_nUnitDivisorHorizontal;
  setup.weaveFirst = 1;
  // The weave code is offset by 240 before it becomes the byte; e.g. code 3 sends 243.
  setup.weaveSecond = kvx::epson::Byte(static_cast<unsigned>(m_nWeaveCode) + 240u);
  setup.dotSize = m_nDotSize;
  setup.pageFormatTop = m_nPageFormatTop;
  setup.pageFormatBottom = m_nPageFormatBottom;
  setup.paperWidth = m_nPaperWidth;
  setup.paperLength = m_nPaperLength;
  setup.resolutionVertical = m_nUnitDivisorVertical;
  setup.resolutionHorizontal = m_nUnitDivisorHorizontal;
  // Runs after all base values are set, so an override can replace any of them, such as the
  // resolution divisors.
  AdjustPageSetup(setup);
  CStringA text;
  kvx::epson::AppendPageSetup(text, setup);
  return text;
}
