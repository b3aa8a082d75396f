/*
 * Edits the pass, dot, drying, head-movement, weaving and head-set settings of a CStrObMutoh01
 * object. The constructor copies twelve values. DoDataExchange binds them to radio groups, check
 * boxes, combos and range-checked fields. The two switches enable their lists through
 * OnControlChanged. OnOK keeps stored choices the lists cannot show, journals readable text for
 * each change, and then copies everything back.
 */
#include <kvxspooldata/pages/mutoh/PrPgStrObMutoh01.h>

#include <kvxspooldata/devices/mutoh/StrObMutoh01.h>
#include <kvxspooldata/pages/PageFactory.h>

#include "pages/mutoh/MutohPageSupport.h"

using kvx::mutoh::ChosenOr;

// The page starts from the object's values, including list indexes that may lie outside the lists
// the page fills.
CPrPgStrObMutoh01::CPrPgStrObMutoh01(CStrObMutoh01* object)
    : COVUIPropertyPage(IDD, kvx::JournalForm::Accumulating),
      m_nPasses(object->m_nPasses),
      m_nDotSize(object->m_nDotSize),
      m_bBidirectional(object->m_bBidirectional),
      m_bCutMedia(object->m_bCutMedia),
      m_nDryTime(object->m_nDryTime),
      m_dDryTimePerLayer(object->m_dDryTimePerLayer),
      m_nLayers(object->m_nLayers),
      m_bHeadMovement(object->m_bHeadMovement),
      m_nHeadMovementWidth(object->m_nHeadMovementWidth),
      m_bWeaving(object->m_bWeaving),
      m_nWeavingMode(object->m_nWeavingMode),
      m_nHeadSet(object->m_nHeadSet),
      m_pStrOb(object) {}

void CPrPgStrObMutoh01::DoDataExchange(CDataExchange* pDX) {
  COVUIPropertyPage::DoDataExchange(pDX);
  DDX_Radio(pDX, IDC_PASSES_1, m_nPasses);
  DDX_Radio(pDX, IDC_DOTSIZE_LARGE, m_nDotSize);
  DDX_Check(pDX, IDC_BIDIRECTIONAL, m_bBidirectional);
  DDX_Check(pDX, IDC_CUT_MEDIA, m_bCutMedia);
  DDX_Text(pDX, IDC_DRYTIME, m_nDryTime);
  // The dry time (0 to 300), the dry time per layer (0.0 to 50.0) and the layers (1 to 99) are
  // checked only while saving; the layer range matches the spin set in OnInitDialog.
  DDV_MinMaxInt(pDX, m_nDryTime, 0, 300);
  DDX_Text(pDX, IDC_DRYTIME_LAYER, m_dDryTimePerLayer);
  DDV_MinMaxDouble(pDX, m_dDryTimePerLayer, 0.0, 50.0);
  DDX_Text(pDX, IDC_LAYERS, m_nLayers);
  DDV_MinMaxInt(pDX, m_nLayers, 1, 99);
  DDX_Check(pDX, IDC_HEAD_MOVEMENT, m_bHeadMovement);
  DDX_CBIndex(pDX, IDC_HEAD_MOVEMENT_WIDTH, m_nHeadMovementWidth);
  DDX_Check(pDX, IDC_WEAVING, m_bWeaving);
  DDX_CBIndex(pDX, IDC_WEAVING_MODE, m_nWeavingMode);
  DDX_CBIndex(pDX, IDC_HEADSET, m_nHeadSet);
}

BOOL CPrPgStrObMutoh01::OnInitDialog() {
  // Both lists are filled before the base initialisation runs, so they hold their entries by the
  // time the base initialisation runs.
  SetComboItems(IDC_WEAVING_MODE, m_pStrOb->WeavingChoices());
  SetComboItems(IDC_HEADSET, CStrObMutoh01::ListEntries(m_pStrOb->m_strHeadSetNames));
  COVUIPropertyPage::OnInitDialog();

  SetSpinRange(IDC_LAYERS_SPIN, 1, 99);
  // The head-set list and its label are shown only when the object's m_nHeadSetMode is 1. A hidden
  // list is still exchanged, and ChosenOr in OnOK keeps the stored head set when the list has no
  // selection.
  const BOOL headSetList = m_pStrOb->m_nHeadSetMode == 1;
  ShowControl(IDC_HEADSET_LABEL, headSetList);
  ShowControl(IDC_HEADSET, headSetList);

  UpdateControlStates();
  return TRUE;
}

