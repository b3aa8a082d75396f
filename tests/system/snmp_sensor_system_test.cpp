// The SNMP status sensor against a real agent: each test starts its own
// snmpd on a free loopback UDP port, with a private config and folders,
// serving a Printer-MIB view from the test's pass_persist program
// (printer_mib_agent.py), whose answers the test changes while it runs.
#include "support/ToolProcess.h"
#include "support/TranscriptJson.h"

#include <SnmpSession.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <thread>

namespace {

using Json = nlohmann::json;
using kvxtest::ReadFile;
using kvxtest::RunTool;
using kvxtest::TempFolder;
using kvxtest::ToolProcess;
using kvxtest::ToolResult;
using kvxtest::WriteFile;

// Both passwords go into the createUser line of snmpd.conf and into the auth file of the SNMP v3
// test, which then checks that neither shows up in any output, transcript or log.
constexpr char kAuthPassword[] = "authpass-7f3e9c";
constexpr char kPrivPassword[] = "privpass-51ad02";
// The read-only community, allowed only from 127.0.0.1. Uri() uses it by default, the sensor's
// readiness probe in Start() uses it, and the first test checks that status never prints it.
constexpr char kCommunity[] = "kvxcommunity";
// Each time the sensor asks for this OID, the agent script writes a line to agent.log. Counting
// those lines tells the test how often the sensor has polled.
constexpr char kErrorStatusOid[] = ".1.3.6.1.2.1.25.3.5.1.2.1";

// A loopback UDP port that nothing listens on at the moment.
int FreeUdpPort() {
  // Binding to port 0 makes the kernel choose a free loopback port, and getsockname reads the
  // choice back. The socket is closed before returning, so the caller can bind the same port. The
  // unreachable-printer test also uses this to get a port with no listener.
  int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  // getsockname gives the port in network byte order. ntohs turns it into the host-order number
  // that goes into URIs and snmpd's listen address.
  return ntohs(address.sin_port);
}

// Counts lines that contain part as a substring. A line with several matches counts once, and
// empty text gives 0.
std::size_t CountLines(const std::string& text, const std::string& part) {
  std::istringstream lines(text);
  std::size_t count = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.find(part) != std::string::npos) ++count;
  }
  return count;
}

// A private snmpd serving the state the test gives.
class PrinterAgent {
 public:
  // SetState runs before Start so that state.json exists before snmpd launches the pass_persist
  // program. That program gets the state file and its log file as its two arguments.
  explicit PrinterAgent(const Json& state) : port_(FreeUdpPort()) {
    SetState(state);
    std::string agent = std::string(KVX_SOURCE_DIR) + "/tests/system/printer_mib_agent.py";
    std::string program =
        "/usr/bin/python3 " + agent + " " + folder_.Path("state.json") + " " + folder_.Path("agent.log");
    WriteFile(folder_.Path("snmpd.conf"),
              "rocommunity " + std::string(kCommunity) + " 127.0.0.1\n"
              "createUser kvxuser SHA \"" + kAuthPassword + "\" AES \"" + kPrivPassword + "\"\n"
              "rouser kvxuser priv\n"
              "pass_persist .1.3.6.1.2.1.25.3.5 " + program + "\n"
              "pass_persist .1.3.6.1.2.1.43 " + program + "\n");
    // Start points SNMP_PERSISTENT_DIR here, so whatever snmpd persists stays inside this test's
    // folder.
    std::filesystem::create_directory(folder_.Path("persist"));
    Start();
  }

  // pid_ stays -1 if fork failed, so there is nothing to stop. Otherwise SIGTERM is sent and exit
  // is polled 50 times at 100 ms, about 5 s. After that SIGKILL and a blocking waitpid reap the
  // child. This body runs before folder_ is destroyed, so snmpd is gone before its folder is
  // removed.
  ~PrinterAgent() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    for (int i = 0; i < 50; ++i) {
      if (::waitpid(pid_, nullptr, WNOHANG) == pid_) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }

