/*
 * Sends one command built from a stored template, with two placeholders replaced by a page height
 * and a print height. When the port reports two or more copies and m_bCopies is set, both heights
 * first grow by one step per extra copy. ReplaceAll counts matches first, so an over-long result
 * is refused before anything is copied. The filled command then goes out in a single Write.
 */
#include <kvxspooldata/devices/commandtext/StrObCanonCHMP.h>

#include <kvxspooldata/devices/AbortableWait.h>
#include <kvxspooldata/host/HostInterfaces.h>
#include <kvxspooldata/services/LogReporter.h>
#include <kvxspooldata/services/StringServices.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

IMPLEMENT_SERIAL(CStrObCanonCHMP, CStrObString, 1)

namespace {

const wchar_t kSourceFile[] = L"StrObCanonCHMP";

// Replaces every occurrence of from in text by to (zero bytes included).
// The texts come from the spool file: when the result would be longer than
// one write can carry, text stays as it is and the result is false.
bool ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  // This first pass only counts. Matches never overlap, because each search resumes after the
  // previous match.
  std::uint64_t count = 0;
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + from.size())) ++count;
  // Example: a 10-byte text with three matches of a 2-byte placeholder and a 5-byte replacement
  // gives 10 - 6 + 15 = 19 bytes. The subtraction cannot underflow, because the matches do not
  // overlap.
  const std::uint64_t length = text.size() - count * from.size() + count * to.size();
  // Write takes a 32-bit length, so the largest uint32 value is the limit.
  if (length > std::numeric_limits<std::uint32_t>::max()) {
    KvxLog(DebugLevels::Error, kSourceFile, __LINE__,
           L"***%s: the filled command of %llu bytes is too long for one write; nothing is sent",
           L"CStrObCanonCHMP::DoPortCommunication", static_cast<unsigned long long>(length));
    return false;
  }
  std::string filled;
  filled.reserve(static_cast<std::size_t>(length));
  std::size_t start = 0;
  // The second pass copies the text between matches into a new string, adds the replacement for
  // each match, and then moves the result in.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, start)) {
    filled.append(text, start, at - start).append(to);
    start = at + from.size();
  }
  filled.append(text, start, std::string::npos);
  text = std::move(filled);
  return true;
}

// height + (copies - 1) x step, rounded to a whole number, as text.
void GrowHeight(CStringA& height, double step, int copies) {
  // Example: height "100", step 2.5 and 3 copies give 2 × 2.5 + 100 = 105, written back as "105".
  // The zero precision rounds any fraction.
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
  if (port == nullptr || kvx::Aborted(abort)) return 0;
  const int copies = port->GetNumCopies();
  // With a single copy, or the option off, the heights stay as stored.
  if (copies >= 2 && m_bCopies) {
    GrowHeight(m_strPageHeight, m_dCopyStep, copies);
    GrowHeight(m_strPrintHeight, m_dCopyStep, copies);
  }
  // If the page-height replacement fails, the print height is not tried. Either failure sends
  // nothing.
  if (!ReplaceAll(m_strCommand.str(), kPageHeightPlaceholder, m_strPageHeight.view()) ||
      !ReplaceAll(m_strCommand.str(), kPrintHeightPlaceholder, m_strPrintHeight.view())) {
    return 0;
  }
  std::uint32_t written = 0;
  // Only bit 0 of Write's result is returned.
  return port->Write(m_strCommand.GetString(), static_cast<std::uint32_t>(m_strCommand.GetLength()), &written) & 1;
}
