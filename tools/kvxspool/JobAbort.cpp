#include "JobAbort.h"

#include <csignal>

namespace kvxspool {

namespace {

volatile std::sig_atomic_t g_interrupted = 0;

void OnInterrupt(int) {
  g_interrupted = 1;
  // The next Ctrl-C ends the program, for a device call that never returns.
  std::signal(SIGINT, SIG_DFL);
}

}  // namespace

JobAbort::JobAbort() {
  g_interrupted = 0;
  struct sigaction action{};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
}

JobAbort::~JobAbort() { std::signal(SIGINT, SIG_DFL); }

int JobAbort::IsAborted() { return g_interrupted || !reason_.empty() ? 1 : 0; }

void JobAbort::Abort(const std::string& reason) {
  if (reason_.empty()) reason_ = reason;
}

std::string JobAbort::Reason() const {
  if (!reason_.empty()) return reason_;
  return g_interrupted ? "interrupted" : std::string();
}

}  // namespace kvxspool
