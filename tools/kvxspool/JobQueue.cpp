/*
 * Keeps a print queue in an SQLite database that a service and operator commands share. The jobs
 * table holds one row per printer, file name and inode, with its state, progress, prompt and
 * times. The requests table carries operator cancels and answers until the service takes them.
 * Statement binds values by position into prepared SQL, and Transaction holds the write lock from
 * the first read to the commit. Service access creates the file and schema, while operator access
 * treats a missing file or a missing jobs table as an empty queue (db_ null), so Select returns
 * nothing and operator commands fail as usage errors.
 */
#include "JobQueue.h"

#include "Command.h"

#include <kvxspooldata/platform/Host.h>

#include <sys/stat.h>

#include <chrono>
#include <ctime>

namespace kvxspool {

namespace {

// A file name that comes back with a new inode is a new row under UNIQUE(printer, file, inode).
// The index serves lookups by printer and state in id order. Times are Unix milliseconds, and
// prompt holds JSON text or NULL. IF NOT EXISTS lets each service start run the schema again
// without harm.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS jobs(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  printer TEXT NOT NULL,
  file TEXT NOT NULL,
  path TEXT NOT NULL,
  inode INTEGER NOT NULL,
  state TEXT NOT NULL,
  sections_sent INTEGER NOT NULL DEFAULT 0,
  bytes_sent INTEGER NOT NULL DEFAULT 0,
  attempts INTEGER NOT NULL DEFAULT 0,
  result TEXT NOT NULL DEFAULT '',
  abort_reason TEXT NOT NULL DEFAULT '',
  prompt TEXT,
  appeared INTEGER NOT NULL,
  started INTEGER,
  ended INTEGER,
  UNIQUE(printer, file, inode));
CREATE INDEX IF NOT EXISTS jobs_by_printer_state ON jobs(printer, state, id);
CREATE TABLE IF NOT EXISTS requests(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  job INTEGER NOT NULL,
  kind TEXT NOT NULL,
  answer TEXT NOT NULL DEFAULT '');
)";

// Select reads these columns by index 0 to 14, so a new column must be added here and there in the
// same order; the trailing space lets a WHERE or ORDER BY clause be appended directly.
constexpr const char* kJobColumns =
    "SELECT id, printer, file, path, inode, state, sections_sent, bytes_sent, attempts, result, abort_reason, "
    "prompt, appeared, started, ended FROM jobs ";

// A busy database (another process in a write transaction) is waited for
// this long before a statement fails.
constexpr int kBusyTimeoutMs = 10000;

// End stamps the ended time for these states, and also for interrupted and held.
bool IsFinal(const std::string& state) {
  return state == job_state::kDone || state == job_state::kFailed || state == job_state::kCancelled;
}

}  // namespace

