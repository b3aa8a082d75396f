/*
 * Edits a cutter object's speed and pressure groups, each made of a check box, a value field, a
 * slider and a text showing a discrete entry. kGroups maps each group's object members and control
 * ids so that one loop serves every group. Range derives the slider bounds from the object's
 * discrete value list or from its minimum and maximum. The constructor, DoDataExchange,
 * OnInitDialog and UpdateControlStates all use it. OnOK writes kNotSet for a group that is
 * switched off, together with acceleration and the path name.
 */
#include <kvxspooldata/pages/cutter/DlgStrObCut.h>

#include <kvxspooldata/devices/cutter/StrObCut.h>
#include <kvxspooldata/devices/generic/SettingLists.h>
#include <kvxspooldata/pages/DialogFactory.h>
#include <kvxspooldata/services/StringServices.h>

#include <algorithm>
#include <cstddef>

namespace {

using Dialog = CDlgStrObCut;

// One slider group of the object and its controls.
struct Group {
  int CStrObCut::*value;
  int CStrObCut::*on;
  int CStrObCut::*sliderFlag;
  int CStrObCut::*minimum;
  int CStrObCut::*maximum;
  CStringA CStrObCut::*discrete;
  int checkId;
  int sliderId;
  int valueId;
  int entryId;
};

// Entries are indexed by group number, in the same order as m_bOn and m_nValue.
constexpr Group kGroups[Dialog::kGroupCount] = {
    {&CStrObCut::m_nSpeed, &CStrObCut::m_bSpeedOn, &CStrObCut::m_bSpeedSlider, &CStrObCut::m_nSpeedMin,
     &CStrObCut::m_nSpeedMax, &CStrObCut::m_strSpeedValues, Dialog::IDC_SPEED, Dialog::IDC_SPEED_SLIDER,
     Dialog::IDC_SPEED_VALUE, Dialog::IDC_SPEED_ENTRY},
    {&CStrObCut::m_nPressure, &CStrObCut::m_bPressureOn, &CStrObCut::m_bPressureSlider, &CStrObCut::m_nPressureMin,
     &CStrObCut::m_nPressureMax, &CStrObCut::m_strPressureValues, Dialog::IDC_PRESSURE, Dialog::IDC_PRESSURE_SLIDER,
     Dialog::IDC_PRESSURE_VALUE, Dialog::IDC_PRESSURE_ENTRY},
};

bool IsSet(int value) { return value != CStrObCut::kNotSet; }

}  // namespace

CDlgStrObCut::CDlgStrObCut(CStrObCut* object, CWnd* parent)
    : COVUIDialog(IDD, parent),
      m_bAccelOn(IsSet(object->m_nAccel) ? 1 : 0),
      m_nAccel(object->m_nAccel),
      m_strPathName(object->m_strPathName),
      m_pStrOb(object) {
  for (int g = 0; g < kGroupCount; ++g) {
    const int stored = object->*kGroups[g].value;
    // The check box follows the stored value, before it is clamped.
    m_bOn[g] = IsSet(stored) ? 1 : 0;
    const SliderRange range = Range(g);
    if (range.active) {
      // For example, a stored 12 with the range 0..9 opens as 9.
      m_nValue[g] = std::clamp(stored, range.lower, range.upper);
    } else {
      // Without an active range the value is shown as stored, and kNotSet shows as 0.
      m_nValue[g] = IsSet(stored) ? stored : 0;
    }
  }
}

CDlgStrObCut::SliderRange CDlgStrObCut::Range(int group) const {
  const Group& g = kGroups[group];
  SliderRange range;
  const std::size_t entries = kvx::generic::ListEntries(m_pStrOb->*g.discrete).size();
  // With a discrete list the slider picks a list index from the lower bound up to entries - 1. The
  // count is capped at 2^30 so the int conversion cannot overflow.
  if (entries > 0) {
    range.active = true;
    range.upper = static_cast<int>(std::min<std::size_t>(entries, 1u << 30)) - 1;
  } else {
    range.active = m_pStrOb->*g.sliderFlag != 0;
    // The minimum and maximum may be stored in either order: 10 and 5 give the range 5..10.
    range.lower = std::min(m_pStrOb->*g.minimum, m_pStrOb->*g.maximum);
    range.upper = std::max(m_pStrOb->*g.minimum, m_pStrOb->*g.maximum);
  }
  return range;
}

void CDlgStrObCut::DoDataExchange(CDataExchange* pDX) {
  COVUIDialog::DoDataExchange(pDX);
  for (int g = 0; g < kGroupCount; ++g) {
    DDX_Check(pDX, kGroups[g].checkId, m_bOn[g]);
    DDX_Text(pDX, kGroups[g].valueId, m_nValue[g]);
    const SliderRange range = Range(g);
    // A value is checked against the range only when the range is active.
    if (range.active) DDV_MinMaxInt(pDX, m_nValue[g], range.lower, range.upper);
  }
  DDX_Check(pDX, IDC_ACCEL, m_bAccelOn);
  DDX_CBIndex(pDX, IDC_ACCEL_LIST, m_nAccel);
  DDX_Text(pDX, IDC_PATH_NAME, m_strPathName);
}

BOOL CDlgStrObCut::OnInitDialog() {
  COVUIDialog::OnInitDialog();
  for (int g = 0; g < kGroupCount; ++g) {
    const SliderRange range = Range(g);
    SetSpinRange(kGroups[g].sliderId, range.lower, range.upper);
  }
  UpdateControlStates();
  return TRUE;
}

void CDlgStrObCut::OnControlChanged(int /*id*/) { UpdateControlStates(); }

void CDlgStrObCut::UpdateControlStates() {
  for (int g = 0; g < kGroupCount; ++g) {
    const Group& group = kGroups[g];
    // The live check box state is read, not m_bOn, so enabling follows clicks before any data
    // exchange.
    const BOOL on = IsDlgButtonChecked(group.checkId);
    const SliderRange range = Range(g);
    EnableControl(group.valueId, on);
    EnableControl(group.sliderId, on && range.active);
    // The discrete value at the slider's index, beside the field.
    CStringW entry;
    const std::vector<CStringA> values = kvx::generic::ListEntries(m_pStrOb->*group.discrete);
    int index = 0;
    const kvx::DialogControl* field = FindControl(group.valueId);
    // The field's current text is read as an index into the discrete list. Text that is not a
    // number, or an index out of range, leaves the entry text empty.
    if (!values.empty() && field != nullptr && FromString(field->text.GetString(), index) && index >= 0 &&
        static_cast<std::size_t>(index) < values.size()) {
      entry = CStringW(values[static_cast<std::size_t>(index)]);
    }
    SetControlText(group.entryId, entry);
  }
  EnableControl(IDC_ACCEL_LIST, IsDlgButtonChecked(IDC_ACCEL));
}

void CDlgStrObCut::OnOK() {
  if (!UpdateData(TRUE)) return;
  CStrObCut& object = *m_pStrOb;
  for (int g = 0; g < kGroupCount; ++g) {
    object.*kGroups[g].value = m_bOn[g] ? m_nValue[g] : CStrObCut::kNotSet;
    object.*kGroups[g].on = m_bOn[g];
  }
  if (!m_bAccelOn) {
    object.m_nAccel = CStrObCut::kNotSet;
  } else if (m_nAccel >= 0) {
    object.m_nAccel = m_nAccel;
  }
  object.m_bAccelOn = m_bAccelOn;
  object.m_strPathName = m_strPathName;
  COVUIDialog::OnOK();
}

IMPLEMENT_DIALOG_FACTORY(CDlgStrObCut, CStrObCut)
