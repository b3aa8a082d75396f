// The prompt service and its built-in implementation on the terminal.
#include <kvxspooldata/platform/Host.h>

#include <unistd.h>

#include <string>

#include "platform/ServiceSlot.h"
#include "platform/TerminalPrompt.h"

namespace kvx {
namespace detail {
namespace {

// The low four bits of a message-box type select the buttons, so MB_OK, MB_YESNO and
// MB_RETRYCANCEL are compared against this part alone.
constexpr UINT kButtonMask = 0xF;
// The next four bits select the icon, which only changes the label printed before the caption.
constexpr UINT kIconMask = 0xF0;

// The answer when nobody answers or input ends: the one that stops the job.
int StoppingAnswer(UINT buttons) {
  if (buttons == MB_OK) return IDOK;
  if (buttons == MB_YESNO) return IDNO;
  // Any other button set, MB_OKCANCEL and MB_RETRYCANCEL among them, answers IDCANCEL.
  return IDCANCEL;
}

const char* IconLabel(UINT icon) {
  switch (icon) {
    case MB_ICONERROR: return "Error: ";
    case MB_ICONWARNING: return "Warning: ";
    case MB_ICONQUESTION: return "Question: ";
    case MB_ICONINFORMATION: return "Information: ";
    // An icon value not listed, or no icon at all, prints the caption with no label.
    default: return "";
  }
}

// Reads one line without its line end; false at end of input.
bool ReadLine(std::FILE* in, std::string& line) {
  line.clear();
  int c;
  while ((c = std::fgetc(in)) != EOF) {
    if (c == '\n') return true;
    line += static_cast<char>(c);
  }
  // Input that ends without a line end still yields its last line. Only an empty remainder reports
  // end of input, so "yes" followed by EOF gives true with "yes", and the next call gives false.
  return !line.empty();
}

std::string Normalised(const std::string& answer) {
  std::string word;
  for (char c : answer) {
    // Blanks, tabs and carriage returns are dropped anywhere in the answer, not only at its ends.
    // " Y e s\r" becomes "yes", which also absorbs the CR of a CRLF line end that ReadLine keeps.
    if (c == ' ' || c == '\t' || c == '\r') continue;
    word += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return word;
}

}  // namespace

TerminalPrompt::TerminalPrompt(std::FILE* in, std::FILE* out, std::function<bool()> interactive)
    : in_(in), out_(out), interactive_(std::move(interactive)) {}

int TerminalPrompt::MessageBox(const CStringW& text, const CStringW& caption, UINT type) {
  const UINT buttons = type & kButtonMask;
  // With no interactivity test, or one that reports false, nothing is printed or read. The
  // stopping answer comes back at once, so an unattended run never waits for input.
  if (!interactive_ || !interactive_()) return StoppingAnswer(buttons);
  const std::string heading = IconLabel(type & kIconMask) + WideToUtf8(caption.view());
  std::fprintf(out_, "\n%s\n%s\n", heading.c_str(), WideToUtf8(text.view()).c_str());
  std::string line;
  for (;;) {
    if (buttons == MB_OK) {
      std::fputs("[press Enter] ", out_);
      std::fflush(out_);
      // For a plain OK box, whatever is typed counts as acknowledgement, and so does end of input.
      ReadLine(in_, line);
      return IDOK;
    }
    const bool yesNo = buttons == MB_YESNO;
    const bool retryCancel = buttons == MB_RETRYCANCEL;
    // Any button set other than yes/no and retry/cancel is prompted as ok/cancel.
    std::fputs(yesNo ? "[yes/no] " : retryCancel ? "[retry/cancel] " : "[ok/cancel] ", out_);
    std::fflush(out_);
    // End of input ends the loop with the answer that stops the job, instead of prompting again
    // forever.
    if (!ReadLine(in_, line)) return StoppingAnswer(buttons);
    const std::string word = Normalised(line);
    if (yesNo) {
      if (word == "y" || word == "yes") return IDYES;
      if (word == "n" || word == "no") return IDNO;
    } else if (retryCancel) {
      if (word == "r" || word == "retry") return IDRETRY;
      if (word == "c" || word == "cancel") return IDCANCEL;
    } else {
      // The ok/cancel prompt also accepts yes/no words. An unrecognised word matches nothing here,
      // and the loop prompts again.
      if (word == "o" || word == "ok" || word == "y" || word == "yes") return IDOK;
      if (word == "c" || word == "cancel" || word == "n" || word == "no") return IDCANCEL;
    }
  }
}

}  // namespace detail

namespace {

std::shared_ptr<IPrompt> BuiltInPrompt() {
  // Made once and shared. It reads stdin and writes stderr, and it asks only when both are
  // terminals; that check runs on every MessageBox call.
  static const std::shared_ptr<IPrompt> prompt = std::make_shared<detail::TerminalPrompt>(
      stdin, stderr, [] { return ::isatty(STDIN_FILENO) == 1 && ::isatty(STDERR_FILENO) == 1; });
  return prompt;
}

detail::ServiceSlot<IPrompt>& PromptSlot() {
  // The slot is created on first use with BuiltInPrompt as its factory, so Prompt() works before
  // any SetPrompt call.
  static detail::ServiceSlot<IPrompt> slot(BuiltInPrompt);
  return slot;
}

}  // namespace

IPrompt& Prompt() { return PromptSlot().Get(); }

// Null reinstalls the built-in prompt. The previous implementation is returned, so the caller can
// keep it alive or restore it later.
std::shared_ptr<IPrompt> SetPrompt(std::shared_ptr<IPrompt> prompt) { return PromptSlot().Set(std::move(prompt)); }

int MessageBoxW(const CStringW& text, const CStringW& caption, UINT type) {
  // The call goes through whichever prompt is installed at that moment.
  return Prompt().MessageBox(text, caption, type);
}

}  // namespace kvx
