#include "JobAbort.h"

#include <csignal>

namespace kvxspool {

namespace {

// The signal that aborted the job, 0 while none has.
volatile std::sig_atomic_t g_interrupted = 0;

void OnInterrupt(int signalNumber) {
  g_interrupted = signalNumber;
  // The next signal ends the program, for a device call that never returns.
  std::signal(signalNumber, SIG_DFL);
}

void Catch(int signalNumber) {
  struct sigaction action{};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(signalNumber, &action, nullptr);
}

}  // namespace

JobAbort::JobAbort() {
  g_interrupted = 0;
  Catch(SIGINT);
}

JobAbort::~JobAbort() {
  std::signal(SIGINT, SIG_DFL);
  if (terminateCaught_) std::signal(SIGTERM, SIG_DFL);
}

void JobAbort::AbortOnTerminate() {
  terminateCaught_ = true;
  Catch(SIGTERM);
}

int JobAbort::IsAborted() { return g_interrupted || !reason_.empty() ? 1 : 0; }

void JobAbort::Abort(const std::string& reason) {
  if (reason_.empty()) reason_ = reason;
}

std::string JobAbort::Reason() const {
  if (!reason_.empty()) return reason_;
  if (g_interrupted == SIGTERM) return "terminated";
  return g_interrupted ? "interrupted" : std::string();
}

}  // namespace kvxspool