  // A copy would hold the same pid_ and folder, so both destructors would stop and reap the same
  // daemon.
  PrinterAgent(const PrinterAgent&) = delete;
  PrinterAgent& operator=(const PrinterAgent&) = delete;

  // Replaced at once: the agent reads the file anew for every request.
  void SetState(const Json& state) {
    // Writing to state.next and renaming it over state.json replaces the file in one step. The
    // agent, which rereads the file on every request, sees either the old state or the new one,
    // never a partly written file.
    WriteFile(folder_.Path("state.next"), state.dump());
    std::filesystem::rename(folder_.Path("state.next"), folder_.Path("state.json"));
  }

  std::string Uri(const std::string& community = kCommunity) const {
    return "snmp://" + (community.empty() ? "" : community + "@") + "127.0.0.1:" + std::to_string(port_);
  }
  // The logs are read fresh on each call. The tests use them in failure messages and in the search
  // for leaked passwords.
  std::string AgentLog() const { return ReadFile(folder_.Path("agent.log")); }
  std::string DaemonLog() const { return ReadFile(folder_.Path("snmpd.log")); }
  std::string Path(const std::string& name) const { return folder_.Path(name); }

 private:
  void Start() {
    // -f keeps snmpd in the foreground, so pid_ is snmpd itself and kill/waitpid reach it. -C
    // skips the default config files, so only snmpd.conf applies.
    std::vector<std::string> args = {"/usr/sbin/snmpd", "-f", "-C", "-c", folder_.Path("snmpd.conf"),
                                     "-p", folder_.Path("snmpd.pid"), "-Lf", folder_.Path("snmpd.log"),
                                     // No SMUX or host-resources listeners and tables of its own.
                                     "-I", "-smux,hr_print,hr_device",
                                     "udp:127.0.0.1:" + std::to_string(port_)};
    // Emptying agent.log before the start means counts in a test see only this agent's requests.
    WriteFile(folder_.Path("agent.log"), "");
    pid_ = ::fork();
    // ASSERT_GE only returns from Start. pid_ is then negative, and the destructor skips it.
    ASSERT_GE(pid_, 0);
    if (pid_ == 0) {
      // The daemon ends with the test, also when the test crashes.
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      ::setenv("SNMP_PERSISTENT_DIR", folder_.Path("persist").c_str(), 1);
      ::setenv("MIBS", "", 1);
      // argv points into the strings held by args, which live until execv replaces the process.
      std::vector<char*> argv;
      for (std::string& arg : args) argv.push_back(arg.data());
      argv.push_back(nullptr);
      // stdout and stderr share snmpd.out. stderr opens in append mode so it does not cut off
      // stdout. The file is shown when snmpd dies or never answers.
      std::freopen(folder_.Path("snmpd.out").c_str(), "w", stdout);
      std::freopen(folder_.Path("snmpd.out").c_str(), "a", stderr);
      ::execv(argv[0], argv.data());
      // This is reached only if execv fails. _Exit leaves the forked child without running the
      // parent's atexit handlers or test teardown.
      std::_Exit(127);
    }
    // Up when it answers on its own system group.
    kvxsnmp::SensorTarget target;
    target.host = "127.0.0.1";
    target.port = static_cast<std::uint16_t>(port_);
    target.community = kCommunity;
    kvxsnmp::SnmpSession session(target, kvxsnmp::SessionTiming{200, 0});
    // Up to 100 GetNext tries on the system group, counting as up once any answer arrives. After
    // each failed try, a non-blocking waitpid checks whether snmpd has already exited, so a
    // startup failure is reported at once with snmpd.out.
    for (int i = 0; i < 100; ++i) {
      std::vector<kvxsnmp::SnmpBinding> answer;
      std::string error;
      if (session.GetNext({{1, 3, 6, 1, 2, 1, 1}}, &answer, &error)) return;
      ASSERT_NE(::waitpid(pid_, nullptr, WNOHANG), pid_) << "snmpd ended: " << ReadFile(folder_.Path("snmpd.out"));
    }
    // All 100 tries failed. The message carries both snmpd.out and snmpd.log.
    FAIL() << "snmpd does not answer: " << ReadFile(folder_.Path("snmpd.out")) << DaemonLog();
  }

