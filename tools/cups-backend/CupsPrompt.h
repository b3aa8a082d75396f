// The objects' message boxes in a CUPS job, where nobody is at hand to
// answer them: the answer comes from the prompt underneath (the job's
// kvx-prompts policy, or a virtual printer's script). While a box is up the
// queue shows "media-needed", and its text becomes the queue's
// printer-state-message.
#pragma once

#include "CupsMessages.h"

#include <kvxspooldata/platform/Host.h>

#include <memory>
#include <string>

namespace kvxcups {

class CupsPrompt : public kvx::IPrompt {
 public:
  // messages must outlive this object. policy names the answer for messages
  // ("kvx-prompts=cancel").
  CupsPrompt(std::shared_ptr<kvx::IPrompt> answerer, CupsMessages& messages, std::string policy)
      : answerer_(std::move(answerer)), messages_(messages), policy_(std::move(policy)) {}

  int MessageBox(const CStringW& text, const CStringW& caption, UINT type) override;

  // The text of the last box answered Cancel or No, which stops a job;
  // empty when there was none.
  const std::string& LastRefused() const { return lastRefused_; }

 private:
  std::shared_ptr<kvx::IPrompt> answerer_;
  CupsMessages& messages_;
  std::string policy_;
  std::string lastRefused_;
};

}  // namespace kvxcups
