#include <kvxspooldata/pages/mimaki/PrPgStrObMimakiJV33.h>

#include <kvxspooldata/devices/mimaki/StrObMimakiJV33.h>
#include <kvxspooldata/pages/PageFactory.h>
#include <kvxspooldata/services/StringServices.h>

#include <array>

namespace {

constexpr std::array<const wchar_t*, 4> kDotSizeNames = {L"Variable", L"Small", L"Medium", L"Big"};
constexpr std::array<const wchar_t*, 5> kFanLevelNames = {L"Off", L"25%", L"50%", L"75%", L"100%"};

// The journal's word for a list value; a value outside the list (only a
// damaged record has one) appears as its number.
template <std::size_t N>
CStringW NameOf(const std::array<const wchar_t*, N>& names, int value) {
  if (value >= 0 && value < static_cast<int>(N)) return names[static_cast<std::size_t>(value)];
  CStringW number;
  number.Format(L"%d", value);
  return number;
}

const wchar_t* DirectionName(int direction) { return direction == 1 ? L"Unidirectional" : L"Bidirectional"; }

}  // namespace

CPrPgStrObMimakiJV33::CPrPgStrObMimakiJV33(CStrObMimakiJV33* object)
    : COVUIPropertyPage(IDD, kvx::JournalForm::Replacing),
      m_nDirection(object->m_nDirection),
      m_nQuality(object->m_nQuality),
      m_nDotSize(object->m_nDotSize),
      m_bSendOverprint(object->m_bSendOverprint),
      m_nOverprint(object->m_nOverprint),
      m_bSendDryTimeScan(object->m_bSendDryTimeScan),
      m_nDryTimeScan(object->m_nDryTimeScan),
      m_bSendDryTimeEnd(object->m_bSendDryTimeEnd),
      m_nDryTimeEnd(object->m_nDryTimeEnd),
      m_bSendFeedCorrection(object->m_bSendFeedCorrection),
      m_nFeedCorrection(object->m_nFeedCorrection),
      m_bUseHeaterGlobal(object->m_bUseHeaterGlobal),
      m_bUsePreHeater(object->m_bUsePreHeater),
      m_nPreHeaterTemp(object->m_nPreHeaterTemp),
      m_bUsePrintHeater(object->m_bUsePrintHeater),
      m_nPrintHeaterTemp(object->m_nPrintHeaterTemp),
      m_bUseAfterHeater(object->m_bUseAfterHeater),
      m_nAfterHeaterTemp(object->m_nAfterHeaterTemp),
      m_bUseStandByTime(object->m_bUseStandByTime),
      m_nStandByTime(object->m_nStandByTime),
      m_bUseOFFTime(object->m_bUseOFFTime),
      m_nOFFTime(object->m_nOFFTime),
      m_bUseAbsorbationFan(object->m_bUseAbsorbationFan),
      m_nAbsorbationFanLevel(object->m_nAbsorbationFanLevel),
      m_nWaveIndex(object->m_nWaveIndex),
      m_bUseWhiteInk(object->m_bUseWhiteInk),
      m_nPrintOrder(object->m_nPrintOrder),
      m_nLayerMode(object->m_nLayerMode),
      m_pStrOb(object) {}

