// The print service's config and queue, without a running service: what a
// config may say and how each fault is named; what each operator command
// does to a job in each state, and what the queue makes of jobs cut off by
// a crash.
#include "support/ToolProcess.h"

#include <Command.h>
#include <JobQueue.h>
#include <ServeConfig.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using kvxspool::JobQueue;
using kvxspool::ServeConfig;
using kvxspool::ToolError;
namespace fs = std::filesystem;

// Each test writes its text to serve.json in its own temp folder and loads it from there, so
// relative paths resolve against that folder.
class ServeConfigTest : public ::testing::Test {
 protected:
  ServeConfig Load(const std::string& text) {
    kvxtest::WriteFile(folder_.Path("serve.json"), text);
    return ServeConfig::Load(folder_.Path("serve.json"));
  }
  kvxtest::TempFolder folder_;
};

TEST_F(ServeConfigTest, ReadsEveryKeyAndMakesPathsAbsolute) {
  ServeConfig config = Load(R"({"state": "state/queue.sqlite",
      "printers": [{"name": "jv33", "folder": "spool/jv33", "port": "tcp://10.0.0.5:9100",
                    "prompts": "cancel", "interrupted": "restart",
                    "retry": {"attempts": 5, "first_ms": 1000, "max_ms": 60000}},
                   {"name": "sim", "folder": "spool/sim", "port": "sim:printer.json"}]})");
  // The relative state path comes back absolute, joined to the config file's folder.
  EXPECT_EQ(config.state, folder_.Path("state/queue.sqlite"));
  ASSERT_EQ(config.printers.size(), 2u);
  const kvxspool::PrinterConfig& jv33 = config.printers[0];
  EXPECT_EQ(jv33.folder, folder_.Path("spool/jv33"));
  // A tcp port is kept exactly as written, while a sim: port's file is made absolute.
  EXPECT_EQ(jv33.port, "tcp://10.0.0.5:9100");
  EXPECT_EQ(jv33.prompts, kvxspool::PromptPolicy::Cancel);
  EXPECT_EQ(jv33.interrupted, kvxspool::InterruptedPolicy::Restart);
  EXPECT_EQ(jv33.retry.attempts, 5);
  EXPECT_EQ(jv33.retry.firstMs, 1000);
  EXPECT_EQ(jv33.retry.maxMs, 60000);
  const kvxspool::PrinterConfig& sim = config.printers[1];
  EXPECT_EQ(sim.port, "sim:" + folder_.Path("printer.json"));
  // A printer that omits prompts and interrupted gets Ask and Hold.
  EXPECT_EQ(sim.prompts, kvxspool::PromptPolicy::Ask);
  EXPECT_EQ(sim.interrupted, kvxspool::InterruptedPolicy::Hold);
  // Find returns a pointer into printers, and nullptr for a name no printer has.
  EXPECT_EQ(config.Find("sim"), &config.printers[1]);
  EXPECT_EQ(config.Find("nobody"), nullptr);
}

