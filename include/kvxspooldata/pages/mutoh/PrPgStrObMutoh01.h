// The "Device Options" page of the Mutoh first-generation printers (dialog
// 20741), page 0 of CStrObMutoh01.
//
// Rules of the page:
// - The head-movement width list is enabled while "Head Movement" is on, the
//   weaving list while "Weaving" is on.
// - The weaving list holds the job's weave names that have an overlap value;
//   the head-set list the job's head-set names, shown only in head-set mode
//   1. A stored choice outside its list shows nothing chosen and is kept
//   unless the user picks an entry.
//
// On OK the journal grows by this OK's lines (header once), then the members
// go back into the object.
#pragma once

#include <kvxspooldata/pages/OVUIPropertyPage.h>

class CStrObMutoh01;

class CPrPgStrObMutoh01 : public COVUIPropertyPage {
 public:
  enum { IDD = 20741 };

  // The controls of dialog 20741.
  enum ControlId : int {
    IDC_PASSES_GROUP = 1000,
    IDC_PASSES_1 = 1001,
    IDC_PASSES_2 = 1002,
    IDC_PASSES_4 = 1003,
    IDC_DOTSIZE_GROUP = 1004,
    IDC_DOTSIZE_LARGE = 1005,
    IDC_DOTSIZE_MEDIUM = 1006,
    IDC_DOTSIZE_SMALL = 1007,
    IDC_DOTSIZE_VARIABLE = 1008,
    IDC_BIDIRECTIONAL = 1009,
    IDC_CUT_MEDIA = 1010,
    IDC_DRYTIME_LABEL = 1011,
    IDC_DRYTIME = 1012,
    IDC_DRYTIME_RANGE = 1013,
    IDC_DRYTIME_LAYER_LABEL = 1014,
    IDC_DRYTIME_LAYER = 1015,
    IDC_DRYTIME_LAYER_RANGE = 1016,
    IDC_LAYERS_LABEL = 1017,
    IDC_LAYERS = 1018,
    IDC_LAYERS_SPIN = 1019,
    IDC_LAYERS_RANGE = 1020,
    IDC_HEAD_MOVEMENT = 1021,
    IDC_HEAD_MOVEMENT_WIDTH = 1022,
    IDC_WEAVING = 1023,
    IDC_WEAVING_MODE = 1024,
    IDC_HEADSET_LABEL = 1025,
    IDC_HEADSET = 1026,
  };

  // Copies the fields the page edits; object must outlive the page.
  explicit CPrPgStrObMutoh01(CStrObMutoh01* object);

  void OnOK() override;

  // The edited values.
  int m_nPasses;
  int m_nDotSize;
  int m_bBidirectional;
  int m_bCutMedia;
  int m_nDryTime;
  double m_dDryTimePerLayer;
  int m_nLayers;
  int m_bHeadMovement;
  int m_nHeadMovementWidth;
  int m_bWeaving;
  int m_nWeavingMode;
  int m_nHeadSet;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnControlChanged(int id) override;

 private:
  void UpdateControlStates();

  CStrObMutoh01* m_pStrOb;
};
