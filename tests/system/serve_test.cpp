// kvxspool serve: the print service with its own folders and queue, fed by
// writers in other processes, printing to raw-socket printers on loopback
// and to the virtual printer, driven by the operator commands, stopped and
// killed at random moments.
#include "support/SpoolJobWriter.h"
#include "support/TestPrinterServer.h"
#include "support/ToolProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <thread>

namespace {

using kvxtest::RawSection;
using kvxtest::RunTool;
using kvxtest::TempFolder;
using kvxtest::ToolResult;
using nlohmann::json;
namespace fs = std::filesystem;

// The service in the background; its output goes to a file. Killed with
// SIGKILL at the end of the test if still running.
class ServiceProcess {
 public:
  ServiceProcess(const std::string& config, const std::string& output) {
    pid_ = ::fork();
    if (pid_ == 0) {
      int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
      ::dup2(fd, STDOUT_FILENO);
      ::dup2(fd, STDERR_FILENO);
      ::execl(kvxtest::ToolPath(), kvxtest::ToolPath(), "serve", "--config", config.c_str(),
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  ~ServiceProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  ServiceProcess(const ServiceProcess&) = delete;
  ServiceProcess& operator=(const ServiceProcess&) = delete;

  void Signal(int signalNumber) { ::kill(pid_, signalNumber); }
  // The exit code, -1 after a signal, -2 when still running after the time.
  int Wait(int timeoutSeconds = 30) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -2;
  }

 private:
  pid_t pid_ = -1;
};

struct PrinterSetup {
  std::string name;
  std::string port;
  std::string extra;  // more keys of the printer's config entry, with a leading comma
};

class ServeTest : public ::testing::Test {
 protected:
  // Writes the config with a folder per printer.
  void Configure(const std::vector<PrinterSetup>& printers) {
    fs::create_directories(folder_.Path("state"));
    json config{{"state", folder_.Path("state/queue.sqlite")}, {"printers", json::array()}};
    for (const PrinterSetup& printer : printers) {
      fs::create_directories(Folder(printer.name));
      std::string extra("{");
      if (!printer.extra.empty()) extra.append(printer.extra.substr(1));
      extra.append("}");
      json entry = json::parse(extra);
      entry["name"] = printer.name;
      entry["folder"] = Folder(printer.name);
      entry["port"] = printer.port;
      config["printers"].push_back(entry);
    }
    kvxtest::WriteFile(Config(), config.dump());
  }

  std::string Config() const { return folder_.Path("serve.json"); }
  std::string Folder(const std::string& printer) const { return folder_.Path("spool-" + printer); }

  std::unique_ptr<ServiceProcess> StartService() {
    return std::make_unique<ServiceProcess>(Config(), folder_.Path("serve.log"));
  }

  json Queue() {
    ToolResult result = RunTool({"queue", "--config", Config(), "--json"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return result.exitCode == 0 ? json::parse(result.out) : json::array();
  }

  // The newest entry for the job, or null.
  static json Entry(const json& queue, const std::string& printer, const std::string& file) {
    json found;
    for (const json& job : queue) {
      if (job["printer"] == printer && job["job"] == file) found = job;
    }
    return found;
  }

  // Looks at the queue until done(queue) holds; false after timeoutSeconds.
  bool WaitForQueue(const std::function<bool(const json&)>& done, int timeoutSeconds = 30) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    while (std::chrono::steady_clock::now() < deadline) {
      if (done(Queue())) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  bool WaitForState(const std::string& printer, const std::string& file, const std::string& state,
                    int timeoutSeconds = 30) {
    bool reached = WaitForQueue(
        [&](const json& queue) {
          json job = Entry(queue, printer, file);
          return job.is_object() && job["state"] == state;
        },
        timeoutSeconds);
    if (!reached) ADD_FAILURE() << printer << " " << file << " never became " << state << ": " << Queue().dump(1);
    return reached;
  }

  // A complete job written by "kvxspool create" beside the folders (so that
  // it appears in a printer's folder at once when moved there).
  std::string CreateJob(const std::string& name, const std::string& description) {
    kvxtest::WriteFile(folder_.Path(name + ".json"), description);
    std::string path = folder_.Path(name);
    ToolResult created = RunTool({"create", path, "--from", folder_.Path(name + ".json")});
    EXPECT_EQ(created.exitCode, 0) << created.err;
    return path;
  }

  void MoveInto(const std::string& job, const std::string& printer) {
    fs::rename(job, Folder(printer) + "/" + fs::path(job).filename().string());
  }

  std::string RawBytes(const std::string& job) {
    std::string out = folder_.Path(fs::path(job).filename().string() + ".raw");
    ToolResult raw = RunTool({"raw", job, "--out", out});
    EXPECT_EQ(raw.exitCode, 0) << raw.err;
    return kvxtest::ReadFile(out);
  }

  static std::string RawOf(const std::vector<RawSection>& sections) {
    std::string bytes;
    for (const RawSection& section : sections) bytes += section.data;
    return bytes;
  }

  std::string ServiceOutput() { return fs::exists(folder_.Path("serve.log")) ? kvxtest::ReadFile(folder_.Path("serve.log")) : ""; }

  TempFolder folder_;
};

// A job printed while its writer (another process) is still writing it: the
// queue shows the first section sent before the rest exists, and the
// printer gets exactly what "kvxspool raw" makes of the finished job.
TEST_F(ServeTest, PrintsAJobWhileItIsWritten) {
  kvxtest::TestPrinterServer printer;
  Configure({{"jv33", printer.Uri(), ""}});
  auto service = StartService();
  std::vector<RawSection> sections{{2, "first section|"}, {2, "second section|"}, {2, "third"}};
  std::string path = Folder("jv33") + "/growing.kvl";
  kvxtest::ChildJobWriter writer(path, sections, 1);
  ASSERT_TRUE(WaitForQueue([&](const json& queue) {
    json job = Entry(queue, "jv33", "growing.kvl");
    return job.is_object() && job["state"] == "printing" && job["sections_sent"] == 1;
  })) << Queue().dump(1);
  writer.Release();
  ASSERT_TRUE(writer.Finish());
  ASSERT_TRUE(WaitForState("jv33", "growing.kvl", "done"));

  std::vector<std::string> connections = printer.Connections(1);
  ASSERT_EQ(connections.size(), 1u);
  EXPECT_EQ(connections[0], RawBytes(path));
  EXPECT_EQ(connections[0], RawOf(sections));
  json job = Entry(Queue(), "jv33", "growing.kvl");
  EXPECT_EQ(job["sections_sent"], 3);
  EXPECT_EQ(job["bytes_sent"], RawOf(sections).size());
  EXPECT_EQ(job["attempts"], 1);
  EXPECT_TRUE(fs::exists(job["log"].get<std::string>()));
  // The service never changes a job file.
  EXPECT_EQ(RawBytes(path), RawOf(sections));

  service->Signal(SIGTERM);
  EXPECT_EQ(service->Wait(), 0) << ServiceOutput();
}

// Three printers print side by side; each prints its jobs one after another
// in the order they appeared, while the first job of each is still being
// written.
TEST_F(ServeTest, PrintersRunInParallelAndJobsInArrivalOrder) {
  std::vector<std::unique_ptr<kvxtest::TestPrinterServer>> printers;
  std::vector<PrinterSetup> setups;
  for (const char* name : {"a", "b", "c"}) {
    printers.push_back(std::make_unique<kvxtest::TestPrinterServer>());
    setups.push_back({name, printers.back()->Uri(), ""});
  }
  Configure(setups);
  auto service = StartService();
  std::vector<std::unique_ptr<kvxtest::ChildJobWriter>> writers;
  std::map<std::string, std::vector<RawSection>> firstJobs;
  for (const PrinterSetup& setup : setups) {
    firstJobs[setup.name] = {{2, setup.name + "-1a|"}, {2, setup.name + "-1b"}};
    writers.push_back(std::make_unique<kvxtest::ChildJobWriter>(Folder(setup.name) + "/1.kvl",
                                                                firstJobs[setup.name], 1));
  }
  // All three first jobs print at once, waiting for their writers.
  ASSERT_TRUE(WaitForQueue([](const json& queue) {
    int printing = 0;
    for (const json& job : queue) printing += job["state"] == "printing" && job["sections_sent"] == 1;
    return printing == 3;
  })) << Queue().dump(1);
  // Second jobs, complete, appear later and wait for the first.
  std::map<std::string, std::string> secondJobs;
  for (const PrinterSetup& setup : setups) {
    std::string job = CreateJob(setup.name + "-2.kvl", R"({"sections": [{"kind": 2, "data": {"hex": ")" +
                                                           std::string(setup.name == "a" ? "0a" : setup.name == "b" ? "0b" : "0c") +
                                                           R"(0203"}}]})");
    secondJobs[setup.name] = RawBytes(job);
    MoveInto(job, setup.name);
  }
  ASSERT_TRUE(WaitForQueue([](const json& queue) { return queue.size() == 6; })) << Queue().dump(1);
  for (const PrinterSetup& setup : setups) {
    EXPECT_EQ(Entry(Queue(), setup.name, setup.name + "-2.kvl")["state"], "waiting");
  }
  for (auto& writer : writers) writer->Release();
  for (auto& writer : writers) EXPECT_TRUE(writer->Finish());
  for (std::size_t i = 0; i < setups.size(); ++i) {
    const std::string& name = setups[i].name;
    ASSERT_TRUE(WaitForState(name, name + "-2.kvl", "done"));
    std::vector<std::string> connections = printers[i]->Connections(2);
    ASSERT_EQ(connections.size(), 2u) << name;
    EXPECT_EQ(connections[0], RawOf(firstJobs[name])) << name;
    EXPECT_EQ(connections[1], secondJobs[name]) << name;
  }
  service->Signal(SIGTERM);
  EXPECT_EQ(service->Wait(), 0) << ServiceOutput();
}

// A port that refuses is tried again as configured, then the job fails with
// the reason; a damaged job fails with the reader's; a file that is no
// spool job is left alone.
TEST_F(ServeTest, RefusedPortAndDamagedJobFail) {
  kvxtest::TestPrinterServer printer;
  int refusing = kvxtest::RefusingPort();
  Configure({{"refusing", "tcp://127.0.0.1:" + std::to_string(refusing),
              R"(, "retry": {"attempts": 2, "first_ms": 10, "max_ms": 20})"},
             {"good", printer.Uri(), ""}});
  auto service = StartService();
  std::string job = CreateJob("job.kvl", R"({"sections": [{"kind": 2, "data": {"hex": "01020304"}},
                                                          {"kind": 2, "data": {"hex": "05060708"}}]})");
  fs::copy_file(job, folder_.Path("damaged.kvl"));
  fs::resize_file(folder_.Path("damaged.kvl"), fs::file_size(job) - 3);
  kvxtest::WriteFile(Folder("good") + "/notes.txt", std::string(400, 'x'));
  MoveInto(job, "refusing");
  MoveInto(folder_.Path("damaged.kvl"), "good");

  ASSERT_TRUE(WaitForState("refusing", "job.kvl", "failed"));
  json refused = Entry(Queue(), "refusing", "job.kvl");
  EXPECT_NE(refused["result"].get<std::string>().find("refused"), std::string::npos) << refused.dump();
  EXPECT_EQ(refused["bytes_sent"], 0);
  ASSERT_TRUE(WaitForState("good", "damaged.kvl", "failed"));
  json damaged = Entry(Queue(), "good", "damaged.kvl");
  EXPECT_NE(damaged["result"].get<std::string>().find("damaged or truncated spool file"), std::string::npos)
      << damaged.dump();
  EXPECT_TRUE(Entry(Queue(), "good", "notes.txt").is_null());
  EXPECT_EQ(Queue().size(), 2u);
  service->Signal(SIGTERM);
  EXPECT_EQ(service->Wait(), 0) << ServiceOutput();
}

