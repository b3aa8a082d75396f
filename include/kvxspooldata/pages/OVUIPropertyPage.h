// The base of every settings page. A page is a model of what the user edits,
// independent of any toolkit: it is made bound to one stream object, copies
// the object's fields into its members, gets its controls from its dialog
// resource (Create), exchanges values between members and controls
// (DoDataExchange, UpdateData), keeps its own enabling and visibility rules,
// and on OK writes the journal and the members back into the object. A host
// renders the controls and passes the user's input on through the input
// calls below; kvx::PageDriver does that without a screen.
//
// A page's life: constructor(object) -> Create (controls, then OnInitDialog)
// -> input calls, each followed by OnControlChanged -> OnKillActive (checks
// the values; FALSE keeps the page open, LastRefusal() says why) -> OnOK, or
// OnCancel. A page never writes to any object but its own, and never touches
// a file.
#pragma once

#include <kvxspooldata/pages/ChangeJournal.h>
#include <kvxspooldata/pages/DataExchange.h>
#include <kvxspooldata/pages/DialogControl.h>
#include <kvxspooldata/pages/DialogResource.h>
#include <kvxspooldata/platform/CString.h>
#include <kvxspooldata/platform/WinTypes.h>

#include <initializer_list>
#include <vector>

class COVUIPropertyPage {
 public:
  virtual ~COVUIPropertyPage() = default;
  COVUIPropertyPage(const COVUIPropertyPage&) = delete;
  COVUIPropertyPage& operator=(const COVUIPropertyPage&) = delete;

  UINT GetDialogId() const { return m_nDialogId; }
  kvx::JournalForm GetJournalForm() const { return m_journalForm; }

  // Makes the controls from the page's dialog resource in language (English
  // when the language has none) and runs OnInitDialog. Returns false, with
  // the reason in *error, when the resource is missing or malformed, or does
  // not fit the page's code (a control that the page binds or switches is
  // missing or of another kind).
  bool Create(const CStringW& language, CStringW* error);
  // The same from a resource in memory.
  bool Create(const kvx::DialogResource& resource, const CStringW& language, CStringW* error);
  bool IsCreated() const { return m_bCreated; }
  const CStringW& GetCaption() const { return m_strCaption; }
  const CStringW& GetLanguage() const { return m_strLanguage; }
  // The unit in which the host shows lengths to the user (a CUnitCnv unit
  // name; inches unless the host sets another before Create).
  void SetUserUnit(const CStringW& unit) { m_strUserUnit = unit; }
  const CStringW& GetUserUnit() const { return m_strUserUnit; }

  // The property sheet's calls.
  virtual BOOL OnSetActive();
  // Checks and takes the controls' values (UpdateData(TRUE)); FALSE keeps
  // the page open.
  virtual BOOL OnKillActive();
  virtual void OnOK();
  virtual void OnCancel();

  // TRUE: controls to members, all or nothing (see DataExchange.h); FALSE:
  // members to controls. Returns FALSE when a value was refused; then no
  // member changed and LastRefusal() names the control and the message.
  BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
  const kvx::DataExchangeRefusal& LastRefusal() const { return m_lastRefusal; }

  // The controls in resource order.
  const std::vector<kvx::DialogControl>& Controls() const { return m_controls; }
  // The control with this id; a radio button's id finds its group.
  const kvx::DialogControl* FindControl(int id) const;
  // The text of item index of a combo box, or of button index of a radio
  // group (its first button's id), as the page shows it; the number itself
  // when there is no such item.
  CStringW ChoiceText(int id, int index) const;

  // User input. Each changes one control as the user would and then sends
  // the page its change notification. Refused (false, reason in *error) for
  // a control that does not exist, is of another kind, or is hidden or
  // disabled, and for an item or button that does not exist or is hidden or
  // disabled. Values are not checked here: an edit takes any text, and the
  // check comes with OnKillActive.
  bool SetCheck(int id, bool checked, CStringW* error);
  bool SelectComboItem(int id, int index, CStringW* error);
  bool SelectRadioButton(int buttonId, CStringW* error);
  bool SetEditText(int id, const CStringW& text, CStringW* error);
  // Moves a spin (clamped to its range) and shows the position in its buddy
  // (as mapped with SetSpinMapping).
  bool SetSpinPosition(int id, int position, CStringW* error);

