// The unified-library HP printers: the job's settings go to the status
// monitor, and the job is checked against the printer before it is sent.
#include <kvxspooldata/devices/hp/StrObHP1.h>

#include <kvxspooldata/host/HostInterfaces.h>
#include <kvxspooldata/services/LogReporter.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "devices/hp/HPStatusMessage.h"

IMPLEMENT_SERIAL(CStrObHP1, CStrObHPStatusCheck, 1)

namespace {

const wchar_t kSourceFile[] = L"StrObHP1";
const wchar_t kFunction[] = L"CStrObHP1::DoStatusSensorCommunication";

// "Ink system has changed. ..."
constexpr int kInkSystemChanged = 20746;
// "The media is close to the end of the roll. Print job anyway ?"
constexpr int kMediaNearEnd = 20755;
// "The ink collection unit is missing\nDo you want to process the job in
// full bleed mode anyway?"
constexpr int kNoInkCollector = 20798;
// "The media loaded in the printer is different than the one defined in the
// job ...": the usual text and the one with the note on the Z6200.
constexpr int kMediaMismatch = 20799;
constexpr int kMediaMismatchReduced = 20800;
// "There isn't enough ink to complete this job"
constexpr int kNotEnoughInk = 20844;
// "The remaining ink is not enough to print next job for following
// channels:\n", the channels, then the choices of 20848.
constexpr int kInkShortChannels = 20846;
constexpr int kWarningChoices = 20848;
// "The transfer paper %s that is currently loaded in the printer is not
// compatible with the transfer paper (%s) that is used in the job ..."
constexpr int kTransferPaperMismatch = 20847;

// The printer kinds (status-monitor codes) that the job is checked on, those
// that take the drying and curing settings, and the one that uses transfer
// paper.
constexpr int kCheckedKinds[] = {8, 9, 10, 11, 14, 15, 18, 22};
constexpr int kHeatedKinds[] = {10, 11, 14, 15, 22};
constexpr int kTransferPaperKind = 22;

template <std::size_t N>
bool IsOneOf(int kind, const int (&kinds)[N]) {
  return std::find(std::begin(kinds), std::end(kinds), kind) != std::end(kinds);
}

}  // namespace

void CStrObHP1::DescribeFields(kvx::RecordVisitor& visitor) {
  visitor.Field("m_strJobInfo1", m_strJobInfo1, 0);
  visitor.Field("m_strInkSystem1", m_strInkSystem1, 0);
  visitor.Field("m_strInkSystem2", m_strInkSystem2, 0);
  visitor.Field("m_strMediaId", m_strMediaId, 0);
  visitor.Field("m_bInkSystemCheck", m_bInkSystemCheck, 2);
  visitor.Field("m_bMediaCheck", m_bMediaCheck, 2);
  visitor.Field("m_dAdvanceFactor", m_dAdvanceFactor, 2);
  visitor.Field("m_strMediaName", m_strMediaName, 3);
  visitor.Field("m_strJobInfo2", m_strJobInfo2, 3);
  visitor.Field("m_bReducedVariant", m_bReducedVariant, 4);
  visitor.Field("m_nReserved5", m_nReserved5, 5);
  visitor.Field("m_strDryTemp", m_strDryTemp, 5);
  visitor.Field("m_strCureTemp", m_strCureTemp, 5);
  visitor.Field("m_strVacuum", m_strVacuum, 5);
  visitor.Field("m_bFullBleedCheck", m_bFullBleedCheck, 6);
  visitor.Field("m_strPaperModeId", m_strPaperModeId, 6);
  visitor.Field("m_nJobParameter", m_nJobParameter, 7);
  visitor.Field("m_bInkAmountCheck", m_bInkAmountCheck, 8);
  visitor.Field("m_strInkCheckText1", m_strInkCheckText1, 8);
  visitor.Field("m_strInkCheckText2", m_strInkCheckText2, 8);
  visitor.Field("m_nInkCheckValue", m_nInkCheckValue, 8);
  visitor.Field("m_nReserved8", m_nReserved8, 8);
  visitor.Field("m_dInkAmount1", m_dInkAmount1, 8);
  visitor.Field("m_dInkAmount2", m_dInkAmount2, 8);
  visitor.Field("m_dInkAmount3", m_dInkAmount3, 8);
  visitor.Field("m_dInkAmount4", m_dInkAmount4, 8);
  visitor.Field("m_bTransferPaperById", m_bTransferPaperById, 9);
  visitor.Field("m_strTransferPaperType", m_strTransferPaperType, 9);
  visitor.Field("m_strTransferPaperId", m_strTransferPaperId, 9);
  visitor.Field("m_strTransferPaperName", m_strTransferPaperName, 9);
  visitor.Field("m_bTransferPaperCheckOff", m_bTransferPaperCheckOff, 9);
  visitor.Field("m_strJobInfo3", m_strJobInfo3, 10);
}

void CStrObHP1::Load(CReadByteStream* stream) { LoadRecord(stream, L"CStrObHP1::Load", __LINE__); }

