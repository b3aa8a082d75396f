/*
 * Turns a stored set of Roland print settings into PJL text. The fields are stored through
 * DescribeFields. GenRawData fills the stored template with a resolution, passes and dot
 * descriptor and the settings, appends optional "@PJL SET" lines, and passes the text through
 * preProcess into the raw data. GetString regenerates the text on every call. m_bSkipTemplate
 * leaves out the template part. Load always clears it, and CopyData carries it over only when the
 * record copy succeeds.
 */
#include <kvxspooldata/devices/roland/StrObRoland01.h>

#include <kvxspooldata/devices/PageFactoryRegistry.h>
#include <kvxspooldata/services/CommandText.h>
#include <kvxspooldata/services/LogReporter.h>

#include <array>
#include <cstddef>

IMPLEMENT_SERIAL(CStrObRoland01, CStrObString, 1)

namespace {

const wchar_t kSourceFile[] = L"StrObRoland01";
const wchar_t kGenRawData[] = L"CStrObRoland01::GenRawData";

// The values the PJL template may take, in order: descriptor, X and Y
// resolution, "ON"/"OFF", base passes, ink layers, final feed, drying per
// scan in tenths (a real), final drying time.
constexpr char kTemplateArguments[] = "sddsdddfd";

// Indexed by m_nPassIndex: index 4 gives 6 base passes.
constexpr std::array<int, 6> kBasePasses = {1, 2, 3, 4, 6, 8};
// Indexed by m_nDotMode 0 to 3; other modes have no letter.
constexpr std::array<const char*, 4> kDotLetters = {"S", "M", "L", "V"};

}  // namespace

// The fields tagged 2 and 3 belong to later record versions. The untagged ones come before them in
// this list.
void CStrObRoland01::DescribeFields(kvx::RecordVisitor& visitor) {
  visitor.Field("m_strPJLTemplate", m_strPJLTemplate);
  visitor.Field("m_nPassIndex", m_nPassIndex);
  visitor.Field("m_nPassFactor", m_nPassFactor);
  visitor.Field("m_nScanSpeed", m_nScanSpeed);
  visitor.Field("m_nFeedSpeed", m_nFeedSpeed);
  visitor.Field("m_nOverprint", m_nOverprint);
  visitor.Field("m_nScanInterval", m_nScanInterval);
  visitor.Field("m_nFinalFeed", m_nFinalFeed);
  visitor.Field("m_nFinalDryTime", m_nFinalDryTime);
  visitor.Field("m_dCalibration", m_dCalibration);
  visitor.Field("m_dCalibrationLimit", m_dCalibrationLimit);
  visitor.Field("m_dCalibrationStep", m_dCalibrationStep);
  visitor.Field("m_nResolutionY", m_nResolutionY);
  visitor.Field("m_nResolutionX", m_nResolutionX);
  visitor.Field("m_nDotMode", m_nDotMode);
  visitor.Field("m_nReserved", m_nReserved);
  visitor.Field("m_bBidirectional", m_bBidirectional);
  visitor.Field("m_bSendCalibration", m_bSendCalibration);
  visitor.Field("m_bSendScanSpeed", m_bSendScanSpeed);
  visitor.Field("m_bSendFeedSpeed", m_bSendFeedSpeed);
  visitor.Field("m_nCleaningInterval", m_nCleaningInterval);
  visitor.Field("m_nCleaningMode", m_nCleaningMode);
  visitor.Field("m_nSuctionMode", m_nSuctionMode);
  visitor.Field("m_nSuctionValue", m_nSuctionValue);
  visitor.Field("m_bUseIPC", m_bUseIPC, 2);
  visitor.Field("m_nIPCPattern", m_nIPCPattern, 2);
  visitor.Field("m_nIPCOverlap", m_nIPCOverlap, 2);
  visitor.Field("m_bIPCAvailable", m_bIPCAvailable, 2);
  visitor.Field("m_nCompatibleMode", m_nCompatibleMode, 3);
}

void CStrObRoland01::Save(CWriteByteStream* stream) {
  SaveRecord(stream);
  // A reserved integer after the described fields; Load never reads it (the
  // spool file places every record on its own, so it disturbs nothing).
  *stream << 0;
}

// A loaded object always formats its template; only a copy keeps the skip flag.
void CStrObRoland01::Load(CReadByteStream* stream) {
  LoadRecord(stream, L"CStrObRoland01::Load", __LINE__);
  m_bSkipTemplate = 0;
}

// The skip flag follows only if CopyRecord reports success, which also means the cast to this
// class is valid.
void CStrObRoland01::CopyData(const CStrOb& other) {
  if (CopyRecord(other)) m_bSkipTemplate = static_cast<const CStrObRoland01&>(other).m_bSkipTemplate;
}

// Indexes outside the page count give null instead of reaching the registry.
COVUIPropertyPage* CStrObRoland01::CreatePropertyPage(int index) {
  if (index < 0 || index >= GetNumPropertyPage()) return nullptr;
  return kvx::CreateRegisteredPage(*this, index);
}

// An unknown pass index gives 0. That makes both the descriptor passes and the template's base
// passes 0.
int CStrObRoland01::BasePasses(int passIndex) {
  if (passIndex < 0 || passIndex >= static_cast<int>(kBasePasses.size())) return 0;
  return kBasePasses[static_cast<std::size_t>(passIndex)];
}

