/*
 * Runs the "kvxspool serve" loop: it takes the queue's lock, recovers the queue, then waits in one
 * poll() on a signalfd, an inotify descriptor and each running job's output pipe. New files in a
 * printer's folder become queued jobs through Consider, StartJobs starts at most one child process
 * per printer, ReadJob turns the child's JSON lines into queue updates, and FinishJob reaps the
 * child and records its end. Operator requests arrive as a close-after-write on the wake file in
 * the state folder and are applied by HandleRequests. The Printer entries point into
 * config_.printers, so that vector must not change after construction.
 */
#include "PrintService.h"

#include "Command.h"
#include "JobFile.h"

#include <kvxspooldata/spooldata/SpoolData.h>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <thread>

namespace kvxspool {

namespace {

namespace fs = std::filesystem;

// How long a new service waits for the lock that the job processes of a
// killed one hold until they have gone.
constexpr int kLockWaitMs = 10000;
constexpr int kLockRetryMs = 20;

// Creation, growth, close and move-in all count, so a file copied or written in place is looked at
// again each time it grows and can be taken as soon as its header is readable.
constexpr std::uint32_t kFolderEvents = IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO;

std::string FileName(const std::string& path) { return fs::path(path).filename().string(); }

// Example: a child that called exit(3) gives "exit status 3"; one killed by a signal gives "signal
// " and strsignal's description.
std::string ExitText(int status) {
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return std::string("signal ") + strsignal(WTERMSIG(status));
  return "status " + std::to_string(status);
}

}  // namespace

std::string JobLogPath(const ServeConfig& config, std::int64_t id) {
  return config.JobRecordFolder() + "/" + std::to_string(id) + ".log";
}

std::string JobTranscriptPath(const ServeConfig& config, std::int64_t id) {
  return config.JobRecordFolder() + "/" + std::to_string(id) + ".transcript.json";
}

// The service watches the state folder for IN_CLOSE_WRITE and matches the wake file's name, so
// open-and-close is enough. O_NOFOLLOW refuses a symbolic link, and any failure to open is
// silently ignored.
void WakeService(const ServeConfig& config) {
  // Closing a file opened for writing is the event the service waits for.
  int fd = ::open(config.WakeFile().c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0660);
  if (fd >= 0) ::close(fd);
}

PrintService::PrintService(ServeConfig config, std::string toolPath)
    : config_(std::move(config)), toolPath_(std::move(toolPath)) {
  // Each Printer keeps a pointer into config_.printers. config_ was initialised before this body
  // runs, and the pointers stay valid only while that vector is not resized.
  for (const PrinterConfig& printer : config_.printers) printers_.push_back(Printer{&printer, -1, std::nullopt});
  // Only the name is kept, because inotify reports names relative to the watched folder.
  wakeName_ = FileName(config_.WakeFile());
}

// Unlike the graceful stop in Run, this kills running jobs outright and reaps them before closing
// their pipes.
PrintService::~PrintService() {
  for (Printer& printer : printers_) {
    if (!printer.running) continue;
    ::kill(printer.running->pid, SIGKILL);
    ::waitpid(printer.running->pid, nullptr, 0);
    ::close(printer.running->toJob);
    ::close(printer.running->fromJob->Fd());
  }
  for (int fd : {events_, signals_, lock_}) {
    if (fd >= 0) ::close(fd);
  }
}

std::string PrintService::LogPath(std::int64_t id) const { return JobLogPath(config_, id); }
std::string PrintService::TranscriptPath(std::int64_t id) const { return JobTranscriptPath(config_, id); }

// The file is opened per line with O_APPEND, so these lines and the job process's stderr (the same
// log, see StartJob) each land whole at the end. A log that cannot be opened or written drops the
// line.
void PrintService::Log(std::int64_t id, const std::string& line) {
  int fd = ::open(LogPath(id).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0640);
  if (fd < 0) return;
  std::string text = IsoTime(UnixMilliseconds()) + " " + line + "\n";
  ssize_t ignored = ::write(fd, text.data(), text.size());
  (void)ignored;
  ::close(fd);
}

void PrintService::TakeLock() {
  lock_ = ::open(config_.LockFile().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0660);
  if (lock_ < 0) FailJob(config_.LockFile() + ": " + std::strerror(errno));
  // The lock goes with the open file, which each job process shares, so it
  // is free only when the service and all its jobs have gone.
  for (int waited = 0;; waited += kLockRetryMs) {
    // Non-blocking tries every 20 ms until 10000 ms have passed, about 500 tries. EINTR is treated
    // like a busy lock and retried.
    if (::flock(lock_, LOCK_EX | LOCK_NB) == 0) return;
    if (errno != EWOULDBLOCK && errno != EINTR) FailJob(config_.LockFile() + ": " + std::strerror(errno));
    if (waited >= kLockWaitMs) {
      FailJob("the queue " + config_.state + " is in use by another kvxspool serve (or one of its jobs)");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kLockRetryMs));
  }
}

