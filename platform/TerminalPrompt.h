// The built-in prompt: asks the person at the terminal, or, when nobody can
// answer, gives the answer that stops the job.
#pragma once

#include <kvxspooldata/platform/Host.h>

#include <cstdio>
#include <functional>

namespace kvx::detail {

class TerminalPrompt : public IPrompt {
 public:
  // in and out are the terminal's streams; interactive tells, at each
  // message, whether a person can answer.
  TerminalPrompt(std::FILE* in, std::FILE* out, std::function<bool()> interactive);

  // Interactive: prints the caption and text to out and reads the answer
  // ("ok"/"cancel", "yes"/"no" or "retry"/"cancel", first letters suffice)
  // from in, asking
  // again after an answer it does not know; end of input counts as the
  // stopping answer. Not interactive: prints nothing and answers IDOK for
  // MB_OK, IDNO for MB_YESNO and IDCANCEL otherwise.
  int MessageBox(const CStringW& text, const CStringW& caption, UINT type) override;

 private:
  std::FILE* in_;
  std::FILE* out_;
  std::function<bool()> interactive_;
};

}  // namespace kvx::detail
