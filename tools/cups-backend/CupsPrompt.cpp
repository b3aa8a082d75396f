/*
 * Shows each message box's text as the queue's INFO message, gets the answer from the wrapped
 * prompt, logs it as DEBUG and remembers texts that were refused.
 */
#include "CupsPrompt.h"

namespace kvxcups {

namespace {

const char* AnswerName(int answer) {
  switch (answer) {
    case kvx::IDOK: return "OK";
    case kvx::IDCANCEL: return "Cancel";
    case kvx::IDRETRY: return "Retry";
    case kvx::IDYES: return "Yes";
    case kvx::IDNO: return "No";
    default: return "an unknown button";
  }
}

}  // namespace

int CupsPrompt::MessageBox(const CStringW& text, const CStringW& caption, UINT type) {
  const std::string shown = kvx::WideToUtf8(text.view());
  messages_.Raise("media-needed");
  messages_.Info(shown);
  int answer = answerer_->MessageBox(text, caption, type);
  messages_.Debug("prompt \"" + kvx::WideToUtf8(caption.view()) + "\": \"" + shown + "\" answered " +
                  AnswerName(answer) + " (" + policy_ + ")");
  // Only Cancel and No count as refusals; OK, Retry, Yes and unknown answers leave the last
  // refused text as it was.
  if (answer == kvx::IDCANCEL || answer == kvx::IDNO) lastRefused_ = shown;
  messages_.Lower("media-needed");
  return answer;
}

}  // namespace kvxcups
