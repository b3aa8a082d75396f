// The settings a page edits, each bound to its control once: the page's
// copy of the value (a member of the page), the object's field it was
// copied from and is written back to, and the range an edit accepts. From
// that one list a page gets its data exchange, its journal lines and its
// write-back on OK:
//
//   CPrPgX::CPrPgX(CStrObX* object) : COVUIPropertyPage(IDD, ...), m_pStrOb(object) {
//     m_settings.Combo(IDC_MEDIA, m_nMediaMode, object->m_nMediaMode);
//     m_settings.Edit(IDC_SUCTION, m_nSuction, object->m_nSuction, 0, 168);
//   }
//   void CPrPgX::DoDataExchange(CDataExchange* pDX) { m_settings.Exchange(pDX); }
//   void CPrPgX::OnOK() {
//     if (!UpdateData(TRUE)) return;
//     kvx::ChangeJournal lines;
//     m_settings.Journal(lines, *this);
//     CommitJournal(lines, m_pStrOb->m_strJournal);
//     m_settings.CopyToObject();
//   }
//
// A control that is hidden is neither exchanged nor range-checked, and an
// edit that is disabled is neither read nor range-checked, so its value
// stays what the object holds. A number edit whose text the user left
// as shown keeps the value's exact bits (the text has 15 digits). Journal lines read "<label> <value>\n":
// the control's label and value as the English dialog shows them (an item
// text, "On"/"Off", or the number), in binding order.
#pragma once

#include <kvxspooldata/pages/ChangeJournal.h>
#include <kvxspooldata/pages/DataExchange.h>
#include <kvxspooldata/pages/DialogControl.h>
#include <kvxspooldata/platform/CString.h>

#include <vector>

class COVUIPropertyPage;

namespace kvx {

class SettingBindings {
 public:
  // Each binding copies the field into the value at once.
  // A combo box by item index.
  void Combo(int id, int& value, int& field);
  // A combo box whose items stand for the values in itemData, in item
  // order; a value that no item stands for selects nothing and stays as it
  // was.
  void Combo(int id, int& value, int& field, std::vector<int> itemData);
  // A radio group (by its first button's id) by button index.
  void Radio(int id, int& value, int& field);
  // A check box, 0 or 1.
  void Check(int id, int& value, int& field);
  void Edit(int id, int& value, int& field, int minimum, int maximum);
  void Edit(int id, double& value, double& field, double minimum, double maximum);
  // An edit that shows the field divided by scale and writes the value back
  // multiplied by scale; the field is written only when the value changed,
  // so an untouched field keeps its exact bits.
  void ScaledEdit(int id, double& value, double& field, double scale, double minimum, double maximum);
  // A field where -1 means "not sent": the check box checkId switches it,
  // the edit editId holds the value while it is on (0 while off).
  void OptionalEdit(int checkId, int& on, int editId, int& value, int& field, int minimum, int maximum);

  // The data exchange of every binding whose control is visible.
  void Exchange(CDataExchange* pDX) const;
  // One line per changed setting, with the texts of the page's English
  // dialog (the page's own texts when that cannot be read).
  void Journal(ChangeJournal& lines, const COVUIPropertyPage& page) const;
  // Writes the changed values into the object's fields.
  void CopyToObject() const;
  // The range the number edit editId accepts, as bound above; false when no
  // binding has that edit.
  bool EditRange(int editId, double* minimum, double* maximum) const;

 private:
  enum class Kind { Combo, Radio, Check, IntEdit, DoubleEdit, Optional };
  struct Binding {
    Kind kind;
    int id = 0;
    int* intValue = nullptr;
    int* intField = nullptr;
    double* doubleValue = nullptr;
    double* doubleField = nullptr;
    double scale = 1;
    double minimum = 0;
    double maximum = 0;
    std::vector<int> itemData;  // Combo with item data
    int editId = 0;             // Optional: the edit
    int* onValue = nullptr;     // Optional: the check box
  };

  // The value a binding would write into its field.
  static int IntResult(const Binding& binding);
  static bool Changed(const Binding& binding);
  static void AddLine(ChangeJournal& lines, const std::vector<DialogControl>& texts,
                      const std::vector<DialogControl>& live, int id, const CStringW& value);
  static CStringW ItemText(const std::vector<DialogControl>& texts, const std::vector<DialogControl>& live, int id,
                           int index);

  std::vector<Binding> m_bindings;
};

}  // namespace kvx