  TempFolder folder_;
  int port_;
  pid_t pid_ = -1;
};

// The agent script's state. errors is the error state as hex octets. Negative levels and maxima
// feed the special cases: in the expected output, Black ink's -2 gives percent null ("unknown")
// and Yellow's -3 gives "some remaining". Cyan 450/1000 shows as 45 and Waste 7/100 as 7.
Json PrinterState(const char* errors) {
  return Json{{"status", 3},
              {"errors", errors},
              {"inputs",
               {{{"index", 1}, {"unit", 4}, {"max", 50000000}, {"level", 12000000}, {"status", 0},
                 {"media_name", "Glossy Photo"}},
                {{"index", 2}, {"unit", 8}, {"max", 500}, {"level", -3}, {"status", 0}, {"media_type", "plain"}}}},
              {"supplies",
               {{{"index", 1}, {"class", 3}, {"description", "Cyan ink"}, {"unit", 15}, {"max", 1000}, {"level", 450}},
                {{"index", 2}, {"class", 3}, {"description", "Black ink"}, {"unit", 15}, {"max", 1000}, {"level", -2}},
                {{"index", 3}, {"class", 3}, {"description", "Yellow ink"}, {"unit", 15}, {"max", -2}, {"level", -3}},
                {{"index", 4}, {"class", 4}, {"description", "Waste ink"}, {"unit", 19}, {"max", 100}, {"level", 7}}}},
              {"alerts", {{{"index", 1}, {"severity", 3}, {"description", "Cover open"}}}}};
}

// A job whose first object waits until the printer is ready, then data.
std::string WaitJob(const TempFolder& folder) {
  // Section kind 2 carries the CStrObWait object, and kind 1 carries the raw bytes cafe. The
  // create command turns this description into job.kvl.
  WriteFile(folder.Path("job.json"), R"({"sections": [
      {"kind": 2, "objects": [{"class": "CStrObWait", "fields": {"m_nMode": 2}}]},
      {"kind": 1, "data": {"hex": "cafe"}}]})");
  std::string job = folder.Path("job.kvl");
  ToolResult created = RunTool({"create", job, "--from", folder.Path("job.json")});
  EXPECT_EQ(created.exitCode, 0) << created.err;
  // The virtual printer's own sensor says ready: the printer's must win.
  WriteFile(folder.Path("sim.json"), R"({"sensor": {"class": "IStatusSensor", "IsPrinterReady": 1}})");
  return job;
}

// The result of every IsPrinterReady call, in transcript order.
std::vector<int> ReadyResults(const Json& transcript) {
  std::vector<int> results;
  for (const Json& entry : kvxtest::TranscriptEntries(transcript, "IsPrinterReady")) results.push_back(entry["result"]);
  return results;
}

