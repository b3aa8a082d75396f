// Drives a stream object's settings pages without a screen, the way a user
// at the host's property sheet would: it creates the object's pages, lists
// their controls, changes controls by id or by label, and presses OK or
// Cancel. The command-line tool and the tests use it; a host with a real
// toolkit can use it as the model behind its widgets.
//
// The driver is also the window an object's modal dialog is opened from
// (CWnd): while the dialog runs, a session the driver was given works on the
// dialog alone, as on a page 0, with the same calls; OK or Cancel end it.
//
// Values are given as text:
// - check box: "on" or "off" (also "1"/"0", "true"/"false", "yes"/"no",
//   "checked"/"unchecked");
// - radio group: a button's label or its index (0, 1, ...);
// - combo box: an item's text or its index;
// - edit: any text; whether it is accepted is decided when OK is pressed;
// - spin: a whole number (clamped to the spin's range) for its buddy edit,
//   which shows it as the page's SpinText does (by default the number).
// Labels are compared without "&" mnemonics, blanks around them and a
// trailing ":", ignoring case. Where a check box and the field it switches
// share a label ("Ink Layers"), an on/off word sets the check box and any
// other value the field; where a mode list and the field it enables share a
// label ("Dry Time"), an item's text sets the list and any other value the
// field. A hidden or disabled control cannot be changed, so
// the order of changes matters (switch a setting on before setting its
// value).
#pragma once

#include <kvxspooldata/pages/DialogControl.h>
#include <kvxspooldata/pages/OVUIDialog.h>
#include <kvxspooldata/platform/CString.h>
#include <kvxspooldata/platform/WinTypes.h>

#include <functional>
#include <memory>
#include <vector>

class CStrOb;
class COVUIPropertyPage;

namespace kvx {

// One control as a user sees it.
struct PageControlInfo {
  int id = 0;
  ControlKind kind = ControlKind::Static;
  ControlBinding binding = ControlBinding::None;
  CStringW kindName;  // "check", "radio", "combo", "int edit", "double edit", "text edit", "spin", ...
  CStringW label;     // without mnemonics; an edit's or list's label comes from its labelling control
  CStringW value;     // "on"/"off", the chosen button or item, the edit's text; empty when nothing is chosen
  bool enabled = true;
  bool visible = true;
  std::vector<CStringW> items;  // combo items or radio button labels
  std::vector<int> itemData;    // combo: the value each item stands for (empty when the items carry none)
  std::vector<RadioButtonState> buttons;
  bool hasRange = false;
  double minimum = 0;
  double maximum = 0;
  int buddy = 0;  // spin: the edit it steps
  int spinLower = 0;
  int spinUpper = 0;
};

struct PageInfo {
  int index = 0;
  UINT dialogId = 0;
  CStringW caption;
  std::vector<PageControlInfo> controls;
};

struct PressOkResult {
  bool accepted = false;
  int page = -1;       // the page that refused
  int controlId = 0;   // the control whose value was refused
  CStringW message;    // what the user is told
};

class PageDriver : public CWnd {
 public:
  // Creates every page of object (GetNumPropertyPage, CreatePropertyPage)
  // with its controls in language. Null, with the reason in *error, when a
  // page cannot be created. An object without pages gives a driver with
  // none.
  static std::unique_ptr<PageDriver> Open(CStrOb& object, const CStringW& language, CStringW* error);
  // The same with the unit in which lengths are shown (CUnitCnv names;
  // inches in the form above).
  static std::unique_ptr<PageDriver> Open(CStrOb& object, const CStringW& language, const CStringW& unit,
                                          CStringW* error);

  ~PageDriver() override;
  PageDriver(const PageDriver&) = delete;
  PageDriver& operator=(const PageDriver&) = delete;

  int PageCount() const { return static_cast<int>(m_pages.size()); }
  COVUIPropertyPage& Page(int index) { return *m_pages.at(static_cast<std::size_t>(index)); }
  PageInfo Describe(int index) const;

  // Changes a control of one page. False, with the reason in *error, when
  // the control or the value does not exist, or the control cannot be
  // changed now.
  bool SetValue(int page, int controlId, const CStringW& value, CStringW* error);
  // The same for the control named by a label or an id (digits) on any page.
  bool SetValue(const CStringW& labelOrId, const CStringW& value, CStringW* error);

  // Checks every page (OnKillActive); when all accept, each page's OnOK
  // writes its journal and values into the object. A refusal leaves the
  // object untouched and the pages open. After an accepted OK or Cancel the
  // pages are closed and take no more input.
  PressOkResult PressOK();
  void PressCancel();
  bool IsClosed() const { return m_bClosed; }

  // What works on a modal dialog while it runs: the driver's calls then
  // address the dialog alone, as page 0 of PageCount() 1. A session that
  // returns without pressing OK or Cancel cancels the dialog.
  using ModalSession = std::function<void(PageDriver& driver)>;
  void SetModalSession(ModalSession session) { m_modalSession = std::move(session); }
  // CWnd: creates the dialog in the driver's language and unit and runs the
  // session on it (without a session the dialog is cancelled at once).
  // Returns IDOK when OK was accepted, IDCANCEL otherwise, -1 (with the
  // reason in ModalError()) when the dialog cannot be created.
  int RunModalDialog(COVUIDialog& dialog) override;
  // The number of modal dialogs run so far, and why the last one could not
  // be created (empty when it could).
  int ModalDialogsRun() const { return m_nModalDialogsRun; }
  const CStringW& ModalError() const { return m_strModalError; }
  // Whether a modal dialog is running now.
  bool InModalDialog() const { return m_bInModal; }

 private:
  PageDriver() = default;

  std::vector<std::unique_ptr<COVUIPropertyPage>> m_owned;
  // The pages the calls address: the object's pages, or the running modal
  // dialog alone.
  std::vector<COVUIPropertyPage*> m_pages;
  bool m_bClosed = false;
  bool m_bLastOkAccepted = false;
  CStringW m_strLanguage;
  CStringW m_strUnit;
  ModalSession m_modalSession;
  bool m_bInModal = false;
  int m_nModalDialogsRun = 0;
  CStringW m_strModalError;
};

}  // namespace kvx