// With prompts "ask" a prompt waits for "answer"; "cancel" during a wait
// for the operator ends the job cancelled, and the transcript shows the
// abort path; with prompts "ok" nobody is asked. Wrong requests exit 2.
TEST_F(ServeTest, PromptsWaitForTheOperatorAndCancelEndsAJob) {
  kvxtest::WriteFile(folder_.Path("sim.json"), R"({"port": {}})");
  Configure({{"ask", "sim:" + folder_.Path("sim.json"), R"(, "prompts": "ask")"},
             {"auto", "sim:" + folder_.Path("sim.json"), R"(, "prompts": "ok")"}});
  auto service = StartService();
  const std::string promptJob = R"({"sections": [{"kind": 2, "objects": [
      {"class": "CStrObPrompt", "fields": {"m_strData": "abc", "m_strMessage": "Load roll 2"}}]},
      {"kind": 2, "data": {"hex": "0102"}}]})";
  MoveInto(CreateJob("prompt.kvl", promptJob), "ask");
  ASSERT_TRUE(WaitForState("ask", "prompt.kvl", "prompt"));
  json waiting = Entry(Queue(), "ask", "prompt.kvl");
  EXPECT_EQ(waiting["prompt"]["text"], "Load roll 2");
  EXPECT_EQ(waiting["prompt"]["buttons"], json::array({"ok", "cancel"}));
  // It stays there until answered.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(Entry(Queue(), "ask", "prompt.kvl")["state"], "prompt");

  ToolResult wrong = RunTool({"answer", "--config", Config(), "ask", "prompt.kvl", "yes"});
  EXPECT_EQ(wrong.exitCode, 2) << wrong.err;
  EXPECT_NE(wrong.err.find("takes ok, cancel, not yes"), std::string::npos) << wrong.err;
  ToolResult answered = RunTool({"answer", "--config", Config(), "ask", "prompt.kvl", "ok"});
  EXPECT_EQ(answered.exitCode, 0) << answered.err;
  ASSERT_TRUE(WaitForState("ask", "prompt.kvl", "done"));
  json done = Entry(Queue(), "ask", "prompt.kvl");
  EXPECT_TRUE(done["prompt"].is_null());
  json transcript = json::parse(kvxtest::ReadFile(done["transcript"].get<std::string>()));
  bool answeredOk = false;
  for (const json& call : transcript) answeredOk = answeredOk || (call["call"] == "MessageBox" && call["result"] == 1);
  EXPECT_TRUE(answeredOk) << transcript.dump(1);

  // A wait for the operator (wait mode 1), cancelled.
  MoveInto(CreateJob("wait.kvl", R"({"sections": [{"kind": 2, "objects": [
      {"class": "CStrObWait", "fields": {"m_nMode": 1, "m_strMessage": "Check the heaters"}}]},
      {"kind": 2, "data": {"hex": "0102"}}]})"),
           "ask");
  ASSERT_TRUE(WaitForState("ask", "wait.kvl", "prompt"));
  ToolResult cancel = RunTool({"cancel", "--config", Config(), "ask", "wait.kvl"});
  EXPECT_EQ(cancel.exitCode, 0) << cancel.err;
  ASSERT_TRUE(WaitForState("ask", "wait.kvl", "cancelled"));
  json cancelled = Entry(Queue(), "ask", "wait.kvl");
  EXPECT_EQ(cancelled["abort_reason"], "cancelled by the operator");
  EXPECT_EQ(cancelled["bytes_sent"], 0);
  json calls = json::array();
  for (const json& call : json::parse(kvxtest::ReadFile(cancelled["transcript"].get<std::string>()))) {
    calls.push_back(call["call"].get<std::string>() + (call.contains("result") ? "=" + call["result"].dump() : ""));
  }
  EXPECT_EQ(calls, json::array({"PausePort", "ReleasePort", "MessageBox=2", "ReacquirePort=1", "ResumePort=1",
                                "Result=1"}));

  // Answered at once.
  MoveInto(CreateJob("auto.kvl", promptJob), "auto");
  ASSERT_TRUE(WaitForState("auto", "auto.kvl", "done"));

  // Requests that do not fit.
  struct BadRequest {
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<BadRequest> bad{
      {{"cancel", "--config", Config(), "ask", "missing.kvl"}, "no job missing.kvl on printer ask"},
      {{"cancel", "--config", Config(), "nobody", "wait.kvl"}, "no printer nobody"},
      {{"cancel", "--config", Config(), "ask", "prompt.kvl"}, "is done"},
      {{"release", "--config", Config(), "ask", "prompt.kvl"}, "only a held job can be released"},
      {{"answer", "--config", Config(), "ask", "wait.kvl", "ok"}, "has no prompt to answer"},
  };
  for (const BadRequest& request : bad) {
    ToolResult result = RunTool(request.args);
    EXPECT_EQ(result.exitCode, 2) << request.args[0] << " " << result.err;
    EXPECT_NE(result.err.find(request.message), std::string::npos) << result.err;
  }
  service->Signal(SIGTERM);
  EXPECT_EQ(service->Wait(), 0) << ServiceOutput();
}

