// The service's durable queue: one SQLite file in WAL mode (readers never
// block the service, and a commit survives the process being killed). It
// holds every job the service has taken, with its state, progress, result,
// pending prompt and times, and the operators' requests (cancel, answer)
// that the running service carries out. Every statement binds its values;
// no SQL is ever built from input.
#pragma once

#include "FieldJson.h"

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kvxspool {

// The states of a job, as the queue shows them.
namespace job_state {
inline constexpr const char* kWaiting = "waiting";
inline constexpr const char* kPrinting = "printing";
inline constexpr const char* kPrompt = "prompt";
inline constexpr const char* kDone = "done";
inline constexpr const char* kFailed = "failed";
inline constexpr const char* kCancelled = "cancelled";
inline constexpr const char* kHeld = "held";
inline constexpr const char* kInterrupted = "interrupted";
}  // namespace job_state

struct JobPrompt {
  std::string text;
  std::string caption;
  std::vector<std::string> buttons;  // "ok", "cancel", "yes", "no", "retry"
};

struct QueuedJob {
  std::int64_t id = 0;
  std::string printer;
  std::string file;  // the name in the printer's folder
  std::string path;
  std::int64_t inode = 0;
  std::string state;
  std::int64_t sectionsSent = 0;
  std::int64_t bytesSent = 0;
  std::int64_t attempts = 0;  // how often printing started; more than 1: printed again
  std::string result;
  std::string abortReason;
  std::optional<JobPrompt> prompt;
  std::int64_t appearedMs = 0;  // milliseconds since 1970
  std::optional<std::int64_t> startedMs;
  std::optional<std::int64_t> endedMs;
};

struct OperatorRequest {
  std::int64_t id = 0;
  std::int64_t job = 0;
  std::string kind;  // "cancel" or "answer"
  std::string answer;
};

class JobQueue {
 public:
  enum class Access { Service, Operator };
  // The service creates the file; an operator command only opens it and
  // throws ToolError (bad usage) when there is none yet.
  JobQueue(const std::string& path, Access access);
  ~JobQueue();
  JobQueue(const JobQueue&) = delete;
  JobQueue& operator=(const JobQueue&) = delete;

  // Whether the file existed (an operator's queue is empty without it).
  bool Exists() const { return db_ != nullptr; }

  // --- The service ---
  // Adds a job in state waiting; returns its id.
  std::int64_t Add(const std::string& printer, const std::string& file, const std::string& path,
                   std::int64_t inode);
  bool Knows(const std::string& printer, const std::string& file, std::int64_t inode);
  // The printer's first waiting job in the order the jobs appeared.
  std::optional<QueuedJob> NextWaiting(const std::string& printer);
  // waiting -> printing with one more attempt; false when the job is no
  // longer waiting (an operator cancelled it meanwhile).
  bool Start(std::int64_t id);
  void SetProgress(std::int64_t id, std::int64_t sections, std::int64_t bytes);
  void SetPrompt(std::int64_t id, const JobPrompt& prompt);
  void ClearPrompt(std::int64_t id);
  void End(std::int64_t id, const std::string& state, const std::string& result, const std::string& abortReason);
  // Puts every job that was cut off (printing, prompt or interrupted) into
  // held, or back to waiting where restart(printer) says so.
  template <class RestartPolicy>
  void Recover(RestartPolicy restart);
  // The requests not yet carried out, removed from the queue.
  std::vector<OperatorRequest> TakeRequests();

  // --- Operators ---
  std::vector<QueuedJob> List(const std::string& printer = std::string());
  // Each runs in one transaction and returns the new state ("cancelled",
  // "waiting") or "requested" when the service carries it out. Throws
  // ToolError (bad usage) for a job that does not exist or is in a state
  // that does not take the command.
  std::string Cancel(const std::string& printer, const std::string& file);
  std::string Answer(const std::string& printer, const std::string& file, const std::string& answer);
  std::string Release(const std::string& printer, const std::string& file);

  std::optional<QueuedJob> Get(std::int64_t id);

 private:
  class Statement;
  class Transaction;
  void Execute(const char* sql);
  std::vector<QueuedJob> Select(const char* sql, const std::vector<std::string>& texts,
                                const std::vector<std::int64_t>& numbers);
  std::vector<QueuedJob> ListCutOff();
  QueuedJob FindForOperator(const std::string& printer, const std::string& file);
  [[noreturn]] void Fail(const std::string& what);

  std::string path_;
  sqlite3* db_ = nullptr;
};

template <class RestartPolicy>
void JobQueue::Recover(RestartPolicy restart) {
  for (const QueuedJob& job : ListCutOff()) {
    std::string cutOff = job.state == job_state::kInterrupted
                             ? "interrupted when the service stopped"
                             : "cut off when the service ended unexpectedly";
    cutOff += " after " + std::to_string(job.sectionsSent) + " sections, " + std::to_string(job.bytesSent) + " bytes";
    if (restart(job.printer)) {
      End(job.id, job_state::kWaiting, cutOff + "; printed again from the start", std::string());
    } else {
      End(job.id, job_state::kHeld, cutOff + "; held until released", std::string());
    }
  }
}

// The answers a prompt's buttons take (MB_OK, MB_OKCANCEL, ...).
std::vector<std::string> PromptButtons(unsigned type);
// The answer that stops the job on a box with those buttons.
std::string StoppingAnswer(unsigned type);

Json QueuedJobJson(const QueuedJob& job);

std::int64_t UnixMilliseconds();
// A time for people and logs: "2026-12-13T13:45:07.143Z" (UTC).
std::string IsoTime(std::int64_t milliseconds);

}  // namespace kvxspool