void CPrPgStrObMimakiJV33::DoDataExchange(CDataExchange* pDX) {
  COVUIPropertyPage::DoDataExchange(pDX);
  DDX_Radio(pDX, IDC_BIDIRECTIONAL, m_nDirection);
  DDX_Radio(pDX, IDC_QUALITY_LOW, m_nQuality);
  DDX_Radio(pDX, IDC_DOTSIZE_VARIABLE, m_nDotSize);
  DDX_Check(pDX, IDC_SEND_OVERPRINT, m_bSendOverprint);
  DDX_Text(pDX, IDC_OVERPRINT, m_nOverprint);
  DDV_MinMaxInt(pDX, m_nOverprint, 1, 9);
  DDX_Check(pDX, IDC_SEND_DRYTIME_SCAN, m_bSendDryTimeScan);
  DDX_Text(pDX, IDC_DRYTIME_SCAN, m_nDryTimeScan);
  DDV_MinMaxInt(pDX, m_nDryTimeScan, 0, 99);
  DDX_Check(pDX, IDC_SEND_DRYTIME_END, m_bSendDryTimeEnd);
  DDX_Text(pDX, IDC_DRYTIME_END, m_nDryTimeEnd);
  DDV_MinMaxInt(pDX, m_nDryTimeEnd, 0, 999);
  DDX_Check(pDX, IDC_SEND_FEED_CORRECTION, m_bSendFeedCorrection);
  DDX_Text(pDX, IDC_FEED_CORRECTION, m_nFeedCorrection);
  DDV_MinMaxInt(pDX, m_nFeedCorrection, -255, 255);
  DDX_Check(pDX, IDC_HEATER, m_bUseHeaterGlobal);
  DDX_Check(pDX, IDC_PRE_HEATER, m_bUsePreHeater);
  DDX_Text(pDX, IDC_PRE_HEATER_TEMP, m_nPreHeaterTemp);
  DDV_MinMaxInt(pDX, m_nPreHeaterTemp, 20, 50);
  DDX_Check(pDX, IDC_PRINT_HEATER, m_bUsePrintHeater);
  DDX_Text(pDX, IDC_PRINT_HEATER_TEMP, m_nPrintHeaterTemp);
  DDV_MinMaxInt(pDX, m_nPrintHeaterTemp, 20, 50);
  DDX_Check(pDX, IDC_AFTER_HEATER, m_bUseAfterHeater);
  DDX_Text(pDX, IDC_AFTER_HEATER_TEMP, m_nAfterHeaterTemp);
  DDV_MinMaxInt(pDX, m_nAfterHeaterTemp, 20, 50);
  DDX_Check(pDX, IDC_STANDBY, m_bUseStandByTime);
  DDX_Text(pDX, IDC_STANDBY_TIME, m_nStandByTime);
  DDV_MinMaxInt(pDX, m_nStandByTime, 0, 90);
  DDX_Check(pDX, IDC_OFF_TIME, m_bUseOFFTime);
  DDX_Text(pDX, IDC_OFF_TIME_MINUTES, m_nOFFTime);
  DDV_MinMaxInt(pDX, m_nOFFTime, 0, 90);
  DDX_Check(pDX, IDC_VACUUM, m_bUseAbsorbationFan);
  DDX_CBIndex(pDX, IDC_VACUUM_LEVEL, m_nAbsorbationFanLevel);
  DDX_CBIndex(pDX, IDC_WEAVE, m_nWaveIndex);
  DDX_Check(pDX, IDC_WHITE_INK, m_bUseWhiteInk);
  DDX_CBIndex(pDX, IDC_PRINT_ORDER, m_nPrintOrder);
  DDX_CBIndex(pDX, IDC_LAYER_MODE, m_nLayerMode);
}

BOOL CPrPgStrObMimakiJV33::OnInitDialog() {
  COVUIPropertyPage::OnInitDialog();

  // A job rendered with variable dots keeps them; a fixed size may only be
  // exchanged for another fixed size.
  const BOOL variable = m_nDotSize == 0;
  ShowControl(IDC_DOTSIZE_VARIABLE, variable);
  ShowControl(IDC_DOTSIZE_SMALL, !variable);
  ShowControl(IDC_DOTSIZE_MEDIUM, !variable);
  ShowControl(IDC_DOTSIZE_LARGE, !variable);

  SetSpinRange(IDC_OVERPRINT_SPIN, 1, 9);

  const BOOL whiteInk = m_pStrOb->m_nWhiteInk == 1;
  for (int id : {IDC_WHITE_INK, IDC_PRINT_ORDER_LABEL, IDC_PRINT_ORDER, IDC_LAYER_MODE_LABEL, IDC_LAYER_MODE}) {
    ShowControl(id, whiteInk);
  }

  UpdateControlStates();
  return TRUE;
}

