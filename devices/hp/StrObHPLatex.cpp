// HP Latex printers: the job's media and print mode are checked by the
// status monitor before the job is sent.
#include <kvxspooldata/devices/hp/StrObHPLatex.h>

#include <kvxspooldata/host/HostInterfaces.h>
#include <kvxspooldata/services/LogReporter.h>

#include "devices/hp/HPStatusMessage.h"

IMPLEMENT_SERIAL(CStrObHPLatex, CStrObHPStatusCheck, 1)

namespace {

const wchar_t kSourceFile[] = L"StrObHPLatex";
const wchar_t kFunction[] = L"CStrObHPLatex::DoStatusSensorCommunication";

// "The media (%s) doesn't exist in the printer. ..."
constexpr int kNoSuchMedia = 20860;
// "The PrintMode (%s) doesn't exist in the printer for the selected media.
// ..."; the record names no print mode, so it shows the media text too.
constexpr int kNoSuchPrintMode = 20861;
// "No ICC profile has been applied. ..."
constexpr int kNoIccProfile = 20862;

}  // namespace

void CStrObHPLatex::DescribeFields(kvx::RecordVisitor& visitor) {
  visitor.Field("m_strJobText1", m_strJobText1, 0);
  visitor.Field("m_strJobText2", m_strJobText2, 0);
  visitor.Field("m_strJobText3", m_strJobText3, 0);
  visitor.Field("m_strJobText4", m_strJobText4, 0);
  visitor.Field("m_bIccProfileApplied", m_bIccProfileApplied, 0);
  visitor.Field("m_strMediaText", m_strMediaText, 0);
  visitor.Field("m_strReservedText", m_strReservedText, 0);
  visitor.Field("m_nReserved", m_nReserved, 0);
  visitor.Field("m_bCheck", m_bCheck, 0);
}

void CStrObHPLatex::Load(CReadByteStream* stream) { LoadRecord(stream, L"CStrObHPLatex::Load", __LINE__); }

int CStrObHPLatex::DoStatusSensorCommunication(IStatusSensor* sensor, IPort*, CAbortable*) {
  m_strAbortReason.Empty();
  if (!m_bCheck) return 1;
  if (sensor == nullptr) {
    KvxLog(DebugLevels::Trace, kSourceFile, __LINE__, L"%s[%d]: Status sensor was missing.", kFunction, __LINE__);
    return 1;
  }
  auto* latex = dynamic_cast<CStatusSensorImpHPLatex*>(sensor);
  if (latex == nullptr) {
    KvxLog(DebugLevels::Error, kSourceFile, __LINE__,
           L"***%s[%d]: the status sensor is not a Latex sensor; the job is not sent", kFunction, __LINE__);
    return 0;
  }
  int mediaExists = 0;
  int printModeExists = 0;
  int flag = 0;
  if (latex->CheckJobMediaAndPrintMode(m_strJobText1, m_strJobText2, m_strJobText3, m_strJobText4, mediaExists,
                                       printModeExists, flag)) {
    if (mediaExists == 0) {
      if (!kvx::hp::GoOnAfter(kNoSuchMedia, {m_strMediaText}, &m_strAbortReason)) return 0;
    } else if (printModeExists == 0) {
      if (!kvx::hp::GoOnAfter(kNoSuchPrintMode, {m_strMediaText}, &m_strAbortReason)) return 0;
    }
  }
  if (!m_bIccProfileApplied && !kvx::hp::GoOnAfter(kNoIccProfile, {}, &m_strAbortReason)) return 0;
  return 1;
}
