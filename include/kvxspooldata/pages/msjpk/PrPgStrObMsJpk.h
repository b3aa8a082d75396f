// The "Direction" page of the MS JPK printers (dialog 20841), for CStrObMS.
//
// The "Resolution Filter:" list shows the entries of the object's filter
// table (m_strFilterTable: entries separated by ";", each a name, "::" and a
// parameter text); the entry named m_strFilter is chosen. The
// "Printdirection" radio group shows m_nDirection.
//
// On OK the chosen entry's name goes to m_strFilter; when its parameter
// text, split at ",", has more than eight fields, the sixth and seventh
// (counting from one) go to m_nXpMode and m_nXpFlag. With no entry chosen
// (an empty table, or a stored filter that the table lacks) the filter and
// the XP values stay as they are, and so does a field that is not a whole
// number. The direction is stored unless no button is checked (a stored
// direction outside the group). The page keeps no journal.
#pragma once

#include <kvxspooldata/pages/OVUIPropertyPage.h>
#include <kvxspooldata/platform/CString.h>

#include <vector>

class CStrObMS;

class CPrPgStrObMsJpk : public COVUIPropertyPage {
 public:
  enum { IDD = 20841 };

  // The controls of dialog 20841.
  enum ControlId : int {
    IDC_UNIDIRECTION = 1009,
    IDC_BIDIRECTION = 1025,
    IDC_SMARTBIDI = 1043,
    IDC_FILTER = 1389,
    IDC_FILTER_LABEL = 1390,
    IDC_DIRECTION_GROUP = 1391,
  };

  // One entry of the filter table.
  struct FilterEntry {
    CStringW name;        // before the first "::"
    CStringW parameters;  // after it ("" when there is no "::")
  };

  // The entries of a filter table in order; empty entries are left out.
  static std::vector<FilterEntry> ParseFilterTable(const CStringW& table);

  // Copies the fields the page edits; object must outlive the page.
  explicit CPrPgStrObMsJpk(CStrObMS* object);

  void OnOK() override;

  // The edited values.
  int m_nFilter;     // index into the filter entries, -1 for none
  int m_nDirection;  // 0 uni, 1 bi, 2 SmartBidi; -1 for none

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;

 private:
  CStrObMS* m_pStrOb;
  std::vector<FilterEntry> m_filters;
};