int CStrObHP1::RoundedAdvanceFactor(double value) {
  if (std::isnan(value)) return 0;
  const double rounded = std::trunc(value + 0.5);
  if (rounded >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (rounded <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(rounded);
}

int CStrObHP1::DoStatusSensorCommunication(IStatusSensor* sensor, IPort*, CAbortable*) {
  m_strAbortReason.Empty();
  if (sensor == nullptr) {
    KvxLog(DebugLevels::Trace, kSourceFile, __LINE__, L"%s[%d]: Status sensor was missing.", kFunction, __LINE__);
    return 1;
  }
  const int printerKind = sensor->GetPrinterState();
  if (!IsOneOf(printerKind, kCheckedKinds)) return 1;
  auto* unilib = dynamic_cast<CStatusSensorImpUnilibBase*>(sensor);
  if (unilib == nullptr) {
    KvxLog(DebugLevels::Error, kSourceFile, __LINE__,
           L"***%s[%d]: the status sensor of printer kind %d is not a unified-library sensor; the job is not sent",
           kFunction, __LINE__, printerKind);
    return 0;
  }

  unilib->SetJobInfo(m_strJobInfo1, m_strJobInfo2, m_strJobInfo3);
  unilib->SetJobParameter(m_nJobParameter);
  if (!m_bReducedVariant) {
    CStringW factor;
    factor.Format(L"%d", RoundedAdvanceFactor(m_dAdvanceFactor));
    unilib->SetAdvanceFactor(factor);
  }
  unilib->SetPaperModeId(m_strPaperModeId);

  // A job the user cancels is taken back from the status monitor.
  auto dropJob = [unilib] {
    unilib->SetJobInfo(CStringW(), CStringW(), CStringW());
    return 0;
  };
  if (!InkSystemMatches(*unilib) || !InkSuffices(*unilib) || !MediaMatches(*unilib, printerKind)) return dropJob();
  if (m_bFullBleedCheck && unilib->IsInkCollectorPresent() == 0 &&
      !kvx::hp::GoOnAfter(kNoInkCollector, {}, nullptr)) {
    return dropJob();
  }
  if (!m_bReducedVariant) unilib->DoPrepareForPrint();
  if (unilib->IsMediaNearEnd() != 0 && !kvx::hp::GoOnAfter(kMediaNearEnd, {}, &m_strAbortReason)) return dropJob();
  if (IsOneOf(printerKind, kHeatedKinds)) {
    unilib->SetDryTemp(m_strDryTemp);
    unilib->SetCureTemp(m_strCureTemp);
    unilib->SetVacuum(m_strVacuum);
  }
  unilib->m_bJobChecked = true;
  return 1;
}

bool CStrObHP1::InkSystemMatches(CStatusSensorImpUnilibBase& sensor) {
  if (!m_bInkSystemCheck) return true;
  CStringW printer1;
  CStringW printer2;
  if (!sensor.GetInkSystemInfo(printer1, printer2)) return true;
  if (printer1.IsEmpty() || printer2.IsEmpty() || m_strInkSystem1.IsEmpty() || m_strInkSystem2.IsEmpty()) return true;
  if (printer1 == m_strInkSystem1 && printer2 == m_strInkSystem2) return true;
  return kvx::hp::GoOnAfter(kInkSystemChanged, {}, &m_strAbortReason);
}

bool CStrObHP1::InkSuffices(CStatusSensorImpUnilibBase& sensor) {
  if (!m_bInkAmountCheck) return true;
  std::vector<CStringW> channels;
  std::vector<int> flags;
  if (sensor.CheckInkForJob(m_strInkCheckText1, m_strInkCheckText2, m_nInkCheckValue, m_dInkAmount1, m_dInkAmount2,
                            m_dInkAmount3, m_dInkAmount4, channels, flags)) {
    return true;
  }
  // A channel without a flag counts as not short; flags beyond the channels
  // belong to none.
  CStringW shortChannels;
  for (std::size_t i = 0; i < channels.size() && i < flags.size(); ++i) {
    if (flags[i] == 0) continue;
    if (!shortChannels.IsEmpty()) shortChannels += L", ";
    shortChannels += channels[i];
  }
  const CStringW text =
      kvx::hp::MessageText(kInkShortChannels) + shortChannels + L"\n" + kvx::hp::MessageText(kWarningChoices);
  if (kvx::hp::GoOnAfter(text, nullptr)) return true;
  m_strAbortReason = kvx::hp::MessageText(kNotEnoughInk);
  return false;
}

bool CStrObHP1::MediaMatches(CStatusSensorImpUnilibBase& sensor, int printerKind) {
  if (!m_bMediaCheck) return true;
  if (!m_bTransferPaperCheckOff && printerKind == kTransferPaperKind) {
    // On transfer-paper printers the paper is what is compared, not the
    // media.
    const CStringW loadedId = sensor.GetLoadedTransferPaperId();
    if (loadedId.IsEmpty() || m_strTransferPaperId.IsEmpty()) return true;
    const bool differs = m_bTransferPaperById ? loadedId != m_strTransferPaperId
                                              : sensor.GetLoadedTransferPaperType() != m_strTransferPaperType;
    if (!differs) return true;
    return kvx::hp::GoOnAfter(kTransferPaperMismatch, {sensor.GetLoadedTransferPaperName(), m_strTransferPaperName},
                              &m_strAbortReason);
  }
  const CStringW loadedId = sensor.GetLoadedMediaId(0);
  if (loadedId.IsEmpty() || m_strMediaId.IsEmpty() || loadedId == m_strMediaId) return true;
  // Texts with four "%s" also show both media ids.
  return kvx::hp::GoOnAfter(m_bReducedVariant ? kMediaMismatchReduced : kMediaMismatch,
                            {m_strMediaName, sensor.GetMediaName(), loadedId, m_strMediaId}, &m_strAbortReason);
}
