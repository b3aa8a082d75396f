// The "Device Options" page of the Epson S40600 (dialog 20772).
//
// Rules of the page:
// - The media list holds "Panel Settings" (mode 0) and "Predefined" (mode
//   2); the slot list is enabled while it is "Predefined".
// - The slot list shows the printer's 30 slots as "<slot> (<preset name>)"
//   where the slot's media preset decodes for the object's printer model
//   (decodeMediaPreset), else the bare slot number.
// - The feed offset field is enabled while its mode is "User".
// - The drying time per page is sent only while its check box is on (off
//   stores -1); its field is enabled while the box is on.
//
// On OK the journal grows by one line "<label> <value>" per changed setting
// (the accumulating form).
#pragma once

#include <kvxspooldata/pages/epson/PrPgEpsonDeviceOptions.h>

class CStrObEpsonS40600;

class CPrPgStrObEpsonS40600 : public CPrPgEpsonDeviceOptions {
 public:
  enum { IDD = 20772 };

  // The controls of dialog 20772 beyond the shared ones.
  enum ControlId : int {
    IDC_SEND_DRYING_TIME = 1400,
  };

  // Copies the fields the page edits; object must outlive the page.
  explicit CPrPgStrObEpsonS40600(CStrObEpsonS40600* object);

  // The edited values.
  int m_nPrintDirection;
  int m_nMediaMode;
  int m_nMediaSlot;
  int m_nPaperFeedOffsetMode;
  double m_dPaperFeedOffset;
  int m_bSendDryingTime;
  int m_nDryingTimePerPage;

 protected:
  // Fills the slot list.
  void PrepareControls() override;
  void UpdateControlStates() override;

 private:

  CStrObEpsonS40600* m_pStrOb;
};
