// The S30600 and S40600 on the port: their parts written whole and in order,
// failures that do not stop the other parts; the S30600's media file from
// the installation; the public getters.
#include <kvxspooldata/devices/epson/StrObEpsonS30600.h>
#include <kvxspooldata/devices/epson/StrObEpsonS40600.h>
#include <kvxspooldata/services/CommandText.h>
#include <kvxspooldata/services/InstalledFiles.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/EpsonRun.h"
#include "support/FakeAbort.h"
#include "support/FakePort.h"
#include "support/HostFakes.h"
#include "support/RecordBytes.h"
#include "support/ToolProcess.h"

namespace {

using kvx::test::FakeAbort;
using kvx::test::FakePort;
using kvx::test::Hex;
using kvx::test::ParseEpsonRun;
using kvx::test::Remote;

// Converts a CStringA to std::string through str(), so Hex can compare bytes, zero bytes included.
std::string Bytes(const CStringA& text) { return text.str(); }

// An installation root of its own, with files below it.
class InstallationFolder {
 public:
  // Points the installation root at a "root" subfolder of a fresh temporary folder, so relative
  // media file names resolve below it.
  InstallationFolder() { kvx::SetInstallationRoot(CStringW(folder_.Path("root").c_str())); }
  // Resets the installation root when the object goes away, so later tests do not resolve names
  // against a deleted folder.
  ~InstallationFolder() { kvx::SetInstallationRoot(L""); }
  // Copying is disabled: two copies would each reset the shared root on destruction.
  InstallationFolder(const InstallationFolder&) = delete;
  InstallationFolder& operator=(const InstallationFolder&) = delete;

  void Write(const std::string& relative, const std::string& bytes) {
    const std::filesystem::path path = folder_.Path("root/" + relative);
    // Creates parent folders first, so nested names such as "folder/inner.pmr" can be written.
    std::filesystem::create_directories(path.parent_path());
    kvxtest::WriteFile(path.string(), bytes);
  }
  // Gives a path beside "root", not below it, for files that must stay out of reach of relative
  // names.
  std::string Outside(const std::string& name) const { return folder_.Path(name); }

