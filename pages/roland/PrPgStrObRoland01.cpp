/*
 * Edits a Roland device object: the pass count chosen from six labelled radio buttons, direction,
 * optional scan speed, feed speed and calibration sends, overprint, intervals, final dry and feed,
 * suction and cleaning modes, and the IPC settings when the device has them. Three spins step in
 * scaled units, so SpinText turns each spin position into the text shown, and UpdateControlStates
 * enables or disables fields from the check boxes and combos; OnControlChanged reruns it whenever
 * one of those controls changes. OnOK validates, falls back to stored values for radio groups or
 * lists left with nothing chosen, journals a subset of the changes against the old values, and
 * then writes every field back to the object.
 */
#include <kvxspooldata/pages/roland/PrPgStrObRoland01.h>

#include <kvxspooldata/devices/roland/StrObRoland01.h>
#include <kvxspooldata/pages/PageFactory.h>
#include <kvxspooldata/platform/StringTable.h>
#include <kvxspooldata/services/CommandText.h>

#include <array>
#include <cmath>

namespace {

constexpr int kPassLabelString = 20747;  // "%d Pass"
// Button i is labelled in OnInitDialog with the object's pass count for index i, so this order is
// the order of pass indexes 0 to 5.
constexpr std::array<int, 6> kPassButtons = {
    CPrPgStrObRoland01::IDC_PASSES_1, CPrPgStrObRoland01::IDC_PASSES_2, CPrPgStrObRoland01::IDC_PASSES_3,
    CPrPgStrObRoland01::IDC_PASSES_4, CPrPgStrObRoland01::IDC_PASSES_6, CPrPgStrObRoland01::IDC_PASSES_8,
};

// A scan speed spin position times this unit is the speed shown: the range 250 to 1000 becomes
// positions 5 to 20.
constexpr int kScanSpeedUnit = 50;
// Final feed positions 0 to 22 show as 0 to 110 in steps of 5.
constexpr int kFinalFeedUnit = 5;
// The suction mode selection that enables the suction value field.
constexpr int kSuctionUser = 3;
// The cleaning mode selection that disables the cleaning interval; every other mode enables it.
constexpr int kCleaningPanel = 0;
// The calibration spin never offers more positions than this each way.
constexpr int kMostCalibrationSteps = 100000;

// A radio group or list with nothing chosen (the stored value was none of
// its entries) keeps the stored value.
void KeepWhenNoneChosen(int& chosen, int stored) {
  // A negative index means the control had nothing chosen.
  if (chosen < 0) chosen = stored;
}

// "%d Pass" in the page's language with the count in full, however large.
CStringW PassLabel(const CStringW& language, long long passes) {
  CStringW number;
  number.Format(L"%lld", passes);
  CStringW format = kvx::LoadString(kPassLabelString, language);
  // The table's text must hold exactly one %d and pass the template check; otherwise the fallback
  // language's text is used.
  const int at = format.Find(L"%d");
  if (at < 0 || !kvx::CheckFormatTemplateExactly(std::wstring_view(format.GetString()), "d")) {
    format = kvx::LoadString(kPassLabelString, kvx::kFallbackLanguage);
    // In the fallback case only the text after the fallback's %d is kept, after the number.
    return number + format.Mid(format.Find(L"%d") + 2);
  }
  // For "%d Pass" and 8 passes, at is 0, before is empty and after is " Pass", giving "8 Pass".
  CStringW before = format.Left(at);
  CStringW after = format.Mid(at + 2);
  // The text is spliced rather than passed to a formatter, so doubled percent signs have to be
  // reduced to one by hand.
  before.Replace(L"%%", L"%");
  after.Replace(L"%%", L"%");
  return before + number + after;
}

// The calibration spin's positions each way: the whole steps from 0 to the
// limit (none for a step or limit that is not a positive number).
int CalibrationSteps(double limit, double step) {
  // A zero, negative, infinite or NaN limit or step gives a spin with no positions.
  if (!std::isfinite(limit) || !std::isfinite(step) || !(limit > 0) || !(step > 0)) return 0;
  // The small slack stops rounding from losing a whole step: 0.3 / 0.1 comes out as
  // 2.9999999999999996, which floors to 2 alone but to 3 with the slack.
  const double steps = std::floor(limit / step + 1e-9);
  return steps >= kMostCalibrationSteps ? kMostCalibrationSteps : static_cast<int>(steps);
}

CStringW CalibrationText(double value) {
  CStringW text;
  // Two decimals in a width of five: 0.5 shows as " 0.50" and -0.5 as "-0.50".
  text.Format(L"%5.2f", value);
  return text;
}

}  // namespace

