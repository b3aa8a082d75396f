/*
 * Answers message-box prompts without a window, and records each one. Answer tries, in order, a
 * configured script, a fixed answer, then a fallback prompt, and otherwise answers Cancel.
 * MessageBox wraps it, adds the call and its result to the transcript and then runs afterAnswer_.
 * The answers ok, yes, retry and cancel are mapped onto the button set in the prompt's type.
 */
#include "ToolPrompt.h"

#include <unistd.h>

#include <cctype>

namespace kvxspool {

namespace {

// Keeps the low bits of the type that hold the button set compared below.
constexpr UINT kButtonMask = 0x0F;

// Ok with MB_YESNO gives IDYES and Retry with MB_YESNO gives IDNO; for other button sets, Ok gives
// IDOK and anything else IDCANCEL.
int ButtonAnswer(PromptAnswer answer, UINT buttons) {
  switch (buttons) {
    case kvx::MB_OK: return kvx::IDOK;  // the only button there is
    case kvx::MB_YESNO: return answer == PromptAnswer::Ok ? kvx::IDYES : kvx::IDNO;
    case kvx::MB_RETRYCANCEL: return answer == PromptAnswer::Retry ? kvx::IDRETRY : kvx::IDCANCEL;
    default: return answer == PromptAnswer::Ok ? kvx::IDOK : kvx::IDCANCEL;
  }
}

// Every other word, including "no" and "cancel", becomes Cancel.
PromptAnswer WordAnswer(const std::string& word) {
  if (word == "ok" || word == "yes") return PromptAnswer::Ok;
  if (word == "retry") return PromptAnswer::Retry;
  return PromptAnswer::Cancel;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

// Empty when the value is acceptable, the error text otherwise; words are compared
// case-insensitively and integers pass as raw results.
std::string CheckPromptAnswer(const Json& value) {
  if (value.is_number_integer()) return std::string();
  if (value.is_string()) {
    std::string text = Lower(value.get<std::string>());
    if (text == "ok" || text == "cancel" || text == "yes" || text == "no" || text == "retry") return std::string();
  }
  return "expected \"ok\", \"cancel\", \"yes\", \"no\", \"retry\" or the number of an answer";
}

ToolPrompt::ToolPrompt(std::optional<PromptAnswer> answer, SimScript* script, Transcript* transcript,
                       std::function<void(const std::string&)> note)
    : answer_(answer), script_(script), transcript_(transcript), note_(std::move(note)) {}

// The transcript entry is written after answering so that it includes the result.
int ToolPrompt::MessageBox(const CStringW& text, const CStringW& caption, UINT type) {
  int result = Answer(text, caption, type);
  if (transcript_) {
    transcript_->Add(Json{{"call", "MessageBox"},
                          {"text", kvx::WideToUtf8(text.view())},
                          {"caption", kvx::WideToUtf8(caption.view())},
                          {"type", type},
                          {"result", result}});
  }
  if (afterAnswer_) afterAnswer_();
  return result;
}

int ToolPrompt::Answer(const CStringW& text, const CStringW& caption, UINT type) {
  const UINT buttons = type & kButtonMask;
  if (script_ && script_->Configured()) {
    Json scripted = script_->Next(Json());
    // A scripted integer is returned as the result itself; a word is mapped through the button
    // set.
    if (scripted.is_number_integer()) return scripted.get<int>();
    return ButtonAnswer(WordAnswer(Lower(scripted.get<std::string>())), buttons);
  }
  if (answer_) return ButtonAnswer(*answer_, buttons);
  bool interactive = ::isatty(STDIN_FILENO) && ::isatty(STDERR_FILENO);
  // Only prompts with a choice get the note; MB_OK needs no answer.
  if (!interactive && note_ && buttons != kvx::MB_OK) {
    note_("prompt \"" + kvx::WideToUtf8(text.view()) + "\": nobody to answer it; answered " +
          (buttons == kvx::MB_YESNO ? "No" : "Cancel") + " (use --answer ok|cancel)");
  }
  if (fallback_) return fallback_->MessageBox(text, caption, type);
  return ButtonAnswer(PromptAnswer::Cancel, buttons);
}

}  // namespace kvxspool