// Formats milliseconds as UTC with a millisecond part: 1500 gives seconds 1 and remainder 500, so
// "1970-01-01T00:00:01.500Z".
std::string IsoTime(std::int64_t milliseconds) {
  std::time_t seconds = static_cast<std::time_t>(milliseconds / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  char withMs[48];
  std::snprintf(withMs, sizeof withMs, "%s.%03dZ", text, static_cast<int>(milliseconds % 1000));
  return withMs;
}

std::int64_t UnixMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Only the low four bits pick the button set, and the other bits of type are ignored; any value
// not listed offers ok and cancel.
std::vector<std::string> PromptButtons(unsigned type) {
  switch (type & 0x0F) {
    case kvx::MB_OK: return {"ok"};
    case kvx::MB_YESNO: return {"yes", "no"};
    case kvx::MB_RETRYCANCEL: return {"retry", "cancel"};
    default: return {"ok", "cancel"};
  }
}

// The answer that ends a prompt without going on: no for yes/no, ok where ok is the only button,
// and cancel for retry/cancel, ok/cancel and any other set.
std::string StoppingAnswer(unsigned type) {
  switch (type & 0x0F) {
    case kvx::MB_OK: return "ok";
    case kvx::MB_YESNO: return "no";
    default: return "cancel";
  }
}

// A job without a prompt, start or end time shows null for it rather than an empty value.
Json QueuedJobJson(const QueuedJob& job) {
  Json prompt = nullptr;
  if (job.prompt) {
    prompt = Json{{"text", job.prompt->text}, {"caption", job.prompt->caption}, {"buttons", job.prompt->buttons}};
  }
  auto time = [](const std::optional<std::int64_t>& ms) -> Json { return ms ? Json(IsoTime(*ms)) : Json(nullptr); };
  return Json{{"printer", job.printer},
              {"job", job.file},
              {"state", job.state},
              {"sections_sent", job.sectionsSent},
              {"bytes_sent", job.bytesSent},
              {"result", job.result},
              {"abort_reason", job.abortReason},
              {"prompt", prompt},
              {"id", job.id},
              {"path", job.path},
              {"attempts", job.attempts},
              {"appeared", IsoTime(job.appearedMs)},
              {"started", time(job.startedMs)},
              {"ended", time(job.endedMs)}};
}

// One prepared statement; values are bound by position, never written into
// the SQL.
class JobQueue::Statement {
 public:
  // Length -1 makes SQLite read the SQL up to its terminating zero; a prepare failure throws
  // through Fail with SQLite's message.
  Statement(JobQueue& queue, const char* sql) : queue_(queue) {
    if (sqlite3_prepare_v2(queue_.db_, sql, -1, &statement_, nullptr) != SQLITE_OK) queue_.Fail("prepare");
  }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // index_ counts from 1 with each Bind call, so values must be bound in the order of the
  // placeholders. SQLITE_TRANSIENT makes SQLite copy the text, so the string may go before Step
  // runs.
  Statement& Bind(const std::string& text) {
    Check(sqlite3_bind_text(statement_, ++index_, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
    return *this;
  }
  Statement& Bind(std::int64_t number) {
    Check(sqlite3_bind_int64(statement_, ++index_, number));
    return *this;
  }
  Statement& BindNull() {
    Check(sqlite3_bind_null(statement_, ++index_));
    return *this;
  }
  // True while there is a row.
  bool Step() {
    // An INSERT or UPDATE that succeeds returns SQLITE_DONE, so Step gives false. A constraint or
    // busy failure throws through Fail.
    int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) return true;
    if (result != SQLITE_DONE) queue_.Fail("step");
    return false;
  }
  std::int64_t Number(int column) { return sqlite3_column_int64(statement_, column); }
  bool IsNull(int column) { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }
  std::string Text(int column) {
    // The byte count is taken after sqlite3_column_text, as SQLite requires, so text with zero
    // bytes keeps its full length.
    const unsigned char* text = sqlite3_column_text(statement_, column);
    return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(statement_, column))
                : std::string();
  }

 private:
  void Check(int result) {
    if (result != SQLITE_OK) queue_.Fail("bind");
  }
  JobQueue& queue_;
  sqlite3_stmt* statement_ = nullptr;
  int index_ = 0;
};

// BEGIN IMMEDIATE ... COMMIT: the write lock is taken at the start, so that
// what a command reads is still true when it writes.
class JobQueue::Transaction {
 public:
  // Throws when the write lock cannot be had within the busy timeout.
  explicit Transaction(JobQueue& queue) : queue_(queue) { queue_.Execute("BEGIN IMMEDIATE"); }
  ~Transaction() {
    // Runs when an exception leaves the scope before Commit, undoing every write of the
    // transaction; an error from the rollback is ignored.
    if (!committed_) sqlite3_exec(queue_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  void Commit() {
    queue_.Execute("COMMIT");
    committed_ = true;
  }

 private:
  JobQueue& queue_;
  bool committed_ = false;
};

JobQueue::JobQueue(const std::string& path, Access access) : path_(path) {
  // An operator command must not create the database: without the file, db_ stays null and every
  // list is empty.
  if (access == Access::Operator) {
    struct stat info{};
    if (::stat(path.c_str(), &info) != 0) return;  // no queue yet: nothing in it
  }
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX;
  // Only the service may create the file.
  if (access == Access::Service) flags |= SQLITE_OPEN_CREATE;
  if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    // sqlite3_open_v2 may return a handle even when it fails; it is closed and cleared here so
    // that the destructor does not close it again. The service reports this as a job error, an
    // operator command as a usage error.
    std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw ToolError(access == Access::Service ? kExitJobError : kExitUsage,
                    path + ": cannot open the queue: " + message);
  }
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // Extended codes give the finer cause in the messages that Fail builds.
  sqlite3_extended_result_codes(db_, 1);
  // WAL: readers never block the writer; NORMAL: a commit survives the
  // process being killed (the WAL is synced at each checkpoint).
  Execute("PRAGMA journal_mode=WAL");
  Execute("PRAGMA synchronous=NORMAL");
  Execute("PRAGMA foreign_keys=ON");
  if (access == Access::Service) {
    Execute(kSchema);
    return;
  }
  // A service that has only just created the file has no tables yet: the
  // queue is empty.
  bool hasJobs = Statement(*this, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'jobs'").Step();
  if (!hasJobs) {
    sqlite3_close(db_);
    db_ = nullptr;
  }
}

JobQueue::~JobQueue() {
  if (db_) sqlite3_close(db_);
}

void JobQueue::Fail(const std::string& what) {
  throw ToolError(kExitJobError, path_ + ": queue " + what + ": " + (db_ ? sqlite3_errmsg(db_) : "not open"));
}

void JobQueue::Execute(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::string message = error ? error : "failed";
    sqlite3_free(error);
    throw ToolError(kExitJobError, path_ + ": queue: " + message);
  }
}

std::int64_t JobQueue::Add(const std::string& printer, const std::string& file, const std::string& path,
                           std::int64_t inode) {
  Statement insert(*this,
                   "INSERT INTO jobs(printer, file, path, inode, state, appeared) VALUES(?, ?, ?, ?, 'waiting', ?)");
  insert.Bind(printer).Bind(file).Bind(path).Bind(inode).Bind(UnixMilliseconds()).Step();
  // The rowid of this connection's last insert, which is the new job's id; a duplicate printer,
  // file and inode has already thrown in Step.
  return sqlite3_last_insert_rowid(db_);
}

bool JobQueue::Knows(const std::string& printer, const std::string& file, std::int64_t inode) {
  Statement select(*this, "SELECT 1 FROM jobs WHERE printer = ? AND file = ? AND inode = ?");
  return select.Bind(printer).Bind(file).Bind(inode).Step();
}

// All text values are bound before all numbers, so every where clause must place its text
// placeholders ahead of its number placeholders, as each caller here does.
std::vector<QueuedJob> JobQueue::Select(const char* where, const std::vector<std::string>& texts,
                                        const std::vector<std::int64_t>& numbers) {
  std::vector<QueuedJob> jobs;
  if (!db_) return jobs;
  Statement select(*this, (std::string(kJobColumns) + where).c_str());
  for (const std::string& text : texts) select.Bind(text);
  for (std::int64_t number : numbers) select.Bind(number);
  while (select.Step()) {
    QueuedJob job;
    job.id = select.Number(0);
    job.printer = select.Text(1);
    job.file = select.Text(2);
    job.path = select.Text(3);
    job.inode = select.Number(4);
    job.state = select.Text(5);
    job.sectionsSent = select.Number(6);
    job.bytesSent = select.Number(7);
    job.attempts = select.Number(8);
    job.result = select.Text(9);
    job.abortReason = select.Text(10);
    if (!select.IsNull(11)) {
      // Parsed without exceptions: malformed JSON gives a value that is not an object, and the job
      // then has no prompt. Missing fields become empty strings, and non-string buttons are
      // dropped.
      Json prompt = Json::parse(select.Text(11), nullptr, false);
      if (prompt.is_object()) {
        JobPrompt value;
        value.text = prompt.value("text", "");
        value.caption = prompt.value("caption", "");
        if (prompt.contains("buttons") && prompt["buttons"].is_array()) {
          for (const Json& button : prompt["buttons"]) {
            if (button.is_string()) value.buttons.push_back(button.get<std::string>());
          }
        }
        job.prompt = std::move(value);
      }
    }
    job.appearedMs = select.Number(12);
    if (!select.IsNull(13)) job.startedMs = select.Number(13);
    if (!select.IsNull(14)) job.endedMs = select.Number(14);
    jobs.push_back(std::move(job));
  }
  return jobs;
}

std::optional<QueuedJob> JobQueue::NextWaiting(const std::string& printer) {
  // The lowest id is the job that appeared first.
  auto jobs = Select("WHERE printer = ? AND state = 'waiting' ORDER BY id LIMIT 1", {printer}, {});
  if (jobs.empty()) return std::nullopt;
  return jobs.front();
}

std::optional<QueuedJob> JobQueue::Get(std::int64_t id) {
  auto jobs = Select("WHERE id = ?", {}, {id});
  if (jobs.empty()) return std::nullopt;
  return jobs.front();
}

std::vector<QueuedJob> JobQueue::List(const std::string& printer) {
  if (printer.empty()) return Select("ORDER BY id", {}, {});
  return Select("WHERE printer = ? ORDER BY id", {printer}, {});
}

std::vector<QueuedJob> JobQueue::ListCutOff() {
  // The jobs whose printing had begun and was not ended: these are the rows left behind by a
  // service that stopped mid-job.
  return Select("WHERE state IN ('printing', 'prompt', 'interrupted') ORDER BY id", {}, {});
}

bool JobQueue::Start(std::int64_t id) {
  // Only a waiting row changes, so when two callers race for a job, just one sees one changed row.
  // Progress, result and prompt are cleared and attempts counts each start.
  Statement update(*this,
                   "UPDATE jobs SET state = 'printing', attempts = attempts + 1, sections_sent = 0, bytes_sent = 0, "
                   "result = '', abort_reason = '', prompt = NULL, started = ?, ended = NULL "
                   "WHERE id = ? AND state = 'waiting'");
  update.Bind(UnixMilliseconds()).Bind(id).Step();
  return sqlite3_changes(db_) == 1;
}

void JobQueue::SetProgress(std::int64_t id, std::int64_t sections, std::int64_t bytes) {
  Statement update(*this, "UPDATE jobs SET sections_sent = ?, bytes_sent = ? WHERE id = ?");
  update.Bind(sections).Bind(bytes).Bind(id).Step();
}

void JobQueue::SetPrompt(std::int64_t id, const JobPrompt& prompt) {
  Json value{{"text", prompt.text}, {"caption", prompt.caption}, {"buttons", prompt.buttons}};
  // Only a printing job takes a prompt; for any other state the update changes no row and reports
  // nothing.
  Statement update(*this, "UPDATE jobs SET state = 'prompt', prompt = ? WHERE id = ? AND state = 'printing'");
  update.Bind(value.dump()).Bind(id).Step();
}

void JobQueue::ClearPrompt(std::int64_t id) {
  Statement update(*this, "UPDATE jobs SET state = 'printing', prompt = NULL WHERE id = ? AND state = 'prompt'");
  update.Bind(id).Step();
}

void JobQueue::End(std::int64_t id, const std::string& state, const std::string& result,
                   const std::string& abortReason) {
  // No state condition applies here, unlike Start. Any non-final state other than interrupted or
  // held, such as waiting, clears ended (it is set to NULL).
  Statement update(*this,
                   "UPDATE jobs SET state = ?, result = ?, abort_reason = ?, prompt = NULL, ended = ? WHERE id = ?");
  update.Bind(state).Bind(result).Bind(abortReason);
  if (IsFinal(state) || state == job_state::kInterrupted || state == job_state::kHeld) {
    update.Bind(UnixMilliseconds());
  } else {
    update.BindNull();
  }
  update.Bind(id).Step();
}

// Reading and deleting happen in one immediate transaction, so a request inserted by an operator
// between the two cannot be deleted unseen.
std::vector<OperatorRequest> JobQueue::TakeRequests() {
  std::vector<OperatorRequest> requests;
  Transaction transaction(*this);
  {
    Statement select(*this, "SELECT id, job, kind, answer FROM requests ORDER BY id");
    while (select.Step()) {
      requests.push_back(OperatorRequest{select.Number(0), select.Number(1), select.Text(2), select.Text(3)});
    }
  }
  Execute("DELETE FROM requests");
  transaction.Commit();
  return requests;
}

QueuedJob JobQueue::FindForOperator(const std::string& printer, const std::string& file) {
  // A file name may come again (a new job written under an old name): the
  // newest job of that name is meant.
  auto jobs = Select("WHERE printer = ? AND file = ? ORDER BY id DESC LIMIT 1", {printer, file}, {});
  if (jobs.empty()) FailUsage("no job " + file + " on printer " + printer + " in the queue");
  return jobs.front();
}

// A job that is not being sent is ended at once; a printing or prompting job gets a cancel request
// that the service reads through TakeRequests. Any other state is refused. A throw before Commit
// leaves the destructor to roll back.
std::string JobQueue::Cancel(const std::string& printer, const std::string& file) {
  if (!db_) FailUsage("no job " + file + " on printer " + printer + " in the queue (the queue is empty)");
  Transaction transaction(*this);
  QueuedJob job = FindForOperator(printer, file);
  std::string outcome;
  if (job.state == job_state::kWaiting || job.state == job_state::kHeld || job.state == job_state::kInterrupted) {
    End(job.id, job_state::kCancelled, "cancelled by the operator before it was printed", "cancelled by the operator");
    outcome = job_state::kCancelled;
  } else if (job.state == job_state::kPrinting || job.state == job_state::kPrompt) {
    Statement insert(*this, "INSERT INTO requests(job, kind) VALUES(?, 'cancel')");
    insert.Bind(job.id).Step();
    outcome = "requested";
  } else {
    FailUsage("job " + file + " on printer " + printer + " is " + job.state +
              "; only a waiting, printing, prompting, held or interrupted job can be cancelled");
  }
  transaction.Commit();
  return outcome;
}

std::string JobQueue::Answer(const std::string& printer, const std::string& file, const std::string& answer) {
  if (!db_) FailUsage("no job " + file + " on printer " + printer + " in the queue (the queue is empty)");
  Transaction transaction(*this);
  QueuedJob job = FindForOperator(printer, file);
  if (job.state != job_state::kPrompt || !job.prompt) {
    FailUsage("job " + file + " on printer " + printer + " is " + job.state + " and has no prompt to answer");
  }
  // The answer must be one of the stored buttons. The list is joined only for the message: buttons
  // yes and no answered with maybe give "takes yes, no, not maybe".
  bool offered = false;
  std::string buttons;
  for (const std::string& button : job.prompt->buttons) {
    offered = offered || button == answer;
    buttons += (buttons.empty() ? "" : ", ") + button;
  }
  if (!offered) FailUsage("the prompt of job " + file + " takes " + buttons + ", not " + answer);
  Statement insert(*this, "INSERT INTO requests(job, kind, answer) VALUES(?, 'answer', ?)");
  insert.Bind(job.id).Bind(answer).Step();
  transaction.Commit();
  return "requested";
}

std::string JobQueue::Release(const std::string& printer, const std::string& file) {
  if (!db_) FailUsage("no job " + file + " on printer " + printer + " in the queue (the queue is empty)");
  Transaction transaction(*this);
  QueuedJob job = FindForOperator(printer, file);
  if (job.state != job_state::kHeld) {
    FailUsage("job " + file + " on printer " + printer + " is " + job.state + "; only a held job can be released");
  }
  // Going back to waiting clears ended and the prompt, and the next Start resets the counters;
  // that is why the job prints again from the start.
  End(job.id, job_state::kWaiting, "released by the operator; printed again from the start", std::string());
  transaction.Commit();
  return job_state::kWaiting;
}

}  // namespace kvxspool