// SIGTERM stops a job at its next section boundary and records where; at
// the next start the job is held, and "release" prints it whole.
TEST_F(ServeTest, StopHoldsACutJobUntilReleased) {
  kvxtest::TestPrinterServer printer;
  Configure({{"jv33", printer.Uri(), R"(, "interrupted": "hold")"}});
  auto service = StartService();
  std::vector<RawSection> sections{{2, "one|"}, {2, "two|"}, {2, "three"}};
  kvxtest::ChildJobWriter writer(Folder("jv33") + "/job.kvl", sections, 1);
  ASSERT_TRUE(WaitForQueue([&](const json& queue) {
    json job = Entry(queue, "jv33", "job.kvl");
    return job.is_object() && job["sections_sent"] == 1;
  }));
  service->Signal(SIGTERM);
  EXPECT_EQ(service->Wait(), 0) << ServiceOutput();
  json stopped = Entry(Queue(), "jv33", "job.kvl");
  EXPECT_EQ(stopped["state"], "interrupted");
  EXPECT_EQ(stopped["sections_sent"], 1);
  writer.Release();
  ASSERT_TRUE(writer.Finish());

  service = StartService();
  ASSERT_TRUE(WaitForState("jv33", "job.kvl", "held"));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(Entry(Queue(), "jv33", "job.kvl")["state"], "held");
  ToolResult release = RunTool({"release", "--config", Config(), "jv33", "job.kvl"});
  EXPECT_EQ(release.exitCode, 0) << release.err;
  ASSERT_TRUE(WaitForState("jv33", "job.kvl", "done"));
  std::vector<std::string> connections = printer.Connections(2);
  ASSERT_EQ(connections.size(), 2u);
  EXPECT_EQ(connections[0], "one|");
  EXPECT_EQ(connections[1], RawOf(sections));
  EXPECT_EQ(Entry(Queue(), "jv33", "job.kvl")["attempts"], 2);
  service->Signal(SIGTERM);
  EXPECT_EQ(service->Wait(), 0) << ServiceOutput();
}