void PrintService::WatchFolders() {
  events_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (events_ < 0) FailJob(std::string("inotify: ") + std::strerror(errno));
  std::string stateFolder = fs::path(config_.state).parent_path().string();
  // Only the state folder is watched here, for IN_CLOSE_WRITE, which is what WakeService produces.
  stateWatch_ = ::inotify_add_watch(events_, stateFolder.c_str(), IN_CLOSE_WRITE);
  if (stateWatch_ < 0) FailJob(stateFolder + ": cannot watch: " + std::strerror(errno));
  for (Printer& printer : printers_) {
    // IN_ONLYDIR makes the watch fail when the printer's folder is not a directory. Two printers
    // sharing a folder get the same watch descriptor from inotify.
    printer.watch = ::inotify_add_watch(events_, printer.config->folder.c_str(), kFolderEvents | IN_ONLYDIR);
    if (printer.watch < 0) {
      FailJob("printer " + printer.config->name + ": folder " + printer.config->folder + ": " + std::strerror(errno));
    }
  }
}

void PrintService::ScanFolder(Printer& printer) {
  // Jobs already there are taken in the order they were last written.
  std::vector<std::pair<fs::file_time_type, std::string>> names;
  std::error_code error;
  // With the error_code overload, a folder that cannot be read yields no entries instead of
  // throwing.
  for (const auto& entry : fs::directory_iterator(printer.config->folder, error)) {
    std::error_code fileError;
    if (!entry.is_regular_file(fileError)) continue;
    // A file whose time cannot be read gets file_time_type::min() and so sorts first. Equal times
    // fall back to ordering by name.
    names.emplace_back(entry.last_write_time(fileError), entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  for (const auto& item : names) Consider(printer, item.second);
}

void PrintService::Consider(Printer& printer, const std::string& name) {
  std::string path = printer.config->folder + "/" + name;
  struct stat info{};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
  // The inode is part of the key, so a file replaced under the same name counts as a new job.
  auto key = std::make_tuple(printer.config->name, name, static_cast<std::int64_t>(info.st_ino));
  // known_ spares a queue lookup on each of the many events one file produces while it is written.
  if (known_.count(key)) return;
  if (queue_->Knows(printer.config->name, name, std::get<2>(key))) {
    known_.insert(key);
    return;
  }
  // Not a spool file yet (or never one): a later change looks again. A
  // header that is not all there is not looked into: the reader would wait
  // for it.
  if (static_cast<std::uint64_t>(info.st_size) < SpoolFileHeaderFields::kSize || HeaderNotWrittenYet(path)) return;
  // A file rejected here is not added to known_, so its next event or a rescan checks it again.
  if (!CSpoolData::IsSpoolFile(CStringW(path.c_str()).GetString())) return;
  // The job is recorded with its inode. StartJob later compares this inode with the file it finds.
  std::int64_t id = queue_->Add(printer.config->name, name, path, std::get<2>(key));
  known_.insert(key);
  Log(id, "service: job " + name + " appeared in " + printer.config->folder + "; waiting for printer " +
              printer.config->name);
}

void PrintService::StartJobs() {
  for (Printer& printer : printers_) {
    // StartJob can end a job at once (file gone, cannot spawn) and leave the printer idle. The
    // loop then takes the next waiting job for that printer.
    while (!printer.running) {
      std::optional<QueuedJob> next = queue_->NextWaiting(printer.config->name);
      if (!next) break;
      StartJob(printer, *next);
    }
  }
}

pid_t PrintService::SpawnJob(const Printer& printer, const QueuedJob& job, int toJob, int fromJob, int log) {
  const PrinterConfig& config = *printer.config;
  // argv points into these strings. fork gives the child its own copy, so they stay valid up to
  // execv.
  std::vector<std::string> args{toolPath_,
                                "serve-job",
                                "--port",
                                config.port,
                                "--prompts",
                                PromptPolicyName(config.prompts),
                                "--transcript",
                                TranscriptPath(job.id),
                                "--retries",
                                std::to_string(config.retry.attempts),
                                "--retry-first-ms",
                                std::to_string(config.retry.firstMs),
                                "--retry-max-ms",
                                std::to_string(config.retry.maxMs)};
  if (!config.sensor.empty()) {
    args.push_back("--sensor");
    args.push_back(config.sensor);
  }
  args.push_back("--");
  args.push_back(job.path);
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  // Read before fork, so that the child can tell whether the service died before PR_SET_PDEATHSIG
  // took effect.
  const pid_t service = ::getpid();
  pid_t pid = ::fork();
  if (pid != 0) return pid;
  // The job process: its own process group (a terminal's Ctrl-C goes to the
  // service, which stops the job at a section boundary), killed when the
  // service dies.
  ::setpgid(0, 0);
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The parent already gone means the death signal will never come. The child exits with 127
  // instead of printing without a service.
  if (::getppid() != service) ::_exit(127);
  ::dup2(toJob, STDIN_FILENO);
  ::dup2(fromJob, STDOUT_FILENO);
  ::dup2(log, STDERR_FILENO);
  // The job keeps the service's lock until it has gone.
  ::fcntl(lock_, F_SETFD, 0);
  // Run blocks SIGINT and SIGTERM and ignores SIGPIPE, and exec keeps both the mask and the
  // ignore. The child resets them so it can be stopped and can see a broken pipe.
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::signal(SIGPIPE, SIG_DFL);
  ::execv(toolPath_.c_str(), argv.data());
  ::_exit(127);
}

void PrintService::StartJob(Printer& printer, const QueuedJob& job) {
  struct stat info{};
  // A missing file, or another file now under the same name (different inode), fails the job
  // without starting a process.
  if (::stat(job.path.c_str(), &info) != 0 || static_cast<std::int64_t>(info.st_ino) != job.inode) {
    queue_->End(job.id, job_state::kFailed, job.path + ": the job file is gone", std::string());
    Log(job.id, "service: the job file is gone; failed");
    return;
  }
  // The queue says "printing" before a byte can go out: a crash from here
  // on leaves a job that is held or printed again, as configured.
  if (!queue_->Start(job.id)) return;
  Log(job.id, "service: printing job " + job.file + " on " + printer.config->name + " (" + printer.config->port +
                  "), attempt " + std::to_string(job.attempts + 1));
  int toJob[2];
  int fromJob[2];
  // O_CLOEXEC keeps these ends out of later jobs' processes. A stray copy of a write end would
  // stop the reader from ever seeing the end of this job's output. dup2 in the child clears the
  // flag only on its descriptors 0 to 2.
  if (::pipe2(toJob, O_CLOEXEC) != 0) FailJob(std::string("pipe: ") + std::strerror(errno));
  if (::pipe2(fromJob, O_CLOEXEC) != 0) {
    ::close(toJob[0]);
    ::close(toJob[1]);
    FailJob(std::string("pipe: ") + std::strerror(errno));
  }
  // The log becomes the child's stderr, so its messages go to the same file as Log's lines.
  int log = ::open(LogPath(job.id).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0640);
  pid_t pid = log < 0 ? -1 : SpawnJob(printer, job, toJob[0], fromJob[1], log);
  // Saved before the close calls below, which may overwrite errno.
  int spawnError = errno;
  ::close(toJob[0]);
  ::close(fromJob[1]);
  // With the parent's copies of the child's ends closed, the child is the only writer. End of file
  // on fromJob[0] then means it has exited.
  if (log >= 0) ::close(log);
  if (pid < 0) {
    ::close(toJob[1]);
    ::close(fromJob[0]);
    // The reason names the log when the log could not be opened, or otherwise the failed fork,
    // with the saved errno text.
    std::string why = std::string(log < 0 ? "cannot write the job's log " + LogPath(job.id) : "cannot start it") +
                      ": " + std::strerror(spawnError);
    queue_->End(job.id, job_state::kFailed, why, std::string());
    return;
  }
  RunningJob running;
  running.pid = pid;
  running.toJob = toJob[1];
  running.fromJob = std::make_unique<LineReader>(fromJob[0]);
  running.id = job.id;
  printer.running = std::move(running);
}

void PrintService::ReadJob(Printer& printer) {
  RunningJob& running = *printer.running;
  // Takes every complete line already available. A line that is not a JSON object, or has an
  // unknown event, is skipped.
  while (auto line = running.fromJob->NextAvailable()) {
    Json message = ParseMessage(*line);
    std::string event = message.is_object() ? message.value("event", "") : "";
    if (event == "progress") {
      queue_->SetProgress(running.id, message.value("sections", 0LL), message.value("bytes", 0LL));
    } else if (event == "prompt") {
      JobPrompt prompt;
      prompt.text = message.value("text", "");
      prompt.caption = message.value("caption", "");
      prompt.buttons = PromptButtons(message.value("type", 0u));
      queue_->SetPrompt(running.id, prompt);
      Log(running.id, "service: prompt \"" + prompt.text + "\" waits for an operator's answer");
    } else if (event == "end") {
      // Only kept here. FinishJob applies it after the process has been reaped.
      running.end = message;
    }
  }
  // End of the pipe's data is how the service learns the child is done.
  if (running.fromJob->Ended()) FinishJob(printer);
}

void PrintService::FinishJob(Printer& printer) {
  RunningJob& running = *printer.running;
  int status = 0;
  // Blocks until the child is reaped, retrying when a signal interrupts the wait.
  while (::waitpid(running.pid, &status, 0) < 0 && errno == EINTR) {
  }
  ::close(running.toJob);
  ::close(running.fromJob->Fd());
  std::string state = job_state::kFailed;
  // Used when no end message came. Example: a child killed by a signal ends as failed with "the
  // job's process ended without a result (signal …)".
  std::string result = "the job's process ended without a result (" + ExitText(status) + ")";
  std::string abortReason;
  if (running.end.is_object()) {
    // An end message without "state" still counts as failed.
    state = running.end.value("state", job_state::kFailed);
    result = running.end.value("result", "");
    abortReason = running.end.value("abort_reason", "");
    queue_->SetProgress(running.id, running.end.value("sections", 0LL), running.end.value("bytes", 0LL));
  }
  queue_->End(running.id, state, result, abortReason);
  Log(running.id, "service: job " + state + (result.empty() ? "" : ": " + result));
  std::cerr << "kvxspool: " << printer.config->name << ": job " << running.id << " " << state << '\n';
  // Emptying running lets the next loop of Run start the printer's next waiting job.
  printer.running.reset();
}

void PrintService::HandleRequests() {
  for (const OperatorRequest& request : queue_->TakeRequests()) {
    Printer* owner = nullptr;
    for (Printer& printer : printers_) {
      // Only a job that is running has an owner. Requests for other jobs go to the queue instead.
      if (printer.running && printer.running->id == request.job) owner = &printer;
    }
    if (request.kind == "cancel") {
      if (owner) {
        // The running job decides how to stop; its end message later records the result.
        SendLine(owner->running->toJob, Json{{"cancel", true}});
        Log(request.job, "service: cancel requested by an operator");
        continue;
      }
      // The job is not running (the service was down when it was asked):
      // it is cancelled where it stands, unless it has ended meanwhile.
      std::optional<QueuedJob> job = queue_->Get(request.job);
      // A job that is printing, prompting or already ended is left as it is.
      if (job && (job->state == job_state::kWaiting || job->state == job_state::kHeld ||
                  job->state == job_state::kInterrupted)) {
        queue_->End(job->id, job_state::kCancelled, "cancelled by the operator before it was printed",
                    "cancelled by the operator");
        Log(job->id, "service: cancelled by an operator");
      }
    } else if (request.kind == "answer" && owner) {
      std::optional<QueuedJob> job = queue_->Get(request.job);
      // An answer to a prompt that has already been cleared or superseded is dropped.
      if (!job || job->state != job_state::kPrompt) continue;
      queue_->ClearPrompt(request.job);
      SendLine(owner->running->toJob, Json{{"answer", request.answer}});
      Log(request.job, "service: prompt answered " + request.answer + " by an operator");
    }
  }
}

void PrintService::HandleFileEvents() {
  // Aligned so that the inotify_event records can be read in place.
  alignas(inotify_event) char buffer[64 * 1024];
  bool requests = false;
  bool rescan = false;
  for (;;) {
    ssize_t count = ::read(events_, buffer, sizeof buffer);
    // The descriptor is non-blocking, so reading stops once no more events are queued.
    if (count <= 0) break;
    for (char* at = buffer; at < buffer + count;) {
      auto* event = reinterpret_cast<inotify_event*>(at);
      // len counts the name and its padding, which gives the start of the next record.
      at += sizeof(inotify_event) + event->len;
      // An overflow means events were lost: every folder is scanned again and the requests are
      // checked.
      if (event->mask & IN_Q_OVERFLOW) {
        rescan = true;
        continue;
      }
      // Events without a name concern the watched folder itself.
      if (event->len == 0) continue;
      std::string name(event->name);
      if (event->wd == stateWatch_) {
        if (name == wakeName_) requests = true;
        continue;
      }
      for (Printer& printer : printers_) {
        // Every printer is checked, since printers with the same folder share one watch
        // descriptor.
        if (printer.watch == event->wd) Consider(printer, name);
      }
    }
  }
  if (rescan) {
    for (Printer& printer : printers_) ScanFolder(printer);
    requests = true;
  }
  if (requests) HandleRequests();
}

void PrintService::HandleSignals() {
  signalfd_siginfo info{};
  // Drains every queued signal. Only the first one starts the stop; later signals change nothing.
  while (::read(signals_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
    if (stopping_) continue;
    stopping_ = true;
    std::cerr << "kvxspool: stopping: the running jobs end at their next section boundary\n";
    for (Printer& printer : printers_) {
      if (!printer.running) continue;
      // A job stops at its next section boundary rather than at once.
      SendLine(printer.running->toJob, Json{{"stop", true}});
      Log(printer.running->id, "service: stopping; the job ends at its next section boundary");
    }
  }
}

int PrintService::Run() {
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  ::sigprocmask(SIG_BLOCK, &stopSignals, nullptr);
  signals_ = ::signalfd(-1, &stopSignals, SFD_NONBLOCK | SFD_CLOEXEC);
  if (signals_ < 0) FailJob(std::string("signalfd: ") + std::strerror(errno));
  // A job process that goes away makes writes to it fail instead of ending
  // the service.
  ::signal(SIGPIPE, SIG_IGN);

  std::error_code error;
  fs::create_directories(fs::path(config_.state).parent_path(), error);
  if (error) FailJob(config_.state + ": cannot make its folder: " + error.message());
  // The lock is held before the queue is opened, so no other service or leftover job uses it at
  // the same time.
  TakeLock();
  queue_ = std::make_unique<JobQueue>(config_.state, JobQueue::Access::Service);
  fs::create_directories(config_.JobRecordFolder(), error);
  if (error) FailJob(config_.JobRecordFolder() + ": " + error.message());
  // Every job the last service had taken is in a known state again.
  queue_->Recover([this](const std::string& name) {
    const PrinterConfig* printer = config_.Find(name);
    return printer && printer->interrupted == InterruptedPolicy::Restart;
  });
  // Handles requests made while no service was running.
  HandleRequests();
  // Folders are watched before they are scanned, so a file arriving in between still produces an
  // event. known_ and the queue keep it from being added twice.
  WatchFolders();
  for (Printer& printer : printers_) ScanFolder(printer);
  std::cerr << "kvxspool: serving " << printers_.size() << " printer" << (printers_.size() == 1 ? "" : "s")
            << "; queue " << config_.state << '\n';

  for (;;) {
    if (!stopping_) StartJobs();
    bool anyRunning = std::any_of(printers_.begin(), printers_.end(), [](const Printer& p) { return !!p.running; });
    // After a stop signal, the loop ends once every running job has finished.
    if (stopping_ && !anyRunning) break;
    // Descriptor order is fixed: 0 signals, 1 file events, then one per running job in the order
    // of owners.
    std::vector<pollfd> fds{{signals_, POLLIN, 0}, {events_, POLLIN, 0}};
    std::vector<Printer*> owners;
    for (Printer& printer : printers_) {
      if (!printer.running) continue;
      fds.push_back({printer.running->fromJob->Fd(), POLLIN, 0});
      owners.push_back(&printer);
    }
    // No timeout: the service sleeps until a signal, a file event or job output arrives.
    if (::poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      FailJob(std::string("poll: ") + std::strerror(errno));
    }
    for (std::size_t index = 0; index < owners.size(); ++index) {
      // ReadJob may finish the job and empty running; the Printer pointer itself stays valid.
      if (fds[index + 2].revents) ReadJob(*owners[index]);
    }
    if (fds[1].revents) HandleFileEvents();
    if (fds[0].revents) HandleSignals();
  }
  std::cerr << "kvxspool: stopped\n";
  return kExitOk;
}

}  // namespace kvxspool