 private:
  kvxtest::TempFolder folder_;
};

// The four parts of an S30600 as bytes.
std::vector<std::string> S30600Parts(const CStrObEpsonS30600& o) {
  // Only the media file command skips preProcess, because DoPortCommunication sends it as it is;
  // the order is init, ink and path, media file, page info.
  return {Bytes(preProcess(o.GetInitSettings())), Bytes(preProcess(o.GetInkAndPath())), Bytes(o.GetPMRCommand()),
          Bytes(preProcess(o.GetPageInfo()))};
}

TEST(EpsonPort, S30600WritesItsFourPartsInOrder) {
  InstallationFolder installation;
  // The length 12 is passed because the literal holds a zero byte that would otherwise end the
  // string.
  installation.Write("media/film.pmr", std::string("PMR\\033\0data", 12));
  CStrObEpsonS30600 s30600;
  s30600.m_strJobName = L"job";
  // A backslash path relative to the installation root must still find the file written with a
  // forward slash.
  s30600.m_strPMRFile = L"media\\film.pmr";
  const std::vector<std::string> parts = S30600Parts(s30600);
  // Without a found media file the third part would be empty, and the order check below would
  // prove less.
  ASSERT_FALSE(parts[2].empty());

  FakePort port;
  // A null abort object means the job is never aborted; 1 is success.
  EXPECT_EQ(s30600.DoPortCommunication(&port, nullptr), 1);
  ASSERT_EQ(port.CountCalls("Write"), 4);
  // Each Write call carries exactly one whole part, compared part by part.
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(Hex(port.calls[i].bytes), Hex(parts[i])) << i;
  // The port bytes equal GetStartString, which ties the port path to the same run the other tests
  // parse.
  EXPECT_EQ(Hex(port.written), Hex(s30600.GetStartString().str()));
  EXPECT_EQ(Hex(port.written), Hex(parts[0] + parts[1] + parts[2] + parts[3]));
}

TEST(EpsonPort, S40600WritesItsThreePartsInOrder) {
  CStrObEpsonS40600 s40600;
  // Setting white ink adds the IK command, which the S40600 sends in its second part after PP.
  s40600.SetWhiteAndSilver(true, false);
  FakePort port;
  EXPECT_EQ(s40600.DoPortCommunication(&port, nullptr), 1);
  ASSERT_EQ(port.CountCalls("Write"), 3);
  EXPECT_EQ(Hex(port.calls[0].bytes), Hex(Bytes(preProcess(s40600.GetInitSettings()))));
  EXPECT_EQ(Hex(port.calls[1].bytes), Hex(Remote("PP", {0, 3, 0}) + Remote("IK", {0, 0x61})));
  EXPECT_EQ(Hex(port.calls[2].bytes), Hex(Bytes(preProcess(s40600.GetPageInfo()))));
  EXPECT_EQ(Hex(port.written), Hex(s40600.GetStartString().str()));
}

TEST(EpsonPort, EachPartIsSentWholeAndEveryPartIsTried) {
  struct Case {
    const char* what;
    // Scripted answers for the fake's first Write calls; an empty queue leaves the port answering
    // normally.
    std::deque<FakePort::WriteAnswer> answers;
    // A limit of 1000 bytes per call forces long parts to take more than one Write.
    std::uint32_t maxBytesPerWrite;
    int result;
    // -1 skips the count check, since the number of short writes depends on the part sizes.
    int writes;          // calls of Write
    bool allDelivered;   // the port got the whole run
  };
  // In each failing case the result is 0, yet all three parts are still offered, one Write each.
  const Case cases[] = {
      {"short writes are continued", {}, 1000, 1, -1, true},
      {"a failed first part does not stop the others", {{0, 0}}, UINT32_MAX, 0, 3, false},
      {"a write that takes nothing fails its part", {{1, 0}}, UINT32_MAX, 0, 3, false},
      {"a port that claims more than it was given fails the part", {{1, UINT32_MAX}}, UINT32_MAX, 0, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Captures the log so failing cases can check that the byte counts of the failed write were
    // reported.
    kvx::test::ScopedLogCapture log;
    CStrObEpsonS40600 s40600;
    FakePort port;
    port.writeAnswers = c.answers;
    port.maxBytesPerWrite = c.maxBytesPerWrite;
    EXPECT_EQ(s40600.DoPortCommunication(&port, nullptr), c.result);
    const std::string run = s40600.GetStartString().str();
    if (c.writes >= 0) {
      EXPECT_EQ(port.CountCalls("Write"), c.writes);
    }
    if (c.allDelivered) {
      EXPECT_EQ(Hex(port.written), Hex(run));
      // More than three calls shows that the parts were split and every short write was continued.
      EXPECT_GT(port.CountCalls("Write"), 3);
    } else {
      EXPECT_TRUE(log.Contains(L"dwToBeWritten="));
      // The page info, the last part, is always offered.
      EXPECT_EQ(Hex(port.calls.back().bytes), Hex(Bytes(preProcess(s40600.GetPageInfo()))));
    }
  }
}

// With no port, both printers report success without sending anything.
TEST(EpsonPort, NullPortSucceedsAndAnAbortedJobWritesNothing) {
  CStrObEpsonS30600 s30600;
  CStrObEpsonS40600 s40600;
  EXPECT_EQ(s30600.DoPortCommunication(nullptr, nullptr), 1);
  EXPECT_EQ(s40600.DoPortCommunication(nullptr, nullptr), 1);

  FakePort port;
  // With FakeAbort(1) no part is written and the result is 0.
  FakeAbort aborted(1);
  EXPECT_EQ(s40600.DoPortCommunication(&port, &aborted), 0);
  EXPECT_EQ(port.CountCalls("Write"), 0);

  // Aborted after the first part: the rest is not sent.
  FakePort later;
  // With FakeAbort(2) the first part is written, then the job stops with 0.
  FakeAbort abortSecond(2);
  EXPECT_EQ(s30600.DoPortCommunication(&later, &abortSecond), 0);
  EXPECT_EQ(later.CountCalls("Write"), 1);
}

TEST(EpsonPort, S30600SendsTheMediaFileBytesAsTheyAre) {
  InstallationFolder installation;
  // sizeof minus one drops only the final terminator and keeps the embedded zero byte, backslashes
  // and format text, which must arrive unchanged.
  const char raw[] = "\\x41\\033\0\x1b%s\n";
  const std::string contents(raw, sizeof raw - 1);
  installation.Write("film.pmr", contents);
  CStrObEpsonS30600 s30600;
  s30600.m_strPMRFile = L"film.pmr";
  // The command is EX with six fixed bytes followed by the file bytes exactly as read.
  EXPECT_EQ(Hex(s30600.GetPMRCommand().str()), Hex(Remote("EX", std::string("\0\0\0\0\x37\0", 6) + contents)));
  // In the run it sits between IK/PP and the page setup.
  const kvx::test::EpsonRun run = ParseEpsonRun(s30600.GetStartString().str());
  ASSERT_EQ(run.error, "");
  // Order lists remote commands only, so the page setup after EX is not part of it.
  EXPECT_EQ(run.Order().back(), "EX");
}

TEST(EpsonPort, S30600SendsNoMediaFileItCannotUse) {
  InstallationFolder installation;
  // One byte over kMaxPMRFileSize, so the file is refused for its size.
  installation.Write("big.pmr", std::string(CStrObEpsonS30600::kMaxPMRFileSize + 1, 'x'));
  installation.Write("folder/inner.pmr", "x");
  // Written beside the root, so "../outside.pmr" points at a real file that must still be refused.
  kvxtest::WriteFile(installation.Outside("outside.pmr"), "secret");
  struct Case {
    const wchar_t* name;
    // An empty text in logged skips the log check.
    const wchar_t* logged;  // empty: nothing logged
  };
  const Case cases[] = {
      {L"", L""},
      {L"missing.pmr", L"missing.pmr"},
      {L"big.pmr", L"more than the 65529"},
      {L"folder", L"not a readable file"},
      {L"../outside.pmr", L"refused"},
      {L"/etc/passwd", L"refused"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(kvx::WideToUtf8(c.name));
    kvx::test::ScopedLogCapture log;
    CStrObEpsonS30600 s30600;
    s30600.m_strPMRFile = c.name;
    // Every case yields an empty media command, and the run still parses with PP as its last
    // remote command.
    EXPECT_TRUE(s30600.GetPMRCommand().IsEmpty());
    const kvx::test::EpsonRun run = ParseEpsonRun(s30600.GetStartString().str());
    EXPECT_EQ(run.error, "");
    EXPECT_EQ(run.Order().back(), "PP");
    if (*c.logged) {
      EXPECT_TRUE(log.Contains(c.logged));
      // Each refusal that logs a reason also logs a line containing "***".
      EXPECT_TRUE(log.Contains(L"***"));
    }
  }
}

TEST(EpsonPort, S30600SendsAMediaFileOfTheLargestSize) {
  InstallationFolder installation;
  installation.Write("largest.pmr", std::string(CStrObEpsonS30600::kMaxPMRFileSize, 'm'));
  CStrObEpsonS30600 s30600;
  s30600.m_strPMRFile = L"largest.pmr";
  const std::string command = s30600.GetPMRCommand().str();
  // Two letters, the two bytes 0xFF 0xFF and 65535 parameter bytes: six fixed bytes plus a file of
  // kMaxPMRFileSize bytes.
  ASSERT_EQ(command.size(), 4u + 65535u);
  EXPECT_EQ(Hex(command.substr(0, 10)), Hex(std::string("EX\xFF\xFF\0\0\0\0\x37\0", 10)));
}

TEST(EpsonPort, S30600LogsItsInkAndPathAndMediaFile) {
  kvx::test::ScopedLogCapture log;
  CStrObEpsonS30600 s30600;
  s30600.m_strPMRFile = L"";
  // Building the start string calls GetInkAndPath and GetPMRCommand, and both log even when the
  // media file name is empty.
  s30600.GetStartString();
  EXPECT_TRUE(log.Contains(L"CStrObEpsonS30600::GetInkAndPath: InkAndPath=IK"));
  EXPECT_TRUE(log.Contains(L"CStrObEpsonS30600::GetPMRCommand: m_strPMRFile="));
}

}  // namespace
