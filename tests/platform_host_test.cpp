// Host services: replacing the clock, the prompt and the identity, the
// built-in terminal prompt, and time-ordered UUIDs.
#include <gtest/gtest.h>
#include <kvxspooldata/platform/Host.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Identity.h"
#include "platform/TerminalPrompt.h"
#include "support/HostFakes.h"

namespace {

using kvx::test::CountingClock;

// Installs a CountingClock and checks that SetClock returns the clock it replaced. With now at
// 1000, the sleeps of 250 and 0 must both be recorded and must move the fake's time to 1250.
TEST(ClockTest, FakeClockReceivesSleepsAndTheOldOneIsRestored) {
  kvx::IClock* original = &kvx::Clock();
  auto fake = std::make_shared<CountingClock>();
  fake->now = 1000;
  std::shared_ptr<kvx::IClock> previous = kvx::SetClock(fake);
  EXPECT_EQ(previous.get(), original);
  kvx::Sleep(250);
  kvx::Sleep(0);
  EXPECT_EQ(fake->sleeps, (std::vector<DWORD>{250, 0}));
  EXPECT_EQ(kvx::Clock().NowMilliseconds(), 1250u);

  // Restoring the clock that SetClock returned hands back the fake and brings back the original
  // object itself, so the addresses compare equal.
  EXPECT_EQ(kvx::SetClock(previous), fake);
  EXPECT_EQ(&kvx::Clock(), original);
  kvx::SetClock(fake);
  kvx::SetClock(nullptr);  // null brings back the built-in clock
  EXPECT_EQ(&kvx::Clock(), original);
  // Once uninstalled, the fake gets no more sleeps: only the two made while it was active are
  // recorded.
  EXPECT_EQ(fake->sleeps.size(), 2u);

  // The built-in clock must not run backwards between two reads made one after the other.
  const std::uint64_t first = kvx::Clock().NowMilliseconds();
  EXPECT_GE(kvx::Clock().NowMilliseconds(), first);
}

// Records each message as "text|caption" along with its type flags, and answers IDCANCEL every
// time without showing anything.
class ScriptedPrompt : public kvx::IPrompt {
 public:
  int MessageBox(const CStringW& text, const CStringW& caption, UINT type) override {
    shown.push_back(text + L"|" + caption);
    types.push_back(type);
    return kvx::IDCANCEL;
  }
  std::vector<CStringW> shown;
  std::vector<UINT> types;
};

TEST(PromptTest, MessageBoxGoesToTheInstalledPrompt) {
  auto scripted = std::make_shared<ScriptedPrompt>();
  auto previous = kvx::SetPrompt(scripted);
  // SetPrompt is restored before the ASSERT below, so a failing assertion cannot leave the
  // scripted prompt installed for later tests.
  EXPECT_EQ(kvx::MessageBoxW(L"Continue?", L"App", kvx::MB_OKCANCEL | kvx::MB_ICONQUESTION), kvx::IDCANCEL);
  kvx::SetPrompt(previous);
  ASSERT_EQ(scripted->shown.size(), 1u);
  EXPECT_EQ(scripted->shown[0], L"Continue?|App");
  EXPECT_EQ(scripted->types[0], static_cast<UINT>(kvx::MB_OKCANCEL | kvx::MB_ICONQUESTION));
}

// Runs the terminal prompt on scripted input and captures what it prints.
struct PromptRun {
  // The value that MessageBox returned.
  int answer;
  // Every byte the prompt wrote to its output stream.
  std::string output;
};

// Empty input is read from /dev/null, so the prompt meets end of input at once. The output goes to
// an open_memstream buffer. The lambda stands in for the check whether anyone is at the terminal.
PromptRun RunTerminalPrompt(bool interactive, const char* input, UINT type) {
  std::FILE* in = *input ? ::fmemopen(const_cast<char*>(input), std::strlen(input), "r") : std::fopen("/dev/null", "r");
  char* buffer = nullptr;
  size_t size = 0;
  std::FILE* out = ::open_memstream(&buffer, &size);
  kvx::detail::TerminalPrompt prompt(in, out, [interactive] { return interactive; });
  PromptRun run;
  // The text contains U+00E4, so the caller can check that it comes out as the UTF-8 bytes C3 A4.
  run.answer = prompt.MessageBox(L"Media \x00E4 mismatch", L"Output", type);
  // open_memstream updates buffer and size only on flush or close, so the stream is closed before
  // they are read. The buffer belongs to the caller, hence the free.
  std::fclose(out);
  run.output.assign(buffer, size);
  std::free(buffer);
  std::fclose(in);
  return run;
}

// With nobody at the terminal, the prompt prints nothing and picks the stopping answer: OK for
// MB_OK, Cancel for OK/Cancel and Retry/Cancel, No for Yes/No. Interactively it trims blanks and
// CR and ignores case. It asks again after an answer that is not offered, and stops at end of
// input.
TEST(PromptTest, TerminalPromptAsksOrGivesTheStoppingAnswer) {
  struct Case {
    const char* name;
    bool interactive;
    const char* input;
    UINT type;
    int answer;
    int questions;  // how often the choice was offered
  };
  const Case cases[] = {
      {"nobody: OK", false, "", kvx::MB_OK, kvx::IDOK, 0},
      {"nobody: OK/Cancel stops", false, "ok\n", kvx::MB_OKCANCEL, kvx::IDCANCEL, 0},
      {"nobody: Yes/No stops", false, "yes\n", kvx::MB_YESNO, kvx::IDNO, 0},
      {"ok", true, "ok\n", kvx::MB_OKCANCEL | kvx::MB_ICONWARNING, kvx::IDOK, 1},
      {"Cancel", true, " Cancel\r\n", kvx::MB_OKCANCEL, kvx::IDCANCEL, 1},
      {"unknown answer asks again", true, "maybe\nc\n", kvx::MB_OKCANCEL, kvx::IDCANCEL, 2},
      {"end of input stops", true, "", kvx::MB_OKCANCEL, kvx::IDCANCEL, 1},
      {"y", true, "y\n", kvx::MB_YESNO, kvx::IDYES, 1},
      {"NO", true, "NO\n", kvx::MB_YESNO, kvx::IDNO, 1},
      {"yes/no end of input", true, "", kvx::MB_YESNO, kvx::IDNO, 1},
      {"OK only", true, "\n", kvx::MB_OK, kvx::IDOK, 0},
      {"nobody: Retry/Cancel stops", false, "retry\n", kvx::MB_RETRYCANCEL, kvx::IDCANCEL, 0},
      {"retry", true, "Retry\n", kvx::MB_RETRYCANCEL | kvx::MB_ICONEXCLAMATION, kvx::IDRETRY, 1},
      {"ok is no answer to Retry/Cancel", true, "ok\nc\n", kvx::MB_RETRYCANCEL, kvx::IDCANCEL, 2},
  };
  for (const Case& c : cases) {
    const PromptRun run = RunTerminalPrompt(c.interactive, c.input, c.type);
    EXPECT_EQ(run.answer, c.answer) << c.name;
    if (!c.interactive) {
      EXPECT_TRUE(run.output.empty()) << c.name;
      continue;
    }
    // The caption and the message must both be shown, the message encoded as UTF-8.
    EXPECT_NE(run.output.find("Output"), std::string::npos) << c.name;
    EXPECT_NE(run.output.find("Media \xC3\xA4 mismatch"), std::string::npos) << c.name;
    int questions = 0;
    // Neither the caption nor the text contains "/", so each slash comes from a printed choice
    // list. "maybe\nc\n" yields 2: one offer, the rejected "maybe", a second offer, then "c" for
    // Cancel. An OK-only box prints no slash.
    for (size_t at = run.output.find("/"); at != std::string::npos; at = run.output.find("/", at + 1)) ++questions;
    EXPECT_EQ(questions, c.questions) << c.name << ": " << run.output;
  }
}

TEST(IdentityTest, OsVersionIsMajorMinorBuild) {
  struct Case {
    const char* release;
    const wchar_t* version;
  };
  const Case cases[] = {
      {"6.1.0-18-amd64", L"6.1.0"},
      {"5.15.90.1-microsoft-standard-WSL2", L"5.15.90"},
      {"4.19", L"4.19.0"},
      {"6", L"6.0.0"},
      {"weird", L"0.0.0"},
      {"", L"0.0.0"},
  };
  for (const Case& c : cases) EXPECT_EQ(kvx::detail::OsVersionFromRelease(c.release), c.version) << c.release;

  // Feeding the built-in identity's version back through the parser must leave it unchanged, so it
  // is already in major.minor.build form.
  const CStringW version = kvx::Identity().OsVersion();
  EXPECT_EQ(version, kvx::detail::OsVersionFromRelease(kvx::WideToUtf8(version.view()).c_str()));
  EXPECT_EQ(kvx::Identity().ApplicationName(), L"kvx_tests");
}

// Returns fixed values, so the test can tell whether the replacement or the built-in identity
// answered.
class FixedIdentity : public kvx::IIdentity {
 public:
  CStringW UserName() override { return L"operator"; }
  CStringW ComputerName() override { return L"RIP-1"; }
  CStringW OsVersion() override { return L"10.0.19045"; }
  CStringW ApplicationName() override { return L"Output"; }
};

TEST(IdentityTest, ReplacementIsUsedUntilRestored) {
  auto previous = kvx::SetIdentity(std::make_shared<FixedIdentity>());
  EXPECT_EQ(kvx::Identity().UserName(), L"operator");
  EXPECT_EQ(kvx::Identity().ComputerName(), L"RIP-1");
  kvx::SetIdentity(previous);
  // After restoring, Identity() must be the very object that SetIdentity returned.
  EXPECT_EQ(&kvx::Identity(), previous.get());
}

TEST(UuidTest, SequentialUuidsSortInCreationOrder) {
  // Taken before the first UUID is made, so it is a lower bound for the timestamp embedded in the
  // last one.
  const auto before = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  kvx::Uuid previous = kvx::UuidSource().NextSequential();
  CStringW previousText = kvx::UuidToString(previous);
  // Many within one millisecond: the counter must keep the order.
  for (int i = 0; i < 20000; ++i) {
    const kvx::Uuid next = kvx::UuidSource().NextSequential();
    // The byte order and the text order must agree, so that sorting either one gives creation
    // order.
    ASSERT_LT(previous, next) << i;
    const CStringW nextText = kvx::UuidToString(next);
    ASSERT_LT(previousText, nextText) << i;
    // The version is the high nibble of byte 6 and must be 7. The variant is the top two bits of
    // byte 8 and must be binary 10.
    ASSERT_EQ(next[6] >> 4, 7) << "version";
    ASSERT_EQ(next[8] & 0xC0, 0x80) << "variant";
    previous = next;
    previousText = nextText;
  }
  std::int64_t stamp = 0;
  // The first six bytes, read big-endian, hold milliseconds since the Unix epoch. They must fall
  // within a minute after "before".
  for (int i = 0; i < 6; ++i) stamp = (stamp << 8) | previous[i];
  EXPECT_GE(stamp, before);
  EXPECT_LT(stamp, before + 60 * 1000);
}

TEST(ClockTest, TheBuiltInWallClockIsTheSystemsAndAFakeOneIsFixed) {
  const auto system = std::chrono::duration_cast<std::chrono::seconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  // Read after "system", so the reading must be at least that value. The 60-second slack allows
  // for a slow machine.
  const std::int64_t reading = kvx::Clock().UnixTimeSeconds();
  EXPECT_GE(reading, system);
  EXPECT_LT(reading, system + 60);
  // ScopedHostFakes installs a fake clock whose unixSeconds is reported exactly as set.
  kvx::test::ScopedHostFakes host;
  host.clock().unixSeconds = 1700000000;
  EXPECT_EQ(kvx::Clock().UnixTimeSeconds(), 1700000000);
}

TEST(UuidTest, TheBuiltInSourceNeverFails) {
  kvx::Uuid first{};
  kvx::Uuid second{};
  // TryNextSequential reports success and writes the UUID into its argument. Two successive calls
  // must come out in order.
  ASSERT_TRUE(kvx::UuidSource().TryNextSequential(first));
  ASSERT_TRUE(kvx::UuidSource().TryNextSequential(second));
  EXPECT_LT(first, second);
}

TEST(UuidTest, TextIsLowercaseHexInFiveGroups) {
  // Each byte becomes two lowercase hex digits, grouped 4-2-2-2-6 bytes, which is 8-4-4-4-12
  // characters.
  const kvx::Uuid uuid = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                          0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
  EXPECT_EQ(kvx::UuidToString(uuid), L"00112233-4455-6677-8899-aabbccddeeff");
}

}  // namespace