void CPrPgStrObMimakiJV33::OnControlChanged(int id) {
  switch (id) {
    case IDC_SEND_OVERPRINT:
    case IDC_SEND_DRYTIME_SCAN:
    case IDC_SEND_DRYTIME_END:
    case IDC_SEND_FEED_CORRECTION:
    case IDC_HEATER:
    case IDC_PRE_HEATER:
    case IDC_PRINT_HEATER:
    case IDC_AFTER_HEATER:
    case IDC_STANDBY:
    case IDC_OFF_TIME:
    case IDC_VACUUM:
    case IDC_WHITE_INK:
      UpdateControlStates();
      break;
    default:
      break;
  }
}

void CPrPgStrObMimakiJV33::UpdateControlStates() {
  const BOOL overprint = IsDlgButtonChecked(IDC_SEND_OVERPRINT);
  EnableControl(IDC_OVERPRINT, overprint);
  EnableControl(IDC_OVERPRINT_SPIN, overprint);
  EnableControl(IDC_DRYTIME_SCAN, IsDlgButtonChecked(IDC_SEND_DRYTIME_SCAN));
  EnableControl(IDC_DRYTIME_END, IsDlgButtonChecked(IDC_SEND_DRYTIME_END));
  EnableControl(IDC_FEED_CORRECTION, IsDlgButtonChecked(IDC_SEND_FEED_CORRECTION));

  const BOOL heater = IsDlgButtonChecked(IDC_HEATER);
  const std::array<std::array<int, 2>, 5> heaterRows = {{
      {IDC_PRE_HEATER, IDC_PRE_HEATER_TEMP},
      {IDC_PRINT_HEATER, IDC_PRINT_HEATER_TEMP},
      {IDC_AFTER_HEATER, IDC_AFTER_HEATER_TEMP},
      {IDC_STANDBY, IDC_STANDBY_TIME},
      {IDC_OFF_TIME, IDC_OFF_TIME_MINUTES},
  }};
  for (const auto& [check, field] : heaterRows) {
    EnableControl(check, heater);
    EnableControl(field, heater && IsDlgButtonChecked(check));
  }

  EnableControl(IDC_VACUUM_LEVEL, IsDlgButtonChecked(IDC_VACUUM));

  const BOOL whiteInk = IsDlgButtonChecked(IDC_WHITE_INK);
  EnableControl(IDC_PRINT_ORDER, whiteInk);
  EnableControl(IDC_LAYER_MODE, whiteInk);
}