// kill -9 of the service at random moments while writers in other
// processes keep adding jobs. After every kill each job is in a known
// state; at the end, after the held jobs are released, every job is done,
// and a job's bytes reached its printer more than once only where the queue
// counts more than one attempt.
TEST_F(ServeTest, KillNineLosesNothingAndPrintsNothingTwiceUnseen) {
  constexpr int kRuns = 24;
  kvxtest::TestPrinterServer holdPrinter;
  kvxtest::TestPrinterServer restartPrinter;
  Configure({{"hold", holdPrinter.Uri(), R"(, "interrupted": "hold")"},
             {"restart", restartPrinter.Uri(), R"(, "interrupted": "restart")"}});
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  // The kill comes before or after the writers finish their jobs, so that
  // it finds jobs waiting, printing, waiting for their writer and done.
  std::uniform_int_distribution<int> killAfterMs(0, 200);
  std::uniform_int_distribution<int> releaseAfterMs(0, 200);
  const std::set<std::string> states{"waiting", "printing", "prompt", "done", "failed", "cancelled", "held",
                                     "interrupted"};

  // Each job's bytes begin with a byte of their own, so that a connection
  // tells whose bytes it carried.
  std::map<std::string, std::string> expected;  // "printer/file" -> bytes
  std::map<char, std::string> owner;
  int jobNumber = 0;
  for (int run = 0; run < kRuns; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    auto service = StartService();
    std::vector<std::unique_ptr<kvxtest::ChildJobWriter>> writers;
    for (const char* printer : {"hold", "restart"}) {
      const char tag = static_cast<char>(0x20 + jobNumber++);
      std::string file = "job" + std::to_string(jobNumber) + ".kvl";
      std::string head(1, tag);
      head.append("head|").append(file).append("|");
      std::vector<RawSection> sections{{2, head},
                                       {2, std::string(2000, 'm') + "|"},
                                       {2, "tail|" + file}};
      expected[std::string(printer) + "/" + file] = RawOf(sections);
      owner[tag] = std::string(printer) + "/" + file;
      writers.push_back(std::make_unique<kvxtest::ChildJobWriter>(Folder(printer) + "/" + file, sections, 1));
    }
    const int releaseAt = releaseAfterMs(random);
    const int killAt = killAfterMs(random);
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(releaseAt, killAt)));
    if (releaseAt <= killAt) {
      for (auto& writer : writers) writer->Release();
      std::this_thread::sleep_for(std::chrono::milliseconds(killAt - releaseAt));
    }
    service->Signal(SIGKILL);
    EXPECT_EQ(service->Wait(), -1);
    if (releaseAt > killAt) {
      for (auto& writer : writers) writer->Release();
    }
    for (auto& writer : writers) EXPECT_TRUE(writer->Finish());
    for (const json& job : Queue()) {
      EXPECT_TRUE(states.count(job["state"].get<std::string>())) << job.dump();
    }
  }

  // The last run: nothing is killed; the held jobs are released until every
  // job the writers wrote is done.
  auto service = StartService();
  ASSERT_TRUE(WaitForQueue(
      [&](const json& queue) {
        std::size_t done = 0;
        for (const json& job : queue) {
          if (job["state"] == "held") RunTool({"release", "--config", Config(), job["printer"], job["job"]});
          done += job["state"] == "done";
        }
        return done == expected.size();
      },
      120))
      << Queue().dump(1);
  service->Signal(SIGTERM);
  EXPECT_EQ(service->Wait(), 0) << ServiceOutput();

  json queue = Queue();
  ASSERT_EQ(queue.size(), expected.size());
  std::map<std::string, int> attempts;
  for (const json& job : queue) {
    attempts[job["printer"].get<std::string>() + "/" + job["job"].get<std::string>()] = job["attempts"];
  }
  // The printers see the end of the last connections.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  std::map<std::string, int> delivered;  // connections that carried bytes
  std::map<std::string, int> whole;
  for (auto* printer : {&holdPrinter, &restartPrinter}) {
    for (const std::string& bytes : printer->Connections(0, 0)) {
      if (bytes.empty()) continue;
      ASSERT_TRUE(owner.count(bytes[0])) << "bytes of no job";
      const std::string& job = owner[bytes[0]];
      const std::string& full = expected[job];
      EXPECT_EQ(full.compare(0, bytes.size(), bytes), 0) << job << ": not a prefix of the job's bytes";
      ++delivered[job];
      whole[job] += bytes == full;
    }
  }
  for (const auto& [job, bytes] : expected) {
    EXPECT_GE(whole[job], 1) << job << " never printed whole";
    EXPECT_LE(delivered[job], attempts[job]) << job << " reached the printer more often than the queue says";
  }
}

}  // namespace
