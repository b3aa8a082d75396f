// The change journal of a stream object: what its settings pages changed.
// On OK a page compares each value it edits with the object's value before
// writing it back and collects one line per difference; the lines then go
// into the object's journal text in one of two forms, chosen per page:
//
// - Accumulating: the journal gets the header "PrintData changed:\r\n" when
//   it is still empty, and the lines are appended, so it grows over several
//   OK presses and holds the header once.
// - Replacing: the journal becomes the header followed by this OK's lines.
//
// Either way an OK that changed nothing leaves the journal as it was.
#pragma once

#include <kvxspooldata/platform/CString.h>

namespace kvx {

enum class JournalForm { Accumulating, Replacing };

inline constexpr wchar_t kJournalHeader[] = L"PrintData changed:\r\n";

// "On" or "Off" for a flag (0 or non-zero).
const wchar_t* OnOff(int flag);

// The lines of one OK. Each format is the page's own line text with one
// conversion: %s for Flag and Choice, %d for Number, a floating conversion
// (%f, %.2f ...) for Real.
class ChangeJournal {
 public:
  // A line with "On" or "Off" when the flag was switched (compared as 0 or
  // non-zero).
  void Flag(const wchar_t* format, int before, int after);
  // A line with the new value when it differs.
  void Number(const wchar_t* format, int before, int after);
  // A line with the new real value when it differs, with a decimal point
  // whatever the process's locale.
  void Real(const wchar_t* format, double before, double after);
  // A line with a text naming the new value when changed is true.
  void Choice(const wchar_t* format, bool changed, const CStringW& text);
  // A line the page made itself.
  void Append(const CStringW& line);

  bool IsEmpty() const { return m_strLines.IsEmpty(); }
  const CStringW& Lines() const { return m_strLines; }

 private:
  CStringW m_strLines;
};

// Writes the lines into an object's journal text in the given form.
void ApplyJournal(JournalForm form, const ChangeJournal& lines, CStringW& journal);

}  // namespace kvx