 protected:
  COVUIPropertyPage(UINT dialogId, kvx::JournalForm journalForm);

  // The base shows the members in the controls (UpdateData(FALSE)); pages
  // then apply their own enabling and visibility. Returns TRUE.
  virtual BOOL OnInitDialog();
  virtual void DoDataExchange(CDataExchange* pDX);
  // Sent after each input call with the id of the control that changed (the
  // button's id for a radio group, the buddy's for a spin).
  virtual void OnControlChanged(int id);

  // What the page's own code does to its controls. An id the resource lacks
  // throws std::logic_error (the resource and the code disagree). A radio
  // button's id addresses that button.
  void EnableControl(int id, BOOL enable);
  void ShowControl(int id, BOOL show);
  void EnableControls(std::initializer_list<int> ids, BOOL enable);
  void ShowControls(std::initializer_list<int> ids, BOOL show);
  // The selected item of a combo box or the checked button of a radio
  // group (its first button's id), -1 for none.
  int GetSelection(int id) const;
  // Enables the controls while the list (or radio group) listId has item
  // selected and condition holds; disables them otherwise.
  void EnableWhenSelected(std::initializer_list<int> ids, int listId, int item, BOOL condition = TRUE);
  // A check box's state, or whether a radio button is the checked one.
  BOOL IsDlgButtonChecked(int id) const;
  void SetSpinRange(int id, int lower, int upper);
  // What a spin's position shows in its buddy edit: offset + position x
  // step (default step 1, offset 0: the position itself). A number typed
  // into the buddy moves the spin to the position at or below it.
  void SetSpinMapping(int id, double step, double offset);
  // Replaces a control's text: the label of a static, group box, check box
  // or radio button, or the text of an edit.
  void SetControlText(int id, const CStringW& text);
  // The text a spin puts into its buddy at a position: offset + position x
  // step as SetSpinMapping set them (the position itself by default). A page
  // whose spin needs more than that overrides this.
  virtual CStringW SpinText(int spinId, int position) const;
  // Replaces a combo box's items with a list that depends on the data (its
  // resource then has none); nothing stays selected. Call it in
  // OnInitDialog before the base class shows the members.
  void SetComboItems(int id, const std::vector<CStringW>& items);
  // The same with the value each item stands for (one per item), for
  // DDX_CBItemData. It may be called at any time; the page then shows its
  // value again (UpdateData(FALSE) or selecting by data).
  void SetComboItems(int id, const std::vector<CStringW>& items, const std::vector<int>& itemData);
  // Selects the item whose data is value, the first item when none is (none
  // in an empty list).
  void SelectComboItemByData(int id, int value);
  // The data of the selected item, or fallback when nothing is selected or
  // the items carry no data.
  int GetSelectedItemData(int id, int fallback) const;

  // Writes this OK's journal lines into an object's journal in the page's
  // form.
  void CommitJournal(const kvx::ChangeJournal& lines, CStringW& journal) const;

 private:
  friend class CDataExchange;
  kvx::DialogControl* ControlForExchange(int id);
  // The control with id, or the radio group holding a button with id (then
  // *button is its index, else -1).
  kvx::DialogControl* Locate(int id, int* button);
  const kvx::DialogControl* Locate(int id, int* button) const;
  kvx::DialogControl& LocateOrThrow(int id, int* button);
  bool AcceptsInput(int id, kvx::ControlKind kind, kvx::DialogControl** control, CStringW* error);
  // Moves every spin whose buddy is editId (every spin for 0) to the
  // position its buddy's number stands for.
  void SyncSpinsToBuddy(int editId);

  const UINT m_nDialogId;
  const kvx::JournalForm m_journalForm;
  bool m_bCreated = false;
  CStringW m_strCaption;
  CStringW m_strLanguage;
  CStringW m_strUserUnit = L"in";
  std::vector<kvx::DialogControl> m_controls;
  kvx::DataExchangeRefusal m_lastRefusal;
};