void CPrPgStrObMutoh01::OnControlChanged(int id) {
  // Only the two switches affect enabling, so changes to other controls skip the update.
  if (id == IDC_HEAD_MOVEMENT || id == IDC_WEAVING) UpdateControlStates();
}

void CPrPgStrObMutoh01::UpdateControlStates() {
  // This reads the live button state rather than the members, so a click takes effect before any
  // UpdateData call.
  EnableControl(IDC_HEAD_MOVEMENT_WIDTH, IsDlgButtonChecked(IDC_HEAD_MOVEMENT));
  EnableControl(IDC_WEAVING_MODE, IsDlgButtonChecked(IDC_WEAVING));
}

void CPrPgStrObMutoh01::OnOK() {
  if (!UpdateData(TRUE)) return;
  CStrObMutoh01& object = *m_pStrOb;
  // A list or radio group with no selection reads as -1, and ChosenOr then keeps the stored value.
  // For example, if the stored head set is 7 but the list shows three names, nothing is selected
  // and 7 is written back. This runs before the journal, so the comparisons see the kept value and
  // record no change for it.
  m_nHeadMovementWidth = ChosenOr(m_nHeadMovementWidth, object.m_nHeadMovementWidth);
  m_nWeavingMode = ChosenOr(m_nWeavingMode, object.m_nWeavingMode);
  m_nHeadSet = ChosenOr(m_nHeadSet, object.m_nHeadSet);
  m_nPasses = ChosenOr(m_nPasses, object.m_nPasses);
  m_nDotSize = ChosenOr(m_nDotSize, object.m_nDotSize);

  kvx::ChangeJournal journal;
  // Only a real change is logged, and the line shows the pass count that PassCount derives from
  // the index, not the index itself.
  if (m_nPasses != object.m_nPasses) {
    CStringW line;
    line.Format(L"Passes %d\n", CStrObMutoh01::PassCount(m_nPasses));
    journal.Append(line);
  }
  journal.Choice(L"DotSize %s\n", m_nDotSize != object.m_nDotSize, ChoiceText(IDC_DOTSIZE_LARGE, m_nDotSize));
  // Both sides are reduced to true or false before comparing, so two different non-zero values do
  // not count as a change.
  journal.Choice(L"Print Direction %s\n", (m_bBidirectional != 0) != (object.m_bBidirectional != 0),
                 m_bBidirectional ? L"Bidirectional" : L"Unidirectional");
  // The switches and numbers use Flag, Number and Real with the old value first and the new value
  // second, the same order as on every other page here.
  journal.Flag(L"Cut %s\n", object.m_bCutMedia, m_bCutMedia);
  journal.Number(L"Drytime %d\n", object.m_nDryTime, m_nDryTime);
  journal.Real(L"Drytime Layer %.2f\n", object.m_dDryTimePerLayer, m_dDryTimePerLayer);
  journal.Number(L"Layer %d\n", object.m_nLayers, m_nLayers);
  journal.Choice(L"Head Movement %s\n", m_nHeadMovementWidth != object.m_nHeadMovementWidth,
                 ChoiceText(IDC_HEAD_MOVEMENT_WIDTH, m_nHeadMovementWidth));
  journal.Choice(L"Headset %s\n", m_nHeadSet != object.m_nHeadSet, ChoiceText(IDC_HEADSET, m_nHeadSet));
  journal.Choice(L"Weaving mode %s\n", m_nWeavingMode != object.m_nWeavingMode,
                 ChoiceText(IDC_WEAVING_MODE, m_nWeavingMode));
  journal.Flag(L"Use MoveHead %s\n", object.m_bHeadMovement, m_bHeadMovement);
  journal.Flag(L"Use Weaving %s\n", object.m_bWeaving, m_bWeaving);
  CommitJournal(journal, object.m_strJournal);

  // The copy-back follows the commit, so the journal above compared against the old values.
  object.m_nPasses = m_nPasses;
  object.m_nDotSize = m_nDotSize;
  object.m_bBidirectional = m_bBidirectional;
  object.m_bCutMedia = m_bCutMedia;
  object.m_nDryTime = m_nDryTime;
  object.m_dDryTimePerLayer = m_dDryTimePerLayer;
  object.m_nLayers = m_nLayers;
  object.m_bHeadMovement = m_bHeadMovement;
  object.m_nHeadMovementWidth = m_nHeadMovementWidth;
  object.m_bWeaving = m_bWeaving;
  object.m_nWeavingMode = m_nWeavingMode;
  object.m_nHeadSet = m_nHeadSet;

  COVUIPropertyPage::OnOK();
}

IMPLEMENT_PAGE_FACTORY(CPrPgStrObMutoh01, CStrObMutoh01, 0)
