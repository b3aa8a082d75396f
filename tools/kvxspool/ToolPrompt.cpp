#include "ToolPrompt.h"

#include <unistd.h>

#include <cctype>
#include <iostream>

namespace kvxspool {

namespace {

constexpr UINT kButtonMask = 0x0F;

int ButtonAnswer(PromptAnswer answer, UINT buttons) {
  if (buttons == kvx::MB_YESNO) return answer == PromptAnswer::Ok ? kvx::IDYES : kvx::IDNO;
  if (buttons == kvx::MB_OK) return kvx::IDOK;  // the only button there is
  return answer == PromptAnswer::Ok ? kvx::IDOK : kvx::IDCANCEL;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

std::string CheckPromptAnswer(const Json& value) {
  if (value.is_number_integer()) return std::string();
  if (value.is_string()) {
    std::string text = Lower(value.get<std::string>());
    if (text == "ok" || text == "cancel" || text == "yes" || text == "no") return std::string();
  }
  return "expected \"ok\", \"cancel\", \"yes\", \"no\" or the number of an answer";
}

ToolPrompt::ToolPrompt(std::optional<PromptAnswer> answer, SimScript* script, Transcript* transcript,
                       std::function<void(const std::string&)> note)
    : answer_(answer), script_(script), transcript_(transcript), note_(std::move(note)) {}

int ToolPrompt::MessageBox(const CStringW& text, const CStringW& caption, UINT type) {
  std::string message = kvx::WideToUtf8(text.view());
  std::string title = kvx::WideToUtf8(caption.view());
  int result = Answer(message, title, type & kButtonMask);
  if (transcript_) {
    transcript_->Add(Json{{"call", "MessageBox"},
                          {"text", message},
                          {"caption", title},
                          {"type", type},
                          {"result", result}});
  }
  return result;
}

int ToolPrompt::Answer(const std::string& text, const std::string& caption, UINT buttons) {
  if (script_ && script_->Configured()) {
    Json scripted = script_->Next(Json());
    if (scripted.is_number_integer()) return scripted.get<int>();
    std::string word = Lower(scripted.get<std::string>());
    return ButtonAnswer(word == "ok" || word == "yes" ? PromptAnswer::Ok : PromptAnswer::Cancel, buttons);
  }
  if (answer_) return ButtonAnswer(*answer_, buttons);
  if (::isatty(STDIN_FILENO) && ::isatty(STDERR_FILENO)) return AskTerminal(text, caption, buttons);
  if (note_) note_("prompt \"" + text + "\": no one to answer; cancelled (use --answer ok|cancel)");
  return ButtonAnswer(PromptAnswer::Cancel, buttons);
}

int ToolPrompt::AskTerminal(const std::string& text, const std::string& caption, UINT buttons) {
  std::string title = caption.empty() ? std::string() : "[" + caption + "] ";
  if (note_) note_(title + text);
  if (buttons == kvx::MB_OK) {
    std::cerr << "Press Enter to continue. " << std::flush;
    std::string line;
    std::getline(std::cin, line);
    return kvx::IDOK;
  }
  const char* question = buttons == kvx::MB_YESNO ? "Yes or No? [y/n] " : "OK or Cancel? [o/c] ";
  for (;;) {
    std::cerr << question << std::flush;
    std::string line;
    if (!std::getline(std::cin, line)) return ButtonAnswer(PromptAnswer::Cancel, buttons);
    std::string word = Lower(line);
    if (word == "o" || word == "ok" || word == "y" || word == "yes") return ButtonAnswer(PromptAnswer::Ok, buttons);
    if (word == "c" || word == "cancel" || word == "n" || word == "no") {
      return ButtonAnswer(PromptAnswer::Cancel, buttons);
    }
  }
}

}  // namespace kvxspool