CPrPgStrObRoland01::CPrPgStrObRoland01(CStrObRoland01* object)
    : COVUIPropertyPage(IDD, kvx::JournalForm::Replacing),
      m_nPassIndex(object->m_nPassIndex),
      m_bBidirectional(object->m_bBidirectional ? 1 : 0),
      m_bSendScanSpeed(object->m_bSendScanSpeed),
      m_nScanSpeed(object->m_nScanSpeed),
      m_bSendFeedSpeed(object->m_bSendFeedSpeed),
      m_nFeedSpeed(object->m_nFeedSpeed),
      m_bSendCalibration(object->m_bSendCalibration),
      m_dCalibration(object->m_dCalibration),
      m_nOverprint(object->m_nOverprint),
      m_nScanInterval(object->m_nScanInterval),
      m_nFinalDryTime(object->m_nFinalDryTime),
      m_nFinalFeed(object->m_nFinalFeed),
      m_nSuctionMode(object->m_nSuctionMode),
      m_nSuctionValue(object->m_nSuctionValue),
      m_nCleaningMode(object->m_nCleaningMode),
      m_nCleaningInterval(object->m_nCleaningInterval),
      m_bUseIPC(object->m_bUseIPC),
      m_nIPCPattern(object->m_nIPCPattern),
      m_nIPCOverlap(object->m_nIPCOverlap),
      m_pStrOb(object) {}

void CPrPgStrObRoland01::DoDataExchange(CDataExchange* pDX) {
  COVUIPropertyPage::DoDataExchange(pDX);
  // The calibration range is symmetric about zero, from minus to plus the object's limit.
  const double limit = m_pStrOb->m_dCalibrationLimit;
  DDX_Radio(pDX, IDC_PASSES_1, m_nPassIndex);
  DDX_Radio(pDX, IDC_UNIDIRECTIONAL, m_bBidirectional);
  DDX_Check(pDX, IDC_SEND_SCAN_SPEED, m_bSendScanSpeed);
  DDX_Text(pDX, IDC_SCAN_SPEED, m_nScanSpeed);
  DDV_MinMaxInt(pDX, m_nScanSpeed, 250, 1000);
  DDX_Check(pDX, IDC_SEND_FEED_SPEED, m_bSendFeedSpeed);
  DDX_Text(pDX, IDC_FEED_SPEED, m_nFeedSpeed);
  DDV_MinMaxInt(pDX, m_nFeedSpeed, 5, 50);
  DDX_Check(pDX, IDC_SEND_CALIBRATION, m_bSendCalibration);
  DDX_Text(pDX, IDC_CALIBRATION, m_dCalibration);
  DDV_MinMaxDouble(pDX, m_dCalibration, -limit, limit);
  // On load the plain number text is replaced by the two-decimal form, so the field matches what
  // the spin shows.
  if (pDX->m_mode == CDataExchange::Mode::Load) SetControlText(IDC_CALIBRATION, CalibrationText(m_dCalibration));
  DDX_Text(pDX, IDC_OVERPRINT, m_nOverprint);
  DDV_MinMaxInt(pDX, m_nOverprint, 1, 3);
  DDX_Text(pDX, IDC_SCAN_INTERVAL, m_nScanInterval);
  DDV_MinMaxInt(pDX, m_nScanInterval, 0, 100);
  DDX_Text(pDX, IDC_FINAL_DRY_TIME, m_nFinalDryTime);
  DDV_MinMaxInt(pDX, m_nFinalDryTime, 0, 3600);
  DDX_Text(pDX, IDC_FINAL_FEED, m_nFinalFeed);
  DDV_MinMaxInt(pDX, m_nFinalFeed, 0, 110);
  DDX_CBIndex(pDX, IDC_SUCTION_MODE, m_nSuctionMode);
  DDX_Text(pDX, IDC_SUCTION_VALUE, m_nSuctionValue);
  DDV_MinMaxInt(pDX, m_nSuctionValue, 0, 100);
  DDX_CBIndex(pDX, IDC_CLEANING_MODE, m_nCleaningMode);
  DDX_Text(pDX, IDC_CLEANING_INTERVAL, m_nCleaningInterval);
  DDV_MinMaxInt(pDX, m_nCleaningInterval, 0, 1000);
  // Without IPC these fields are not exchanged, so the values copied in the constructor are
  // written back unchanged.
  if (m_pStrOb->m_bIPCAvailable) {
    DDX_Check(pDX, IDC_USE_IPC, m_bUseIPC);
    DDX_Text(pDX, IDC_IPC_PATTERN, m_nIPCPattern);
    DDX_Text(pDX, IDC_IPC_OVERLAP, m_nIPCOverlap);
  }
}