void CPrPgStrObMimakiJV33::OnOK() {
  if (!UpdateData(TRUE)) return;
  CStrObMimakiJV33& object = *m_pStrOb;

  kvx::ChangeJournal journal;
  if (m_nQuality != object.m_nQuality) {
    CStringList passes;
    Split(object.m_strPassList, L",", &passes, 1);
    if (passes.GetCount() == 3 && m_nQuality >= 0 && m_nQuality < 3) {
      CStringW line;
      line.Format(L"%d Pass\n", IntFromString(passes.GetAt(m_nQuality)));
      journal.Append(line);
    }
  }
  journal.Choice(L"Dotsize %s\n", m_nDotSize != object.m_nDotSize, NameOf(kDotSizeNames, m_nDotSize));
  journal.Flag(L"SendOverprint %s\n", object.m_bSendOverprint, m_bSendOverprint);
  journal.Number(L"Overprint %d\n", object.m_nOverprint, m_nOverprint);
  journal.Flag(L"SendDryTimeScan %s\n", object.m_bSendDryTimeScan, m_bSendDryTimeScan);
  journal.Number(L"DryTimeScan %d\n", object.m_nDryTimeScan, m_nDryTimeScan);
  journal.Flag(L"SendDryTimeEnd %s\n", object.m_bSendDryTimeEnd, m_bSendDryTimeEnd);
  journal.Number(L"DryTimeEnd %d\n", object.m_nDryTimeEnd, m_nDryTimeEnd);
  journal.Flag(L"SendFeedCorrection %s\n", object.m_bSendFeedCorrection, m_bSendFeedCorrection);
  journal.Number(L"FeedCorrection %d\n", object.m_nFeedCorrection, m_nFeedCorrection);
  journal.Flag(L"UseHeaterGlobal %s\n", object.m_bUseHeaterGlobal, m_bUseHeaterGlobal);
  journal.Flag(L"UsePreHeater %s\n", object.m_bUsePreHeater, m_bUsePreHeater);
  journal.Number(L"PreHeaterTemp %d\n", object.m_nPreHeaterTemp, m_nPreHeaterTemp);
  journal.Flag(L"UsePrintHeater %s\n", object.m_bUsePrintHeater, m_bUsePrintHeater);
  journal.Number(L"PrintHeaterTemp %d\n", object.m_nPrintHeaterTemp, m_nPrintHeaterTemp);
  journal.Flag(L"UseAfterHeater %s\n", object.m_bUseAfterHeater, m_bUseAfterHeater);
  journal.Number(L"AfterHeaterTemp %d\n", object.m_nAfterHeaterTemp, m_nAfterHeaterTemp);
  journal.Flag(L"UseStandByTime %s\n", object.m_bUseStandByTime, m_bUseStandByTime);
  journal.Number(L"StandByTime %d\n", object.m_nStandByTime, m_nStandByTime);
  journal.Flag(L"UseOFFTime %s\n", object.m_bUseOFFTime, m_bUseOFFTime);
  journal.Number(L"OFFTime %d\n", object.m_nOFFTime, m_nOFFTime);
  journal.Flag(L"UseAbsorbationFan %s\n", object.m_bUseAbsorbationFan, m_bUseAbsorbationFan);
  journal.Choice(L"UseAbsorbationFanLevel %s\n", m_nAbsorbationFanLevel != object.m_nAbsorbationFanLevel,
                 NameOf(kFanLevelNames, m_nAbsorbationFanLevel));
  journal.Choice(L"PrintDirection %s\n", m_nDirection != object.m_nDirection, DirectionName(m_nDirection));
  journal.Number(L"nWaveIndex %d\n", object.m_nWaveIndex, m_nWaveIndex);
  CommitJournal(journal, object.m_strJournal);

  object.m_nDirection = m_nDirection;
  object.m_nQuality = m_nQuality;
  object.m_nDotSize = m_nDotSize;
  object.m_bSendOverprint = m_bSendOverprint;
  object.m_nOverprint = m_nOverprint;
  object.m_bSendDryTimeScan = m_bSendDryTimeScan;
  object.m_nDryTimeScan = m_nDryTimeScan;
  object.m_bSendDryTimeEnd = m_bSendDryTimeEnd;
  object.m_nDryTimeEnd = m_nDryTimeEnd;
  object.m_bSendFeedCorrection = m_bSendFeedCorrection;
  object.m_nFeedCorrection = m_nFeedCorrection;
  object.m_bUseHeaterGlobal = m_bUseHeaterGlobal;
  object.m_bUsePreHeater = m_bUsePreHeater;
  object.m_nPreHeaterTemp = m_nPreHeaterTemp;
  object.m_bUsePrintHeater = m_bUsePrintHeater;
  object.m_nPrintHeaterTemp = m_nPrintHeaterTemp;
  object.m_bUseAfterHeater = m_bUseAfterHeater;
  object.m_nAfterHeaterTemp = m_nAfterHeaterTemp;
  object.m_bUseStandByTime = m_bUseStandByTime;
  object.m_nStandByTime = m_nStandByTime;
  object.m_bUseOFFTime = m_bUseOFFTime;
  object.m_nOFFTime = m_nOFFTime;
  object.m_bUseAbsorbationFan = m_bUseAbsorbationFan;
  object.m_nAbsorbationFanLevel = m_nAbsorbationFanLevel;
  object.m_nWaveIndex = m_nWaveIndex;
  object.m_bUseWhiteInk = m_bUseWhiteInk;
  object.m_nPrintOrder = m_nPrintOrder;
  object.m_nLayerMode = m_nLayerMode;

  COVUIPropertyPage::OnOK();
}

IMPLEMENT_PAGE_FACTORY(CPrPgStrObMimakiJV33, CStrObMimakiJV33, 0)