TEST_F(ServeConfigTest, FaultsAreUsageErrorsThatNameThePlace) {
  // A valid printer body, spliced into the cases so that each holds one fault beside otherwise
  // valid keys.
  const std::string printer = R"("name": "p", "folder": "f", "port": "tcp://h")";
  struct Case {
    std::string config;
    std::string message;
  };
  // Besides key errors, names with a space, a second printer with the same name and two printers
  // sharing a folder are all refused. retry.attempts must lie in 0..100 and max_ms must not be
  // below first_ms.
  const std::vector<Case> cases{
      {"[]", "the top level: expected an object"},
      {R"({"state": "q", "printers": [{)" + printer + "}], \"spool\": 1}", "the top level: unknown key \"spool\""},
      {R"({"printers": [{)" + printer + "}]}", "missing \"state\""},
      {R"({"state": "q", "printers": []})", "printers: expected an array of at least one printer"},
      {R"({"state": "q", "printers": [{)" + printer + R"(, "tries": 3}]})", "printers[0]: unknown key \"tries\""},
      {R"({"state": "q", "printers": [{)" + printer + R"(, "retry": {"tries": 3}}]})",
       "printers[0].retry: unknown key \"tries\""},
      {R"({"state": "q", "printers": [{)" + printer + R"(, "retry": {"attempts": -1}}]})",
       "printers[0].retry.attempts: expected a whole number from 0 to 100"},
      {R"({"state": "q", "printers": [{)" + printer + R"(, "retry": {"first_ms": 50, "max_ms": 10}}]})",
       "printers[0].retry.max_ms: is shorter than first_ms"},
      {R"({"state": "q", "printers": [{)" + printer + R"(, "prompts": "maybe"}]})",
       "printers[0].prompts: expected \"ask\", \"ok\" or \"cancel\""},
      {R"({"state": "q", "printers": [{)" + printer + R"(, "interrupted": "retry"}]})",
       "printers[0].interrupted: expected \"hold\" or \"restart\""},
      {R"({"state": "q", "printers": [{"name": "p", "folder": "f", "port": "lpt1:"}]})",
       "printers[0].port: --port lpt1:: unknown kind of port"},
      {R"({"state": "q", "printers": [{)" + printer + R"(, "sensor": "http://printer"}]})",
       "printers[0].sensor: sensor URI: not an snmp:// URI"},
      {R"({"state": "q", "printers": [{"name": "a b", "folder": "f", "port": "tcp://h"}]})", "printers[0].name"},
      {R"({"state": "q", "printers": [{)" + printer + "}, {" + printer + "}]}", "a second printer named p"},
      {R"({"state": "q", "printers": [{)" + printer + R"(}, {"name": "o", "folder": "f", "port": "tcp://h"}]})",
       "is already the folder of another printer"},
      {"{not json", "not valid JSON"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.config);
    try {
      Load(test.config);
      // Reached only when Load returned, meaning the faulty config was accepted.
      ADD_FAILURE() << "accepted";
    } catch (const ToolError& error) {
      EXPECT_EQ(error.ExitCode(), kvxspool::kExitUsage);
      EXPECT_NE(std::string(error.what()).find(test.message), std::string::npos) << error.what();
      // Every message must also name the file, serve.json.
      EXPECT_NE(std::string(error.what()).find("serve.json"), std::string::npos) << error.what();
    }
  }
}

class JobQueueTest : public ::testing::Test {
 protected:
  // The queue file sits in the test's temp folder and does not exist until a Service queue makes
  // it.
  std::string Path() const { return folder_.Path("queue.sqlite"); }

  // Adds a job and brings it into state.
  std::int64_t JobIn(JobQueue& queue, const std::string& file, const std::string& state) {
    // Every job is for printer p, with a fresh inode from the counter (1, 2, …) and the path
    // /spool/ plus the file name. Add leaves it waiting.
    std::int64_t id = queue.Add("p", file, "/spool/" + file, ++inode_);
    if (state == kvxspool::job_state::kWaiting) return id;
    // Start takes a waiting job to printing. A prompt is set on a printing job with the buttons ok
    // and cancel, and held, interrupted, done and failed are reached through End from printing.
    EXPECT_TRUE(queue.Start(id));
    if (state == kvxspool::job_state::kPrompt) {
      queue.SetPrompt(id, kvxspool::JobPrompt{"Load media", "kvxspool", {"ok", "cancel"}});
    } else if (state != kvxspool::job_state::kPrinting) {
      queue.End(id, state, "", "");
    }
    return id;
  }

  std::string StateOf(const std::string& file) {
    // Read through a separate Operator queue on the same file, as another process would. "missing"
    // means no job has that file name.
    JobQueue reader(Path(), JobQueue::Access::Operator);
    for (const kvxspool::QueuedJob& job : reader.List()) {
      if (job.file == file) return job.state;
    }
    return "missing";
  }

  kvxtest::TempFolder folder_;
  std::int64_t inode_ = 0;
};

// Each operator command against a job in each state: what it becomes, or
// that the command is refused as bad usage.
TEST_F(JobQueueTest, OperatorCommandsByState) {
  using Command = std::function<std::string(JobQueue&, const std::string&)>;
  const Command cancel = [](JobQueue& q, const std::string& file) { return q.Cancel("p", file); };
  const Command release = [](JobQueue& q, const std::string& file) { return q.Release("p", file); };
  const Command answerOk = [](JobQueue& q, const std::string& file) { return q.Answer("p", file, "ok"); };
  // "yes" is not among the prompt's buttons, ok and cancel, so the answer is refused.
  const Command answerYes = [](JobQueue& q, const std::string& file) { return q.Answer("p", file, "yes"); };
  struct Case {
    const char* name;
    const Command* command;
    const char* state;
    const char* outcome;   // empty: refused
    const char* stateAfter;
  };
  // Cancel acts at once on waiting, held and interrupted jobs. On printing and prompt jobs it is
  // only "requested" and the state stays, and it is refused on done and failed. Release acts only
  // on held.
  const std::vector<Case> cases{
      {"cancel waiting", &cancel, "waiting", "cancelled", "cancelled"},
      {"cancel held", &cancel, "held", "cancelled", "cancelled"},
      {"cancel interrupted", &cancel, "interrupted", "cancelled", "cancelled"},
      {"cancel printing", &cancel, "printing", "requested", "printing"},
      {"cancel prompt", &cancel, "prompt", "requested", "prompt"},
      {"cancel done", &cancel, "done", "", "done"},
      {"cancel failed", &cancel, "failed", "", "failed"},
      {"release held", &release, "held", "waiting", "waiting"},
      {"release printing", &release, "printing", "", "printing"},
      {"release done", &release, "done", "", "done"},
      {"answer prompt", &answerOk, "prompt", "requested", "prompt"},
      {"answer a button the prompt lacks", &answerYes, "prompt", "", "prompt"},
      {"answer printing", &answerOk, "printing", "", "printing"},
  };
  // One Service queue creates every job, each under its own file name (job1.kvl, job2.kvl, …), so
  // the cases do not touch one another.
  JobQueue service(Path(), JobQueue::Access::Service);
  int index = 0;
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    std::string file = "job" + std::to_string(++index) + ".kvl";
    JobIn(service, file, test.state);
    // A fresh Operator queue per case, opened after the job exists.
    JobQueue operatorQueue(Path(), JobQueue::Access::Operator);
    try {
      std::string outcome = (*test.command)(operatorQueue, file);
      EXPECT_EQ(outcome, test.outcome);
    } catch (const ToolError& error) {
      // A refusal must be a ToolError with the usage exit code, and only cases whose outcome is
      // empty may throw.
      EXPECT_EQ(std::string(test.outcome), "") << error.what();
      EXPECT_EQ(error.ExitCode(), kvxspool::kExitUsage);
    }
    EXPECT_EQ(StateOf(file), test.stateAfter);
  }
  // The requests wait for the service, in order.
  std::vector<kvxspool::OperatorRequest> requests = service.TakeRequests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].kind, "cancel");
  EXPECT_EQ(requests[2].kind, "answer");
  EXPECT_EQ(requests[2].answer, "ok");
  EXPECT_TRUE(service.TakeRequests().empty());

  JobQueue operatorQueue(Path(), JobQueue::Access::Operator);
  // A file name with no job is refused with a ToolError.
  EXPECT_THROW(operatorQueue.Cancel("p", "missing.kvl"), ToolError);
}

