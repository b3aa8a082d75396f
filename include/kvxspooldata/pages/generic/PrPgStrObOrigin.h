// The "Change Origin" page of CStrObOrigin (dialog 20738): the horizontal
// and vertical origin as lengths in the user's unit (the host's, set with
// SetUserUnit; inches by default), each field enabled when its editable
// flag is set.
//
// A field shows origin / resolution inches in the user's unit with four
// decimals, or 0, disabled, when its resolution is not a positive finite
// number. On OK a field whose text was not changed keeps the stored origin
// exactly (no drift through the rounded text); a changed one is read as a
// length in the user's unit ('.' or ',' as decimal point; it may end with a
// unit name, "12.5 mm") and stored as floor(resolution x inches + 0.5). A
// text that is not a number, or a result outside the int range, keeps the
// page open with the platform's message. The page keeps no journal.
#pragma once

#include <kvxspooldata/pages/OVUIPropertyPage.h>

class CStrObOrigin;

class CPrPgStrObOrigin : public COVUIPropertyPage {
 public:
  enum { IDD = 20738 };

  enum ControlId : int {
    IDC_HORIZONTAL = 1258,
    IDC_VERTICAL = 1259,
    IDC_HORIZONTAL_LABEL = 1300,
    IDC_VERTICAL_LABEL = 1301,
    IDC_HORIZONTAL_UNIT = 1302,
    IDC_VERTICAL_UNIT = 1303,
  };

  // object must outlive the page.
  explicit CPrPgStrObOrigin(CStrObOrigin* object);

  void OnOK() override;

  // Per axis (0 horizontal, 1 vertical): the text the field holds and the
  // origin it stands for.
  CStringW m_strOrigin[2];
  int m_nOrigin[2];

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;

 private:
  // Reads an axis's field into origin (Validate and Save), or refuses it.
  void ExchangeOrigin(CDataExchange* pDX, int axis);
  // The axis's resolution when it is a positive finite number, else 0.
  double Resolution(int axis) const;

  CStrObOrigin* m_pStrOb;
  CStringW m_strShown[2];  // the texts as the page opened
};
