// HP Jaguar printers: the job is checked against the printer's media,
// print modes and media sources before it is sent.
#include <kvxspooldata/devices/hp/StrObHPJaguar.h>

#include <kvxspooldata/devices/AbortableWait.h>
#include <kvxspooldata/host/HostInterfaces.h>
#include <kvxspooldata/platform/Host.h>
#include <kvxspooldata/services/LogReporter.h>

#include <list>

#include "devices/hp/HPStatusMessage.h"

IMPLEMENT_SERIAL(CStrObHPJaguar, CStrObHPStatusCheck, 1)

namespace {

const wchar_t kSourceFile[] = L"StrObHPJaguar";
const wchar_t kFunction[] = L"CStrObHPJaguar::DoStatusSensorCommunication";

// "The media loaded in the printer is different than the one defined in the
// job ...", without and with the warning on the vertical cutter.
constexpr int kMediaMismatch = 20799;
constexpr int kMediaMismatchVerticalCutter = 20859;
// "The media loaded is too small for this job. ..."
constexpr int kMediaTooShort = 20858;
// "The media (%s) selected in this job does not exist anymore in the
// printer. We can not send the job!", and the same for the print mode.
constexpr int kMediaGone = 20866;
constexpr int kPrintModeGone = 20867;
// "This job was rastered without Icc Profile! ..."
constexpr int kNoIccProfile = 20868;
// "Could not read media information from the printer! Wait and retry once
// the printer is ready."
constexpr int kPrinterNotReady = 20869;
// "The printer is almost out of media! ..."
constexpr int kAlmostOutOfMedia = 20871;

// The status text of a media source that is almost used up.
const wchar_t kAlmostOutOfMediaStatus[] = L"Almost out of media";

}  // namespace

void CStrObHPJaguar::DescribeFields(kvx::RecordVisitor& visitor) {
  visitor.Field("m_strJobUUID", m_strJobUUID, 0);
  visitor.Field("m_strMediaId", m_strMediaId, 0);
  visitor.Field("m_bMediaCheck", m_bMediaCheck, 0);
  visitor.Field("m_strMediaName", m_strMediaName, 0);
  visitor.Field("m_strReservedText", m_strReservedText, 0);
  visitor.Field("m_strMediaSource", m_strMediaSource, 0);
  visitor.Field("m_nRequiredMediaLength", m_nRequiredMediaLength, 0);
  visitor.Field("m_bVerticalCutter", m_bVerticalCutter, 3);
  visitor.Field("m_bExistenceCheck", m_bExistenceCheck, 4);
  visitor.Field("m_strPrintModeId", m_strPrintModeId, 4);
  visitor.Field("m_bIccCheckOff", m_bIccCheckOff, 4);
  visitor.Field("m_strPrintModeName", m_strPrintModeName, 4);
}

void CStrObHPJaguar::Load(CReadByteStream* stream) { LoadRecord(stream, L"CStrObHPJaguar::Load", __LINE__); }

int CStrObHPJaguar::DoStatusSensorCommunication(IStatusSensor* sensor, IPort*, CAbortable* abort) {
  m_strAbortReason.Empty();
  if (sensor == nullptr) {
    KvxLog(DebugLevels::Trace, kSourceFile, __LINE__, L"%s[%d]: Status sensor was missing.", kFunction, __LINE__);
    return 1;
  }
  auto* jaguar = dynamic_cast<CStatusSensorImpHPJaguar*>(sensor);
  if (jaguar == nullptr) {
    KvxLog(DebugLevels::Error, kSourceFile, __LINE__,
           L"***%s[%d]: the status sensor is not a Jaguar sensor; the job is not sent", kFunction, __LINE__);
    return 0;
  }
  jaguar->SetCurrentJobUUID(m_strJobUUID);
  jaguar->SetMediaSourceCurrentJob(m_strMediaSource);
  if (!MediaFits(*jaguar) || !MediaAndPrintModeExist(*jaguar, abort)) return 0;
  if (!m_bIccCheckOff && !kvx::hp::GoOnAfter(kNoIccProfile, {}, &m_strAbortReason)) return 0;
  return EnoughMediaLeft(*jaguar) ? 1 : 0;
}

bool CStrObHPJaguar::MediaFits(CStatusSensorImpHPJaguar& sensor) {
  if (!m_bMediaCheck) return true;
  const CStringW loadedId = sensor.GetLoadedMediaId(0);
  if (loadedId.IsEmpty() || m_strMediaId.IsEmpty()) return true;
  if (loadedId == m_strMediaId) {
    if (sensor.GetRemainingMediaLength() >= m_nRequiredMediaLength) return true;
    return kvx::hp::GoOnAfter(kMediaTooShort, {}, &m_strAbortReason);
  }
  return kvx::hp::GoOnAfter(m_bVerticalCutter ? kMediaMismatchVerticalCutter : kMediaMismatch,
                            {m_strMediaName, sensor.GetMediaName()}, &m_strAbortReason);
}

bool CStrObHPJaguar::MediaAndPrintModeExist(CStatusSensorImpHPJaguar& sensor, CAbortable* abort) {
  if (!m_bExistenceCheck) return true;
  int mediaExists = 0;
  int printModeExists = 0;
  for (;;) {
    int notReady = 0;
    sensor.CheckMediaAndPrintModeExist(m_strMediaId, m_strPrintModeId, mediaExists, printModeExists, notReady);
    if (notReady == 0) break;
    // Only Retry asks the printer again; the user may wait as long as the
    // printer needs, but an aborted job ends the wait.
    const CStringW text = kvx::hp::MessageText(kPrinterNotReady);
    if (kvx::hp::ShowMessage(text, kvx::MB_RETRYCANCEL | kvx::MB_ICONEXCLAMATION) != kvx::IDRETRY ||
        kvx::Aborted(abort)) {
      m_strAbortReason = text;
      return false;
    }
  }
  // The printer no longer has what the job was made for: the job cannot be
  // sent, the user is only told.
  CStringW gone;
  if (mediaExists == 0) {
    gone = kvx::hp::MessageText(kMediaGone, {m_strMediaName});
  } else if (printModeExists == 0) {
    gone = kvx::hp::MessageText(kPrintModeGone, {m_strPrintModeName});
  } else {
    return true;
  }
  kvx::hp::ShowMessage(gone, kvx::MB_OK | kvx::MB_ICONEXCLAMATION);
  m_strAbortReason = gone;
  return false;
}

bool CStrObHPJaguar::EnoughMediaLeft(CStatusSensorImpHPJaguar& sensor) {
  std::list<CDrawersStatusParser::INPUT_DEVICE> inputDevices;
  sensor.GetMediaSourceTable(inputDevices);
  for (const CDrawersStatusParser::INPUT_DEVICE& device : inputDevices) {
    if (device.name != m_strMediaId) continue;
    for (const CStringW& status : device.status) {
      if (status.CompareNoCase(kAlmostOutOfMediaStatus) == 0) {
        return kvx::hp::GoOnAfter(kAlmostOutOfMedia, {}, &m_strAbortReason);
      }
    }
    // Only the first source with the job's media counts.
    break;
  }
  return true;
}
