// Data exchange between a page's members and its controls, with the
// semantics of the MFC functions of the same names:
//
//   void CPrPgX::DoDataExchange(CDataExchange* pDX) {
//     DDX_Radio(pDX, IDC_LOW, m_nQuality);          // radio group by index
//     DDX_CBIndex(pDX, IDC_WEAVE, m_nWaveIndex);    // combo box by index
//     DDX_Check(pDX, IDC_SEND_LAYERS, m_bSendOverprint);
//     DDX_Text(pDX, IDC_LAYERS, m_nOverprint);      // int or double edit
//     DDV_MinMaxInt(pDX, m_nOverprint, 1, 9);       // range of the edit above
//   }
//
// One difference keeps a refused OK clean: UpdateData(TRUE) runs the
// exchange twice, first reading and checking every control without touching
// a member (Validate), and only when all are accepted writing the members
// (Save). So a refused value leaves every member as it was. During Validate
// a DDV checks the value its DDX_Text has just read, not the member.
//
// An edit that is disabled or hidden when the values are taken is not read
// and not range-checked: its member keeps the value it holds (the object's,
// unless the page's code changed it), so a value that is switched off, such
// as a stored 0 where the range starts at 1, never blocks OK. An enabled,
// visible edit is read and checked as above.
#pragma once

#include <kvxspooldata/pages/DialogControl.h>
#include <kvxspooldata/platform/CString.h>
#include <kvxspooldata/platform/WinTypes.h>

#include <type_traits>

class COVUIPropertyPage;

namespace kvx {

// Why a page refused the values of its controls: the control and the message
// the user is shown.
struct DataExchangeRefusal {
  int controlId = 0;
  CStringW message;
};

// A number as an edit field holds it: optionally signed, blanks around it,
// '.' as the decimal point whatever the locale; finite.
bool ParseEditNumber(const CStringW& text, double* value);

}  // namespace kvx

class CDataExchange {
 public:
  enum class Mode {
    Load,      // members to controls
    Validate,  // controls read and checked; members untouched
    Save,      // controls to members, after Validate accepted them
    Describe,  // records each control's binding and range; values untouched
  };

  CDataExchange(COVUIPropertyPage* page, Mode mode);

  // The control with this id; throws std::logic_error when the page's dialog
  // resource has no such control or one of another kind (the resource and
  // the page's code disagree).
  kvx::DialogControl& PrepareCtrl(int id, kvx::ControlKind kind);
  // Refuses the values: UpdateData returns FALSE with this message for the
  // last control.
  [[noreturn]] void Fail(const CStringW& message);

  const Mode m_mode;
  // TRUE while values go from the controls to the members (Validate, Save).
  const BOOL m_bSaveAndValidate;
  COVUIPropertyPage* const m_pDlgWnd;
  // The control the last DDX call handled; the next DDV applies to it.
  int m_idLastControl = 0;
  // What the last DDX_Text read during Validate, for the DDV that follows.
  long long m_nLastInt = 0;
  double m_dLastDouble = 0;
};

void DDX_CBIndex(CDataExchange* pDX, int id, int& index);
// A combo box whose items carry data (SetComboItems with data): showing
// selects the item whose data is value, the first item when none is;
// taking gives the selected item's data, and leaves value as it was when
// nothing is selected (an empty list).
void DDX_CBItemData(CDataExchange* pDX, int id, int& value);
// The same for a field of an enumeration type.
template <class Enum>
  requires std::is_enum_v<Enum>
void DDX_CBItemData(CDataExchange* pDX, int id, Enum& value) {
  int number = static_cast<int>(value);
  DDX_CBItemData(pDX, id, number);
  value = static_cast<Enum>(number);
}
void DDX_Radio(CDataExchange* pDX, int id, int& value);
void DDX_Check(CDataExchange* pDX, int id, int& value);
// A whole number, optionally signed and surrounded by blanks; anything else
// is refused with "Please enter an integer.".
void DDX_Text(CDataExchange* pDX, int id, int& value);
// A finite number; anything else is refused with "Please enter a number.".
void DDX_Text(CDataExchange* pDX, int id, double& value);
void DDX_Text(CDataExchange* pDX, int id, CStringW& value);
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double minVal, double maxVal);