// Worked example: Y 600, factor 1, base 4. That gives 4 × 1 + 4 × 240 / 360 = 4 + 2 = 6, which
// matches 2400 / 360 truncated.
long long CStrObRoland01::DescriptorPasses(int passIndex) const {
  // base x (Y x factor) / 360, truncated. Y x factor fits in 63 bits; the
  // product with the base might not, so divide first and add the base's
  // share of the remainder (whose sign agrees with the quotient's).
  const long long scaled = static_cast<long long>(m_nResolutionY) * m_nPassFactor;
  const long long base = BasePasses(passIndex);
  return base * (scaled / 360) + base * (scaled % 360) / 360;
}

void CStrObRoland01::GenRawData() {
  RawData().Empty();

  // With an unknown mode the descriptor ends in a bare space, as in "(720x720 6p B )".
  const char* dotLetter = "";
  if (m_nDotMode >= 0 && m_nDotMode < static_cast<int>(kDotLetters.size())) {
    dotLetter = kDotLetters[static_cast<std::size_t>(m_nDotMode)];
  } else {
    KvxLog(DebugLevels::Warning, kSourceFile, __LINE__, L"!!!%s: dot mode %d is unknown; the descriptor has no dot letter",
           kGenRawData, m_nDotMode);
  }
  const char* directionLetter = m_bBidirectional ? "B" : "U";
  const int basePasses = BasePasses(m_nPassIndex);

  // For X 1440, Y 720, 6 passes, bidirectional and dot mode 1, the descriptor is "(1440x720 6p B
  // M)".
  CStringA descriptor;
  descriptor.Format("(%dx%d %lldp %s %s)", m_nResolutionX, m_nResolutionY, DescriptorPasses(m_nPassIndex),
                    directionLetter, dotLetter);

  CStringA text;
  // The template is stored data, so it is checked before Format sees it. A failed check returns
  // with the raw data still empty, which drops the appended SET lines as well.
  if (!m_bSkipTemplate) {
    // Format stops at a zero byte; check exactly the text it will read.
    const char* const pjlTemplate = m_strPJLTemplate.GetString();
    if (!kvx::CheckFormatTemplate(std::string_view(pjlTemplate), kTemplateArguments)) {
      KvxLog(DebugLevels::Error, kSourceFile, __LINE__,
             L"***%s: the PJL template of CStrObRoland01 does not fit its values (text, int, int, text, int, int, int, "
             L"real, int; no %%n, * or positions; no width or precision above %d); no PJL is sent",
             kGenRawData, kvx::kMaxFormatField);
      return;
    }
    // The arguments follow kTemplateArguments. A scan interval of 25 is passed as the real 2.5.
    text.Format(pjlTemplate, descriptor.GetString(), m_nResolutionX, m_nResolutionY, m_bBidirectional ? "ON" : "OFF",
                basePasses, m_nOverprint, m_nFinalFeed, m_nScanInterval / 10.0, m_nFinalDryTime);
  }

  // The "\\n" in these literals is a backslash followed by n, not a newline. It reaches preProcess
  // exactly as written.
  if (m_bSendCalibration) text.AppendFormat("@PJL SET CALIBRATION = %.2f\\n", m_dCalibration);
  if (m_bSendFeedSpeed) text.AppendFormat("@PJL SET FEEDSPEED = %d\\n", m_nFeedSpeed);
  if (m_bSendScanSpeed) text.AppendFormat("@PJL SET SCANSPEED = %d\\n", m_nScanSpeed);
  if (m_nCleaningMode != 0) {
    // The widening keeps interval × 60 from overflowing int. Interval 5 with mode 2 sends
    // "=300,1".
    text.AppendFormat("@PJL SET CLEANINGWHILEPRINTING=%lld,%lld\\n", static_cast<long long>(m_nCleaningInterval) * 60,
                      static_cast<long long>(m_nCleaningMode) - 1);
  }
  // Mode 0 sends nothing, 1 and 2 send fixed powers, 3 sends "D" with the stored value, and any
  // other mode is only logged.
  switch (m_nSuctionMode) {
    case 0:
      break;
    case 1:
      text += "@PJL SET PRINTINGVACUUMPOWER=0\\n";
      break;
    case 2:
      text += "@PJL SET PRINTINGVACUUMPOWER=1\\n";
      break;
    case 3:
      text.AppendFormat("@PJL SET PRINTINGVACUUMPOWER=D%d\\n", m_nSuctionValue);
      break;
    default:
      KvxLog(DebugLevels::Warning, kSourceFile, __LINE__,
             L"!!!%s: suction mode %d is unknown; the printer keeps its vacuum power", kGenRawData, m_nSuctionMode);
      break;
  }
  // The pass mask is sent only when IPC is both available and chosen. The compatible-mode line
  // also depends on that.
  if (m_bIPCAvailable && m_bUseIPC) {
    text.AppendFormat("@PJL SET PASSMASK=%d,%d\\n", m_nIPCPattern, m_nIPCOverlap);
    if (m_nCompatibleMode == 2) text += "@PJL SET COMPATIBLEMODE=1\\n";
  }

  RawData() = preProcess(text);
}

// Regenerates the text on every call, so the result always reflects the current fields.
CStringA CStrObRoland01::GetString() {
  GenRawData();
  return RawData();
}
