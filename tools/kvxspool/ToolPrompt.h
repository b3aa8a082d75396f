// The user prompts of a print (the stream objects' message boxes). The
// answer comes from, in this order: the virtual printer's "prompts" script,
// --answer, the user at a terminal; with none of these the prompt is
// answered Cancel, which stops the job, and a note says so.
#pragma once

#include "SimScript.h"
#include "Transcript.h"

#include <kvxspooldata/platform/Host.h>

#include <functional>
#include <optional>
#include <string>

namespace kvxspool {

enum class PromptAnswer { Ok, Cancel };

class ToolPrompt : public kvx::IPrompt {
 public:
  // script and transcript may be null. note shows a line to the user.
  ToolPrompt(std::optional<PromptAnswer> answer, SimScript* script, Transcript* transcript,
             std::function<void(const std::string&)> note);

  int MessageBox(const CStringW& text, const CStringW& caption, UINT type) override;

 private:
  int Answer(const std::string& text, const std::string& caption, UINT buttons);
  int AskTerminal(const std::string& text, const std::string& caption, UINT buttons);

  std::optional<PromptAnswer> answer_;
  SimScript* script_;
  Transcript* transcript_;
  std::function<void(const std::string&)> note_;
};

// Installs a prompt for the lifetime of the object.
class ScopedPrompt {
 public:
  explicit ScopedPrompt(std::shared_ptr<kvx::IPrompt> prompt) : previous_(kvx::SetPrompt(std::move(prompt))) {}
  ~ScopedPrompt() { kvx::SetPrompt(previous_); }
  ScopedPrompt(const ScopedPrompt&) = delete;
  ScopedPrompt& operator=(const ScopedPrompt&) = delete;

 private:
  std::shared_ptr<kvx::IPrompt> previous_;
};

// The answer a script entry names: "ok", "cancel", "yes", "no" or a number.
std::string CheckPromptAnswer(const Json& value);

}  // namespace kvxspool