// Jobs cut off by a crash: printing, prompting and interrupted jobs become
// held or waiting by their printer's policy; the others stay as they are.
TEST_F(JobQueueTest, RecoverPutsCutOffJobsIntoAKnownState) {
  {
    // The first Service queue is closed at the end of this block before a new one reopens the
    // file, as after a crash.
    JobQueue service(Path(), JobQueue::Access::Service);
    JobIn(service, "printing.kvl", "printing");
    JobIn(service, "prompt.kvl", "prompt");
    JobIn(service, "interrupted.kvl", "interrupted");
    JobIn(service, "waiting.kvl", "waiting");
    JobIn(service, "done.kvl", "done");
  }
  JobQueue service(Path(), JobQueue::Access::Service);
  // With the callback answering false, printing, prompt and interrupted jobs all become held,
  // while waiting and done stay.
  service.Recover([](const std::string&) { return false; });
  EXPECT_EQ(StateOf("printing.kvl"), "held");
  EXPECT_EQ(StateOf("prompt.kvl"), "held");
  EXPECT_EQ(StateOf("interrupted.kvl"), "held");
  EXPECT_EQ(StateOf("waiting.kvl"), "waiting");
  EXPECT_EQ(StateOf("done.kvl"), "done");

  // again.kvl starts printing once. With the callback answering true, Recover puts it back to
  // waiting, and the next Start counts a second attempt.
  std::int64_t again = JobIn(service, "again.kvl", "printing");
  service.Recover([](const std::string&) { return true; });
  EXPECT_EQ(StateOf("again.kvl"), "waiting");
  ASSERT_TRUE(service.Start(again));
  EXPECT_EQ(service.Get(again)->attempts, 2);
  // Start returns false for a job that is not waiting.
  EXPECT_FALSE(service.Start(again));  // no longer waiting
}

TEST_F(JobQueueTest, AnOperatorFindsNoQueueBeforeTheServiceMadeOne) {
  // An Operator queue opened before any service neither creates the file nor finds jobs, and a
  // command on it is refused.
  JobQueue operatorQueue(Path(), JobQueue::Access::Operator);
  EXPECT_FALSE(operatorQueue.Exists());
  EXPECT_TRUE(operatorQueue.List().empty());
  EXPECT_THROW(operatorQueue.Release("p", "job.kvl"), ToolError);
  EXPECT_FALSE(fs::exists(Path()));
}

}  // namespace
