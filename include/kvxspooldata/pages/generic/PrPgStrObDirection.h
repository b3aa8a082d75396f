// The "Direction" page of CStrObDirection (dialog 20739): one list of the
// directions, named by the string resources whose identifiers the object's
// name list holds (in the page's language; an identifier the string table
// lacks gives an empty item). A selection outside the list shows nothing
// chosen; OK stores the chosen index, or keeps the stored selection when
// nothing is chosen. The page keeps no journal.
#pragma once

#include <kvxspooldata/pages/OVUIPropertyPage.h>

class CStrObDirection;

class CPrPgStrObDirection : public COVUIPropertyPage {
 public:
  enum { IDD = 20739 };

  enum ControlId : int {
    IDC_DIRECTION = 1260,
    IDC_DIRECTION_LABEL = 1300,
  };

  // object must outlive the page.
  explicit CPrPgStrObDirection(CStrObDirection* object);

  void OnOK() override;

  int m_nSelection;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;

 private:
  CStrObDirection* m_pStrOb;
};
