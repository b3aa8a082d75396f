/*
 * Builds the change journal text of the settings pages. Each recorder method compares a setting
 * before and after, and only on a change formats one line from a printf-style format with the new
 * value and appends it. ApplyJournal then merges the collected lines into a stored journal under
 * kJournalHeader.
 */
#include <kvxspooldata/pages/ChangeJournal.h>

namespace kvx {

const wchar_t* OnOff(int flag) { return flag ? L"On" : L"Off"; }

void ChangeJournal::Flag(const wchar_t* format, int before, int after) {
  // Compared as truth values: going from 1 to 2 is no change; only a move between zero and nonzero
  // is logged.
  if ((before != 0) == (after != 0)) return;
  CStringW line;
  line.Format(format, OnOff(after));
  m_strLines += line;
}

void ChangeJournal::Number(const wchar_t* format, int before, int after) {
  if (before == after) return;
  CStringW line;
  line.Format(format, after);
  m_strLines += line;
}

void ChangeJournal::Real(const wchar_t* format, double before, double after) {
  // Bitwise-equal values (a NaN kept as it was included) are no change.
  if (before == after || (before != before && after != after)) return;
  CStringW line;
  line.Format(format, after);
  m_strLines += line;
}

void ChangeJournal::Choice(const wchar_t* format, bool changed, const CStringW& text) {
  if (!changed) return;
  CStringW line;
  line.Format(format, text.GetString());
  m_strLines += line;
}

void ChangeJournal::Append(const CStringW& line) { m_strLines += line; }

void ApplyJournal(JournalForm form, const ChangeJournal& lines, CStringW& journal) {
  if (lines.IsEmpty()) return;
  // Accumulating writes the header only into an empty journal and then appends. Replacing drops
  // the old text entirely.
  switch (form) {
    case JournalForm::Accumulating:
      if (journal.IsEmpty()) journal = kJournalHeader;
      journal += lines.Lines();
      break;
    case JournalForm::Replacing:
      journal = CStringW(kJournalHeader) + lines.Lines();
      break;
  }
}

}  // namespace kvx