BOOL CPrPgStrObRoland01::OnInitDialog() {
  COVUIPropertyPage::OnInitDialog();

  for (std::size_t i = 0; i < kPassButtons.size(); ++i) {
    // The label's count comes from the object's pass descriptor for each index.
    SetControlText(kPassButtons[i], PassLabel(GetLanguage(), m_pStrOb->DescriptorPasses(static_cast<int>(i))));
  }

  SetSpinRange(IDC_SCAN_SPEED_SPIN, 250 / kScanSpeedUnit, 1000 / kScanSpeedUnit);
  SetSpinRange(IDC_FINAL_FEED_SPIN, 0, 110 / kFinalFeedUnit);
  const double limit = m_pStrOb->m_dCalibrationLimit;
  const int steps = CalibrationSteps(limit, m_pStrOb->m_dCalibrationStep);
  // The spin runs over whole steps on both sides of zero; SpinText multiplies the position back by
  // the step.
  SetSpinRange(IDC_CALIBRATION_SPIN, -steps, steps);
  CStringW range;
  // With a limit of 1.5 this reads "-1.50 .. +1.50".
  range.Format(L"%.2f .. %+.2f", -limit, limit);
  SetControlText(IDC_CALIBRATION_RANGE, range);

  const BOOL ipc = m_pStrOb->m_bIPCAvailable ? TRUE : FALSE;
  for (int id : {IDC_IPC_GROUP, IDC_USE_IPC, IDC_IPC_PATTERN_LABEL, IDC_IPC_PATTERN, IDC_IPC_OVERLAP_LABEL,
                 IDC_IPC_OVERLAP}) {
    ShowControl(id, ipc);
  }

  // Sets the first enabled states from the controls as they stand after the base class set up the
  // dialog.
  UpdateControlStates();
  return TRUE;
}

// Spins that step in scaled units get their text here; all others use the base class text.
CStringW CPrPgStrObRoland01::SpinText(int spinId, int position) const {
  CStringW text;
  switch (spinId) {
    case IDC_SCAN_SPEED_SPIN:
      text.Format(L"%d", position * kScanSpeedUnit);
      return text;
    case IDC_FINAL_FEED_SPIN:
      text.Format(L"%d", position * kFinalFeedUnit);
      return text;
    case IDC_CALIBRATION_SPIN:
      // Position 3 with a step of 0.25 shows " 0.75".
      return CalibrationText(position * m_pStrOb->m_dCalibrationStep);
    default:
      return COVUIPropertyPage::SpinText(spinId, position);
  }
}

// Only these controls change which fields are enabled; other changes need no update.
void CPrPgStrObRoland01::OnControlChanged(int id) {
  switch (id) {
    case IDC_SEND_SCAN_SPEED:
    case IDC_SEND_FEED_SPEED:
    case IDC_SEND_CALIBRATION:
    case IDC_SUCTION_MODE:
    case IDC_CLEANING_MODE:
    case IDC_USE_IPC:
      UpdateControlStates();
      break;
    default:
      break;
  }
}

void CPrPgStrObRoland01::UpdateControlStates() {
  const BOOL scanSpeed = IsDlgButtonChecked(IDC_SEND_SCAN_SPEED);
  EnableControl(IDC_SCAN_SPEED, scanSpeed);
  EnableControl(IDC_SCAN_SPEED_SPIN, scanSpeed);
  // Feed speed has no spin, so only its field is enabled or disabled.
  EnableControl(IDC_FEED_SPEED, IsDlgButtonChecked(IDC_SEND_FEED_SPEED));
  const BOOL calibration = IsDlgButtonChecked(IDC_SEND_CALIBRATION);
  EnableControl(IDC_CALIBRATION, calibration);
  EnableControl(IDC_CALIBRATION_SPIN, calibration);

  // The combos' current selections are read from the page's control records rather than from the
  // page fields, which are only updated by data exchange.
  const kvx::DialogControl* suction = FindControl(IDC_SUCTION_MODE);
  EnableControl(IDC_SUCTION_VALUE, suction->selection == kSuctionUser);
  const kvx::DialogControl* cleaning = FindControl(IDC_CLEANING_MODE);
  EnableControl(IDC_CLEANING_INTERVAL, cleaning->selection != kCleaningPanel);

  // When IPC is unavailable these controls are hidden, but their enabled state is still set from
  // the check box.
  const BOOL ipc = IsDlgButtonChecked(IDC_USE_IPC);
  EnableControl(IDC_IPC_PATTERN, ipc);
  EnableControl(IDC_IPC_OVERLAP, ipc);
}

