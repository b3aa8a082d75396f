// The user prompts of a print (the stream objects' message boxes). The
// answer comes from, in this order: the virtual printer's "prompts" script,
// --answer, the library's own prompt (which asks the user at a terminal and
// otherwise gives the answer that stops the job; a note then says so).
#pragma once

#include "SimScript.h"
#include "Transcript.h"

#include <kvxspooldata/platform/Host.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kvxspool {

enum class PromptAnswer { Ok, Cancel, Retry };

class ToolPrompt : public kvx::IPrompt {
 public:
  // script and transcript may be null. note shows a line to the user.
  ToolPrompt(std::optional<PromptAnswer> answer, SimScript* script, Transcript* transcript,
             std::function<void(const std::string&)> note);

  // The prompt that asks when neither script nor --answer does.
  void SetFallback(std::shared_ptr<kvx::IPrompt> fallback) { fallback_ = std::move(fallback); }
  // Runs after every answer (the virtual printer lets time pass).
  void SetAfterAnswer(std::function<void()> afterAnswer) { afterAnswer_ = std::move(afterAnswer); }

  int MessageBox(const CStringW& text, const CStringW& caption, UINT type) override;

 private:
  int Answer(const CStringW& text, const CStringW& caption, UINT type);

  std::shared_ptr<kvx::IPrompt> fallback_;
  std::optional<PromptAnswer> answer_;
  SimScript* script_;
  Transcript* transcript_;
  std::function<void(const std::string&)> note_;
  std::function<void()> afterAnswer_;
};

// Installs a prompt for the lifetime of the object.
class ScopedPrompt {
 public:
  explicit ScopedPrompt(std::shared_ptr<kvx::IPrompt> prompt) : previous_(kvx::SetPrompt(std::move(prompt))) {}
  ~ScopedPrompt() { kvx::SetPrompt(previous_); }
  // The prompt that was installed before.
  std::shared_ptr<kvx::IPrompt> Previous() const { return previous_; }
  ScopedPrompt(const ScopedPrompt&) = delete;
  ScopedPrompt& operator=(const ScopedPrompt&) = delete;

 private:
  std::shared_ptr<kvx::IPrompt> previous_;
};

// The answer a script entry names: "ok", "cancel", "yes", "no", "retry" or a
// number. A word names a button; for a box without that button the answer
// is the one that stops the job (Cancel or No; OK for a box with OK alone):
// "ok" does not retry.
std::string CheckPromptAnswer(const Json& value);

}  // namespace kvxspool
