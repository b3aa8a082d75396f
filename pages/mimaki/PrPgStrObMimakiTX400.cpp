/*
 * Edits the direction, quality, feed and transfer settings of a CStrObMimakiTX400 object. The
 * constructor copies ten values from the object. DoDataExchange binds them to combo indexes, check
 * boxes and one range-checked edit field. OnInitDialog fills the quality list before the base
 * initialisation. OnOK copies the ten values straight back without writing a change journal.
 */
#include <kvxspooldata/pages/mimaki/PrPgStrObMimakiTX400.h>

#include <kvxspooldata/devices/mimaki/StrObMimakiTX400.h>
#include <kvxspooldata/pages/PageFactory.h>

#include "pages/mimaki/MimakiQPageParts.h"

using namespace kvx::mimaki;

CPrPgStrObMimakiTX400::CPrPgStrObMimakiTX400(CStrObMimakiTX400* object)
    : CMimakiQPage(IDD),
      m_nDirection(object->m_nDirection),
      m_nQuality(object->m_nQuality),
      m_nRefreshLevel(object->m_nRefreshLevel),
      m_nInkLayers(object->m_nInkLayers),
      m_nPreFeedOperation(object->m_nPreFeedOperation),
      m_nFeedSpeed(object->m_nFeedSpeed),
      m_nDryTimeScan(object->m_nDryTimeScan),
      m_bHighSpeedTransfer(object->m_bHighSpeedTransfer),
      m_bSendFeedCorrection(object->m_bSendFeedCorrection),
      m_nFeedCorrection(object->m_nFeedCorrection),
      m_pStrOb(object) {}

void CPrPgStrObMimakiTX400::DoDataExchange(CDataExchange* pDX) {
  CMimakiQPage::DoDataExchange(pDX);
  DDX_CBIndexKeep(pDX, IDC_DIRECTION, m_nDirection);
  // The quality is stored as a list index, which matches the QualityValue::Index choice used to
  // build the list.
  DDX_CBIndexKeep(pDX, IDC_QUALITY, m_nQuality);
  DDX_CBIndexKeep(pDX, IDC_REFRESH, m_nRefreshLevel);
  DDX_CBIndexKeep(pDX, IDC_INK_LAYERS, m_nInkLayers);
  DDX_CBIndexKeep(pDX, IDC_DRYTIME_SCAN_LIST, m_nDryTimeScan);
  DDX_CBIndexKeep(pDX, IDC_PRE_FEED, m_nPreFeedOperation);
  DDX_CBIndexKeep(pDX, IDC_FEED_SPEED_LIST, m_nFeedSpeed);
  DDX_Check(pDX, IDC_HIGH_SPEED_TRANSFER, m_bHighSpeedTransfer);
  DDX_Check(pDX, IDC_COMPENSATION, m_bSendFeedCorrection);
  DDX_Text(pDX, IDC_FEED_VALUE, m_nFeedCorrection);
  // The feed correction is limited to -9999 through 9999, whether or not the compensation box is
  // checked.
  DDV_MinMaxInt(pDX, m_nFeedCorrection, -9999, 9999);
}

BOOL CPrPgStrObMimakiTX400::OnInitDialog() {
  // The quality items come from the object's pass list with no high-speed threshold (std::nullopt)
  // and index values. They are set before the base initialisation runs.
  SetComboItems(IDC_QUALITY,
                MakeQualityList(m_pStrOb->m_strPassList, std::nullopt, QualityValue::Index, GetLanguage()).items);
  CMimakiQPage::OnInitDialog();
  UpdateControlStates();
  return TRUE;
}

void CPrPgStrObMimakiTX400::UpdateControlStates() {
  // The single rule ties the feed value field to the compensation check box. It is a static
  // constexpr table, so it is built once for all calls.
  static constexpr CheckRule kRules[] = {{IDC_FEED_VALUE, IDC_COMPENSATION}};
  ApplyRules(kRules);
}

void CPrPgStrObMimakiTX400::OnOK() {
  // On failed validation the object keeps every old value.
  if (!UpdateData(TRUE)) return;
  CStrObMimakiTX400& object = *m_pStrOb;
  object.m_nDirection = m_nDirection;
  object.m_nQuality = m_nQuality;
  object.m_nRefreshLevel = m_nRefreshLevel;
  object.m_nInkLayers = m_nInkLayers;
  object.m_nPreFeedOperation = m_nPreFeedOperation;
  object.m_nFeedSpeed = m_nFeedSpeed;
  object.m_nDryTimeScan = m_nDryTimeScan;
  object.m_bHighSpeedTransfer = m_bHighSpeedTransfer;
  object.m_bSendFeedCorrection = m_bSendFeedCorrection;
  object.m_nFeedCorrection = m_nFeedCorrection;
  // The base OnOK runs after all ten fields are written.
  CMimakiQPage::OnOK();
}

IMPLEMENT_PAGE_FACTORY(CPrPgStrObMimakiTX400, CStrObMimakiTX400, 0)