void CPrPgStrObRoland01::OnOK() {
  if (!UpdateData(TRUE)) return;
  CStrObRoland01& object = *m_pStrOb;
  // The fallbacks run before journaling, so a group left with nothing chosen logs no change and
  // keeps its stored value.
  KeepWhenNoneChosen(m_nPassIndex, object.m_nPassIndex);
  KeepWhenNoneChosen(m_nSuctionMode, object.m_nSuctionMode);
  KeepWhenNoneChosen(m_nCleaningMode, object.m_nCleaningMode);

  kvx::ChangeJournal journal;
  // Check boxes are compared as zero or nonzero, so only a real switch is logged.
  const auto onOff = [&journal](const wchar_t* format, int before, int after) {
    journal.Choice(format, (before != 0) != (after != 0), after ? L"ON" : L"OFF");
  };
  // The logged count is the base passes for the index times the object's pass factor, multiplied
  // in 64 bits so a large factor cannot overflow.
  if (m_nPassIndex != object.m_nPassIndex) {
    CStringW line;
    line.Format(L"Passes = %lld\r\n",
                static_cast<long long>(CStrObRoland01::BasePasses(m_nPassIndex)) * object.m_nPassFactor);
    journal.Append(line);
  }
  journal.Number(L"ScanSpeed = %d\r\n", object.m_nScanSpeed, m_nScanSpeed);
  journal.Number(L"Overprint = %d\r\n", object.m_nOverprint, m_nOverprint);
  journal.Number(L"ScanInterval = %d\r\n", object.m_nScanInterval, m_nScanInterval);
  journal.Real(L"Calibration = %f\r\n", object.m_dCalibration, m_dCalibration);
  journal.Choice(L"Direction = %s\r\n", (m_bBidirectional != 0) != (object.m_bBidirectional != 0),
                 m_bBidirectional ? L"BI" : L"UNI");
  onOff(L"Calibration = %s\r\n", object.m_bSendCalibration, m_bSendCalibration);
  onOff(L"FeedSpeed = %s\r\n", object.m_bSendFeedSpeed, m_bSendFeedSpeed);
  onOff(L"HeadSpeed = %s\r\n", object.m_bSendScanSpeed, m_bSendScanSpeed);
  journal.Number(L"FeedSpeed = %d\r\n", object.m_nFeedSpeed, m_nFeedSpeed);
  onOff(L"Inteligent pass control = %s\r\n", object.m_bUseIPC, m_bUseIPC);
  journal.Number(L"IPC Pattern = %d\r\n", object.m_nIPCPattern, m_nIPCPattern);
  journal.Number(L"IPC Overlap = %d\r\n", object.m_nIPCOverlap, m_nIPCOverlap);
  // Committed before the write-back, because every line above compares against the object's old
  // values.
  CommitJournal(journal, object.m_strJournal);

  // Every field is written back, including the ones never journaled, such as final dry time, final
  // feed, suction and cleaning.
  object.m_nPassIndex = m_nPassIndex;
  object.m_bBidirectional = m_bBidirectional;
  object.m_bSendScanSpeed = m_bSendScanSpeed;
  object.m_nScanSpeed = m_nScanSpeed;
  object.m_bSendFeedSpeed = m_bSendFeedSpeed;
  object.m_nFeedSpeed = m_nFeedSpeed;
  object.m_bSendCalibration = m_bSendCalibration;
  object.m_dCalibration = m_dCalibration;
  object.m_nOverprint = m_nOverprint;
  object.m_nScanInterval = m_nScanInterval;
  object.m_nFinalDryTime = m_nFinalDryTime;
  object.m_nFinalFeed = m_nFinalFeed;
  object.m_nSuctionMode = m_nSuctionMode;
  object.m_nSuctionValue = m_nSuctionValue;
  object.m_nCleaningMode = m_nCleaningMode;
  object.m_nCleaningInterval = m_nCleaningInterval;
  object.m_bUseIPC = m_bUseIPC;
  object.m_nIPCPattern = m_nIPCPattern;
  object.m_nIPCOverlap = m_nIPCOverlap;

  COVUIPropertyPage::OnOK();
}

IMPLEMENT_PAGE_FACTORY(CPrPgStrObRoland01, CStrObRoland01, 0)