TEST(SnmpSensorSystem, StatusShowsTheScriptedStateMediaSuppliesAndAlerts) {
  PrinterAgent agent(PrinterState("48 00"));  // noPaper, doorOpen
  ToolResult result = RunTool({"status", agent.Uri(), "--json"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  // The URI is expected with its community masked as ***. The port is the part of agent.Uri()
  // after the last colon.
  Json expected = {
      {"uri", "snmp://***@127.0.0.1:" + agent.Uri().substr(agent.Uri().rfind(':') + 1)},
      {"ready", false},
      {"printer_status", "idle"},
      {"errors", {"noPaper", "doorOpen"}},
      {"inputs",
       {{{"index", 1}, {"media", "Glossy Photo"}, {"level", 12000000}, {"max", 50000000}, {"unit", "micrometers"}},
        {{"index", 2}, {"media", "plain"}, {"level", -3}, {"max", 500}, {"unit", "sheets"}}}},
      {"supplies",
       {{{"description", "Cyan ink"}, {"level", 450}, {"max", 1000}, {"percent", 45}},
        {{"description", "Black ink"}, {"level", -2}, {"max", 1000}, {"percent", nullptr}},
        {{"description", "Yellow ink"}, {"level", -3}, {"max", -2}, {"percent", nullptr}},
        {{"description", "Waste ink"}, {"level", 7}, {"max", 100}, {"percent", 7}}}},
      {"alerts", {"Cover open"}}};
  EXPECT_EQ(Json::parse(result.out), expected);
  EXPECT_EQ(result.out.find(kCommunity), std::string::npos);

  // The answers follow the printer.
  Json ready = PrinterState("00 00");
  ready["status"] = 4;
  ready["alerts"] = Json::array();
  agent.SetState(ready);
  result = RunTool({"status", agent.Uri()});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.out.find(": ready\nprinter status: printing\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("supply 1: Cyan ink, 45%\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("supply 3: Yellow ink, some remaining\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("supply 2: Black ink, unknown\n"), std::string::npos) << result.out;
}

TEST(SnmpSensorSystem, AWaitUntilReadyJobGoesOnWithinOnePollAfterThePrinterIsReady) {
  PrinterAgent agent(PrinterState("08 00"));  // doorOpen
  TempFolder folder;
  std::string job = WaitJob(folder);
  ToolProcess print({"print", job, "--port", "sim:" + folder.Path("sim.json"), "--transcript",
                     folder.Path("transcript.json"), "--sensor", agent.Uri()});
  // Let it poll a not-ready printer a few times, then close the door.
  for (int i = 0; i < 200 && CountLines(agent.AgentLog(), kErrorStatusOid) < 4; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_GE(CountLines(agent.AgentLog(), kErrorStatusOid), 4u) << agent.AgentLog();
  agent.SetState(PrinterState("00 00"));
  // Wait allows 60 here; once the state changes the job should finish within one poll.
  ToolResult result = print.Wait(60);
  ASSERT_EQ(result.exitCode, 0) << result.err;

  Json transcript = Json::parse(ReadFile(folder.Path("transcript.json")));
  std::vector<int> ready = ReadyResults(transcript);
  // At least the four polls seen above plus the final ready answer.
  ASSERT_GE(ready.size(), 5u);
  EXPECT_EQ(ready.back(), 1);
  std::size_t notReady = static_cast<std::size_t>(std::count(ready.begin(), ready.end(), 0));
  // Only the last answer is 1; every earlier one is 0.
  EXPECT_EQ(notReady, ready.size() - 1);
  // Every "not ready" the job saw came from the printer: no answer outlived
  // the printer's change.
  EXPECT_LE(notReady, CountLines(agent.AgentLog(), " 08 00")) << agent.AgentLog();
  // One 500 ms poll between two questions, and the data right after "ready".
  std::vector<std::string> calls = kvxtest::TranscriptCalls(transcript);
  // Searches backwards for the last IsPrinterReady. base() on that reverse iterator points at the
  // entry right after it.
  auto lastReady = std::find_if(transcript.rbegin(), transcript.rend(), [](const Json& entry) {
    return entry["call"] == "IsPrinterReady";
  });
  auto after = lastReady.base();
  std::vector<std::string> rest;
  for (auto it = after; it != transcript.end(); ++it) rest.push_back((*it)["call"]);
  EXPECT_EQ(std::count(rest.begin(), rest.end(), "Sleep"), 0) << transcript.dump();
  std::vector<Json> writes = kvxtest::TranscriptEntries(transcript, "Write");
  ASSERT_FALSE(writes.empty());
  EXPECT_EQ(writes.back()["hex"], "cafe");
  // One 500 ms Sleep per not-ready answer, and none after the ready one.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Sleep"), static_cast<long>(notReady));
  for (const Json& sleep : kvxtest::TranscriptEntries(transcript, "Sleep")) EXPECT_EQ(sleep["ms"], 500);
}

TEST(SnmpSensorSystem, AnUnreachablePrinterIsNotReadyLoggedOnceAndAbortEndsTheJob) {
  TempFolder folder;
  std::string job = WaitJob(folder);
  // Nothing listens on this port, so every question times out.
  std::string uri = "snmp://127.0.0.1:" + std::to_string(FreeUdpPort());
  auto started = std::chrono::steady_clock::now();
  ToolProcess print({"print", job, "--port", "sim:" + folder.Path("sim.json"), "--transcript",
                     folder.Path("transcript.json"), "--sensor", uri});
  // Each question takes its time-out and two retries (3 s): wait for the
  // second one, then abort as an operator would.
  std::this_thread::sleep_for(std::chrono::milliseconds(7500));
  // SIGINT stands in for the operator's abort. The print must then exit with 1 and report the
  // interruption.
  print.Signal(SIGINT);
  ToolResult result = print.Wait(30);
  auto took = std::chrono::steady_clock::now() - started;
  EXPECT_EQ(result.exitCode, 1) << result.err;
  EXPECT_NE(result.err.find("print aborted: interrupted"), std::string::npos) << result.err;
  // The sensor's failure is logged once even though it keeps polling.
  EXPECT_EQ(CountLines(result.err, "counts as not ready"), 1u) << result.err;
  EXPECT_NE(result.err.find("no answer within 1000 ms (2 retries)"), std::string::npos) << result.err;
  // 15 s bounds the 7.5 s wait plus the abort, so the abort must not wait for further polls.
  EXPECT_LT(took, std::chrono::seconds(15));
  Json transcript = Json::parse(ReadFile(folder.Path("transcript.json")));
  std::vector<int> ready = ReadyResults(transcript);
  // At least two answers, none of them ready, and no data written, because the wait was never
  // satisfied.
  EXPECT_GE(ready.size(), 2u);
  EXPECT_EQ(std::count(ready.begin(), ready.end(), 1), 0);
  EXPECT_TRUE(kvxtest::TranscriptEntries(transcript, "Write").empty());

  // status says so too, and fails.
  ToolResult status = RunTool({"status", uri, "--json"});
  // status still prints JSON on failure, with ready false and no printer status.
  EXPECT_EQ(status.exitCode, 1);
  Json shown = Json::parse(status.out);
  EXPECT_EQ(shown["ready"], false);
  EXPECT_TRUE(shown["printer_status"].is_null());
}

TEST(SnmpSensorSystem, RepliesOfTheWrongTypeOrAbsurdSizeAreRefusedWithoutACrash) {
  PrinterAgent agent(PrinterState("00 00"));
  struct Case {
    const char* name;
    Json change;  // merged into the printer's state
    int exitCode;
    const char* logged;
  };
  // Each case gives the readiness query's expected exit code and the line the sensor must log.
  // Exit 1 means hrPrinterStatus or the error state was refused. Exit 0 means only table values
  // were refused or capped.
  const Case cases[] = {
      {"status as text", {{"status", {{"type", "string"}, {"value", "idle"}}}}, 1,
       "hrPrinterStatus.1: refused an octet string where an integer belongs"},
      {"status out of range", {{"status", 77}}, 1, "hrPrinterStatus.1: refused the value 77"},
      {"error state as integer", {{"errors", {{"type", "integer"}, {"value", 5}}}}, 1,
       "hrPrinterDetectedErrorState.1: refused an integer where an octet string belongs"},
      {"huge input table", {{"input_rows", 1000}}, 0, "prtInputTable: more than 64 rows; the rest is ignored"},
      {"negative counts",
       {{"supplies", {{{"index", 1}, {"class", 3}, {"description", "Cyan ink"}, {"max", -7}, {"level", -100}}}}}, 0,
       "prtMarkerSuppliesLevel.1.1: refused the value -100"},
      {"long text",
       {{"alerts", {{{"index", 1}, {"severity", 3}, {"description", std::string(1000, 'A')}}}}}, 0,
       "prtAlertDescription.1.1: a text of 1000 bytes, cut to 255"},
      {"object id as a level",
       {{"inputs", {{{"index", 1}, {"unit", 4}, {"level", {{"type", "objectid"}, {"value", ".1.3.6"}}}}}}}, 0,
       "prtInputCurrentLevel.1.1: refused ASN.1 type 6 where an integer belongs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the ready state. Json::update replaces whole top-level keys, so
    // "supplies" in a case replaces the full supply list with a single row.
    Json state = PrinterState("00 00");
    state.update(c.change);
    agent.SetState(state);
    ToolResult result = RunTool({"status", agent.Uri(), "--json"});
    ASSERT_EQ(result.exitCode, c.exitCode) << result.err;
    EXPECT_NE(result.err.find(c.logged), std::string::npos) << result.err;
    Json shown = Json::parse(result.out);
    // The printer counts as ready exactly when the status query succeeded.
    EXPECT_EQ(shown["ready"], c.exitCode == 0);
    if (std::string(c.name) == "huge input table") {
      EXPECT_EQ(shown["inputs"].size(), 64u);
    }
    if (std::string(c.name) == "negative counts") {
      // A level of -100 is refused and shown as -2. The max of -7 is also expected as -2, and with
      // no usable numbers the percent stays null.
      EXPECT_EQ(shown["supplies"][0]["level"], -2);
      EXPECT_EQ(shown["supplies"][0]["max"], -2);
      EXPECT_TRUE(shown["supplies"][0]["percent"].is_null());
    }
    if (std::string(c.name) == "long text") {
      EXPECT_EQ(shown["alerts"][0], std::string(255, 'A'));
    }
  }
}

TEST(SnmpSensorSystem, SnmpV3WithAUserFromAnAuthFileAndTheSecretShownNowhere) {
  PrinterAgent agent(PrinterState("00 00"));
  TempFolder folder;
  WriteFile(folder.Path("auth"), std::string("user=kvxuser\nauth_protocol=SHA\nauth_password=") + kAuthPassword +
                                     "\npriv_protocol=AES\npriv_password=" + kPrivPassword + "\n");
  // No community in the URI, so the only way to get answers is the v3 user from the auth file.
  std::string uri = agent.Uri("");
  ToolResult status = RunTool({"status", uri, "--sensor-auth", folder.Path("auth"), "--json"});
  ASSERT_EQ(status.exitCode, 0) << status.err;
  EXPECT_EQ(Json::parse(status.out)["ready"], true);
  EXPECT_EQ(Json::parse(status.out)["supplies"][0]["description"], "Cyan ink");

  // Without the user the agent does not answer this community-less request.
  ToolResult refused = RunTool({"status", uri, "--json"});
  EXPECT_EQ(refused.exitCode, 1);

  // A wrong password is refused by the agent and not repeated.
  WriteFile(folder.Path("wrong"), "user=kvxuser\nauth_password=wrongpass-0000\npriv_password=wrongpass-1111\n");
  ToolResult wrong = RunTool({"status", uri, "--sensor-auth", folder.Path("wrong")});
  EXPECT_EQ(wrong.exitCode, 1);
  EXPECT_NE(wrong.err.find("Authentication failure"), std::string::npos) << wrong.err;

  std::string job = WaitJob(folder);
  ToolResult print = RunTool({"print", job, "--port", "sim:" + folder.Path("sim.json"), "--transcript",
                              folder.Path("transcript.json"), "--sensor", uri, "--sensor-auth", folder.Path("auth")});
  ASSERT_EQ(print.exitCode, 0) << print.err;
  // The printer is ready at the first question, so exactly one readiness result of 1 is expected.
  EXPECT_EQ(ReadyResults(Json::parse(ReadFile(folder.Path("transcript.json")))), std::vector<int>{1});

  // Every captured output, the transcript and both daemon logs are searched for each password and
  // the wrong-password prefix.
  for (const std::string& text : {status.out, status.err, refused.out, refused.err, wrong.out, wrong.err, print.out,
                                  print.err, ReadFile(folder.Path("transcript.json")), agent.DaemonLog(),
                                  agent.AgentLog()}) {
    for (const char* secret : {kAuthPassword, kPrivPassword, "wrongpass"}) {
      EXPECT_EQ(text.find(secret), std::string::npos) << secret << " in " << text;
    }
  }
}

}  // namespace
