// The command decoder on bytes of its own making: commands cut short, counts
// no layout knows, bytes it does not understand, languages recognised one
// after another, print data after the commands, and what the parameters
// are called. Any input decodes to entries that cover it in order.
#include "support/DecodeExercise.h"

#include <CommandLanguage.h>
#include <Decoder.h>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using kvx::decode::Command;
using kvx::decode::Decode;
using kvx::decode::DecodeRequest;
using kvx::decode::FindLanguage;

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// A literal's bytes, zeros and all.
template <std::size_t N>
std::string Literal(const char (&text)[N]) {
  // N counts the terminating zero, so N - 1 keeps every embedded zero but drops the terminator;
  // building from the pointer alone would stop at the first zero. Literal("QA\x03\x00") is 4 bytes
  // long.
  return std::string(text, N - 1);
}

// A null language leaves request.language null, so the decoder recognises each command's language
// by itself instead of reading one named language.
std::vector<Command> DecodeIn(const char* language, const std::string& bytes) {
  DecodeRequest request;
  request.language = language ? FindLanguage(language) : nullptr;
  if (language) {
    // A name FindLanguage does not know fails the test here, and decoding still goes on with a
    // null language.
    EXPECT_TRUE(request.language) << language;
  }
  return Decode(Bytes(bytes), request);
}

// Names keep every entry in order, including the empty names of runs that were not understood, so
// the lists compared below also show where such runs fall.
std::vector<std::string> Names(const std::vector<Command>& commands) {
  std::vector<std::string> names;
  for (const Command& command : commands) names.push_back(command.command);
  return names;
}

// A missing parameter returns a static text value instead of a null pointer, so an EXPECT_EQ on it
// fails and prints that text. The reference stays valid because the fallback is static.
const kvx::decode::Value& ValueOf(const Command& command, const std::string& param) {
  static const kvx::decode::Value none = std::string("(no such parameter)");
  const kvx::decode::Param* found = kvx::decode::FindParam(command, param);
  return found ? found->value : none;
}

// Each input stops partway through a command. The last entry's note gives the bytes still missing,
// for example QP with count 0x0b = 11 and 2 parameter bytes present needs 9 more, and MD with 1 of
// its 4 bytes needs 3. The entry's offset plus size still reaches the end of the input.
TEST(DecodeEngine, ACommandCutShortIsNotedAndCoversTheRest) {
  struct Case {
    const char* language;
    std::string bytes;
    std::vector<std::string> commands;
    const char* note;  // of the last entry
  };
  const Case cases[] = {
      {"mimaki-q", Literal("QP\x0b\x01\x02"), {"QP"}, "truncated: 9 more bytes needed"},
      {"mimaki-q", "QK", {"QK"}, "truncated: 1 more bytes needed"},
      {"mimaki-m", Literal("\x1b@MD\x02"), {"ESC @", "MD"}, "truncated: 3 more bytes needed"},
      {"ms-jpk", Literal("XS\x08\x01\x00"), {"XS"}, "truncated: 6 more bytes needed"},
      {"mutoh", "\x07Mutoh_PM*PC1,2", {"Mutoh_PM", "*PC"}, "truncated: 1 more bytes needed"},
      {"pjl", "@PJL SET FEEDSPEED = 2", {"@PJL SET FEEDSPEED"}, "truncated: 1 more bytes needed"},
  };
  for (const Case& c : cases) {
    // The trace labels any failure inside the loop with the case's language and bytes.
    SCOPED_TRACE(c.language + std::string(": ") + c.bytes);
    const std::vector<Command> commands = DecodeIn(c.language, c.bytes);
    EXPECT_EQ(Names(commands), c.commands);
    // This must be an ASSERT because back() on an empty vector would be undefined.
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.back().note, c.note);
    // The cut command covers through the final byte, so no bytes are left outside the entries.
    EXPECT_EQ(commands.back().offset + commands.back().size, c.bytes.size());
  }
}

// QP's full layout has 11 parameter bytes. A count of 2 matches no layout, so the entry is marked
// unknown and each byte becomes a numbered parameter: p1 is 7 and p2 is 8.
TEST(DecodeEngine, ACountNoLayoutKnowsIsShownByteByByte) {
  const std::vector<Command> commands = DecodeIn("mimaki-q", Literal("QP\x02\x07\x08"));
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].command, "QP");
  EXPECT_FALSE(commands[0].known);
  EXPECT_EQ(commands[0].title, "count 2 (a layout not known)");
  EXPECT_EQ(ValueOf(commands[0], "p1"), kvx::decode::Value(std::int64_t{7}));
  EXPECT_EQ(ValueOf(commands[0], "p2"), kvx::decode::Value(std::int64_t{8}));
}

TEST(DecodeEngine, BytesNotUnderstoodAreRunsOfBytesWithANote) {
  // The input holds two bytes before QA, then QA with count 3 and bytes 00 05 00, which reads as
  // feed correction 5 (a later case reads 01 0C 00 as -12). Then come 100 bytes of 0x80 that no
  // command starts with.
  const std::string bytes = Literal("\x00\x01QA\x03\x00\x05\x00") + std::string(100, '\x80');
  const std::vector<Command> commands = DecodeIn("mimaki-q", bytes);
  ASSERT_EQ(commands.size(), 3u);
  EXPECT_EQ(commands[0].command, "");
  EXPECT_EQ(commands[0].bytes, Bytes(Literal("\x00\x01")));
  EXPECT_EQ(commands[0].note, "not understood");
  EXPECT_EQ(commands[1].command, "QA");
  EXPECT_EQ(ValueOf(commands[1], "feed correction"), kvx::decode::Value(std::int64_t{5}));
  // The run's size counts all 100 bytes, but its bytes hold only kShownRunBytes of them, and the
  // note states both numbers.
  EXPECT_EQ(commands[2].size, 100u);
  EXPECT_EQ(commands[2].bytes.size(), kvx::decode::kShownRunBytes);
  EXPECT_EQ(commands[2].note, "100 bytes not understood; the first 64 shown");
}

TEST(DecodeEngine, RecognitionFollowsOneLanguageAfterAnother) {
  // Commands from five languages follow each other with no language named. MD's 16-bit values are
  // lowest byte first (A0 05 = 1440). XS reads job id 1 from 01 00 00 00 and length 1000 from E8
  // 03 00 00. The final escape sequence decodes as UEL in pjl.
  const std::string bytes = Literal("\x1b@MD\xd0\x02\xa0\x05") + "@PJL SET FEEDSPEED = 20\r\n" +
                            "\x07Mutoh_PM*DN2;" + Literal("QA\x03\x01\x0c\x00") +
                            Literal("XS\x08\x01\x00\x00\x00\xe8\x03\x00\x00") + "\x1b%-12345X";
  // A null language makes the decoder recognise each command on its own, which is what lets the
  // language change from one entry to the next.
  const std::vector<Command> commands = DecodeIn(nullptr, bytes);
  std::vector<std::string> languages;
  // Each entry records the language it was read in, so this list shows where recognition switched.
  for (const Command& command : commands) languages.push_back(command.language);
  EXPECT_EQ(Names(commands), (std::vector<std::string>{"ESC @", "MD", "@PJL SET FEEDSPEED", "Mutoh_PM", "*DN", "QA",
                                                       "XS", "UEL"}));
  EXPECT_EQ(languages,
            (std::vector<std::string>{"mimaki-m", "mimaki-m", "pjl", "mutoh", "mutoh", "mimaki-q", "ms-jpk", "pjl"}));
  EXPECT_EQ(ValueOf(commands[1], "resolution 2"), kvx::decode::Value(std::int64_t{1440}));
  EXPECT_EQ(ValueOf(commands[2], "feed speed"), kvx::decode::Value(std::int64_t{20}));
  EXPECT_EQ(ValueOf(commands[4], "direction"), kvx::decode::Value(std::int64_t{2}));
  EXPECT_EQ(ValueOf(commands[5], "feed correction"), kvx::decode::Value(std::int64_t{-12}));
  EXPECT_EQ(ValueOf(commands[6], "length"), kvx::decode::Value(std::int64_t{1000}));
}

// With rasterFollows, everything after the last command is one raster entry sized from totalSize
// rather than from the bytes given. QA takes 6 bytes, so the entry runs from offset 6 for 5000 - 6
// = 4994 bytes and keeps no bytes.
TEST(DecodeEngine, PrintDataAfterTheCommandsIsSummarisedNeverShown) {
  DecodeRequest request;
  request.rasterFollows = true;
  request.totalSize = 5000;
  const std::vector<Command> commands =
      Decode(Bytes(Literal("QA\x03\x00\x01\x00\x00\x80\x00\x80")), request);
  ASSERT_EQ(Names(commands), (std::vector<std::string>{"QA", "raster"}));
  EXPECT_EQ(commands[1].offset, 6u);
  EXPECT_EQ(commands[1].size, 4994u);
  EXPECT_TRUE(commands[1].bytes.empty());
  EXPECT_EQ(commands[1].Text(), "raster data: 4994 bytes (not shown)");
}

// totalSize says 100 bytes exist but only 10 are given. QP starts at offset 6 with count 11 and
// one byte present, so it needs 10 more, and its note says the head ends inside it. A nameless
// entry then covers offsets 10 to 100.
TEST(DecodeEngine, TheHeadOfLongerDataEndsWithWhatWasNotDecoded) {
  DecodeRequest request;
  request.language = FindLanguage("mimaki-q");
  request.totalSize = 100;
  const std::vector<Command> commands = Decode(Bytes(Literal("QA\x03\x00\x01\x00QP\x0b\x01")), request);
  ASSERT_EQ(Names(commands), (std::vector<std::string>{"QA", "QP", ""}));
  EXPECT_EQ(commands[1].note, "the decoded head ends inside it: 10 more bytes needed");
  EXPECT_EQ(commands[2].offset, 10u);
  EXPECT_EQ(commands[2].size, 90u);
  EXPECT_EQ(commands[2].note, "90 more bytes not decoded");
}

// Text() renders the title followed by each parameter with its name, unit and meaning. For
// example, XI's words 01 02 read lowest byte first as 513.
TEST(DecodeEngine, ParametersAreNamedWithUnitsAndMeanings) {
  struct Case {
    const char* language;
    std::string bytes;
    std::string text;  // of the last command
  };
  // Some cases depend on context: after *ID280, *IP reads as interlace, while without *ID it reads
  // as passes and dot size. *FW's name keeps its comma up to the semicolon. A PJL setting with no
  // known meaning shows as "set NAME" with its text value.
  const Case cases[] = {
      {"mimaki-q", Literal("QP\x0b\x10\xd0\x02\xd0\x02\x08\x00\xff\xff\xff\x02"),
       "print mode: dot size 0x10 = small, resolution 1 720 dpi, resolution 2 720 dpi, passes 8, pass flag 0, "
       "direction 0xFF = printer's own setting, ink layers 0xFF = printer's own setting, weave pattern 0x02 = WF2"},
      {"mimaki-q", Literal("QK\x07\x00\x2d\x00\x00\x1e\xff\xff"),
       "heaters: pre-heater 0x00 = off, print heater 45 °C, after-heater 0x00 = off, stand-by time 30 min, "
       "off time 0xFF = printer's own setting"},
      {"mimaki-m", Literal("MP\x88\x01\xff\xff\x0c\x00\xff\xff\xff"),
       "print mode: passes 8, variable dot 0x01 = on, direction 0x01 = unidirectional, ink layers 0xFF = printer's "
       "own setting, autocut 0xFF = printer's own setting, dry time per scan 12 × 0.1 s, dry time before cutting "
       "0xFFFF = printer's own setting (no ESC @ before it)"},
      {"pjl", "@PJL SET PRINTINGVACUUMPOWER=D40\n", "suction: user power 40 %"},
      {"pjl", "@PJL SET CLEANINGWHILEPRINTING=1800,1\n", "periodical cleaning: interval 1800 s, mode 1 = soft"},
      {"pjl", "@PJL SET MODE = (720x720 8p B V)\n", "set MODE: value \"(720x720 8p B V)\""},
      {"mutoh", "\x07Mutoh_PM*IP1,3;", "passes and dot size: passes 1, dot size 3 = large"},
      {"mutoh", "\x07Mutoh_PM*ID280;*IP,5;", "interlace: interlace 5"},
      {"mutoh", "\x07Mutoh_PM*ID250;*PC3,7;", "print count and drying: print count 3, dry time 7 × 0.2 s"},
      {"mutoh", "\x07Mutoh_PM*FW1,name, with comma;", "FW: selector 1, name \"name, with comma\""},
      {"ms-jpk", Literal("XP\x04\x03\x02\x00\x01"),
       "print parameters: mode 3, direction 0x02 = SmartBidi, flag 1"},
      {"ms-jpk", Literal("XI\x04\x01\x02\x03\x00\xaa\xbb\xcc"),
       "extra data: word 1 513, word 2 3, extra block 3 bytes (not shown)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::vector<Command> commands = DecodeIn(c.language, c.bytes);
    ASSERT_FALSE(commands.empty());
    // Only the last command is compared, so the commands before it in a case serve as context,
    // such as *ID or a missing ESC @.
    EXPECT_EQ(commands.back().Text(), c.text);
  }
}

// Every language, taken whole and recognised, with and without print data
// and heads: inputs cut at every length and random bytes.
TEST(DecodeEngine, AnyInputDecodesToEntriesThatCoverIt) {
  // There is one sample per language, each with several commands, so every prefix below cuts each
  // command at every length.
  const std::string samples[] = {
      Literal("QK\x07\x00\x2d\x00\x00\x1e\xff\xffQP\x0b\x10\xd0\x02\xd0\x02\x08\x00\xff\xff\xff\x02"),
      Literal("\x1b@MD\xd0\x02\xd0\x02MP\x88\x01\xff\xff\x0c\x00\xff\xff\xffMA\xff\xff\x01\x05"),
      "@PJL SET CALIBRATION = 1.50\n@PJL SET PASSMASK=3,20\n\x1b%-12345X",
      "\x07Mutoh_PM*ID251;*TM1;*IP,5;*SF 1.25;*FW0,\xc3\xa4\xff;*FF;",
      Literal("XA\x10") + std::string(16, '\xff') + Literal("XG\x04\x03\x02\x03\x04XJ\x02\xc3XI\x04"),
  };
  // The language loop below runs up to and including this count, one value more than there are
  // languages.
  const std::size_t languages = kvx::decode::AllLanguages().size();
  std::vector<std::string> inputs;
  for (const std::string& sample : samples) {
    // Every prefix is used, from the empty string to the whole sample.
    for (std::size_t length = 0; length <= sample.size(); ++length) inputs.push_back(sample.substr(0, length));
  }
  // The fixed seed makes the 200 random inputs the same on every run, so a failure can be
  // repeated.
  std::mt19937 random(20);
  for (int i = 0; i < 200; ++i) {
    std::string bytes(random() % 300, '\0');
    // On average one byte in four comes from this set of command letters and separators, so random
    // input still reaches the decoders' command paths, not only their paths for bytes not
    // understood.
    for (char& byte : bytes) byte = static_cast<char>(random() % 4 == 0 ? "QXM*@\x1b\n;"[random() % 8] : random());
    inputs.push_back(bytes);
  }
  for (const std::string& bytes : inputs) {
    for (std::size_t language = 0; language <= languages; ++language) {
      // The flags run from 0 to 3, and only flags 3 passes 7 as the third argument to DecodeInput.
      for (std::uint8_t flags = 0; flags < 4; ++flags) {
        const std::string input =
            kvx::hardening::DecodeInput(static_cast<std::uint8_t>(language), flags, flags == 3 ? 7 : 0, bytes);
        // ExerciseDecode returns an empty string when the decoded entries pass its checks, and
        // otherwise returns a description of the problem.
        const std::string problem =
            kvx::hardening::ExerciseDecode(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
        ASSERT_EQ(problem, "") << "language " << language << ", flags " << int(flags) << ", " << bytes.size()
                               << " bytes";
      }
    }
  }
}

}  // namespace

namespace {

// An Epson SureColor prologue as its grammar lays it out: the wake-up run,
// EJL, remote mode with the identification rows and settings, then the page
// setup. Taken in its own language and recognised, it reads the same.
std::string EpsonPrologue() {
  // A remote command is its two-letter name, then the parameter length as two bytes lowest first,
  // then the parameters. SN with 3 parameter bytes becomes "SN" 03 00 followed by those bytes.
  auto remote = [](const std::string& name, const std::string& params) {
    return name + static_cast<char>(params.size() & 0xFF) + static_cast<char>(params.size() >> 8) + params;
  };
  // An ESC ( command carries a one-byte length with a zero high byte, so params must stay under
  // 256 bytes here.
  auto esc = [](char letter, const std::string& params) {
    return std::string("\x1b(") + letter + static_cast<char>(params.size()) + '\0' + params;
  };
  // These 16384 filler bytes decode as a single "filler" entry that keeps only 16 of its bytes.
  std::string bytes(16384, '\x11');
  bytes += Literal("\x00\x00\x00\x1b\x01@EJL 1284.4\n@EJL     \n\x1b@");
  bytes += esc('R', Literal("\x00REMOTE1"));
  bytes += remote("JX", Literal("\x00\x00\x01\x01\x01\x08\x04Test\x0c\x02me"));
  // 0x65 is read as feed adjustment 101.
  bytes += remote("SN", Literal("\x00\x04\x65"));
  bytes += remote("PH", Literal("\x00\x80"));
  // 2C 01 read lowest byte first gives a drying time of 0x012C = 300 s.
  bytes += remote("DR", Literal("\x00\x01\x2c\x01"));
  bytes += remote("IK", Literal("\x00\x71"));
  bytes += remote("SV", "");
  // This sequence follows SV and decodes as "ESC 00 00 00" before the second ESC @.
  bytes += Literal("\x1b\x00\x00\x00\x1b@");
  // The last two bytes, 40 0B, give unit base 0x0B40 = 2880.
  bytes += esc('U', Literal("\x02\x02\x02\x40\x0b"));
  bytes += Literal("\x1bU\x01");
  bytes += esc('E', Literal("\x00\x03"));
  // Two signed 32-bit values, lowest byte first: F6 FF FF FF is top -10 and 10 27 00 00 is bottom
  // 10000.
  bytes += esc('c', Literal("\xf6\xff\xff\xff\x10\x27\x00\x00"));
  return bytes;
}

TEST(DecodeEngine, AnEpsonPrologueReadsAsItsCommands) {
  const std::string bytes = EpsonPrologue();
  // The same bytes are read once with epson named and once recognised, and both runs must give the
  // same entries, each in epson.
  for (const char* language : {"epson", static_cast<const char*>(nullptr)}) {
    SCOPED_TRACE(language ? language : "recognised");
    const std::vector<Command> commands = DecodeIn(language, bytes);
    EXPECT_EQ(Names(commands),
              (std::vector<std::string>{"filler", "00 00 00 ESC 01", "@EJL", "@EJL", "ESC @", "ESC ( R", "JX", "SN",
                                        "PH", "DR", "IK", "SV", "ESC 00 00 00", "ESC @", "ESC ( U", "ESC U", "ESC ( E",
                                        "ESC ( c"}));
    // The ASSERT guards the indexed checks below against a shorter list.
    ASSERT_EQ(commands.size(), 18u);
    for (const Command& command : commands) {
      EXPECT_EQ(command.note, "") << command.command;
      EXPECT_EQ(command.language, "epson") << command.command;
    }
    EXPECT_EQ(commands[0].size, 16384u);
    EXPECT_EQ(commands[0].bytes.size(), 16u);
    EXPECT_EQ(commands[2].Text(), "EJL command: value \"1284.4\"");
    EXPECT_EQ(commands[5].Text(), "remote mode: mode \"REMOTE1\"");
    EXPECT_EQ(commands[6].Text(), "identification: format \"\\x01\", job name \"Test\", user name \"me\"");
    EXPECT_EQ(commands[7].Text(), "paper feed: feed adjustment 101");
    EXPECT_EQ(commands[8].Text(), "paper thickness: thickness 0x80 = printer's own setting");
    EXPECT_EQ(commands[9].Text(), "drying time: drying time per page 300 s");
    EXPECT_EQ(commands[10].Text(), "ink set: ink set 0x71 = photo and matte black");
    EXPECT_EQ(ValueOf(commands[14], "unit base"), kvx::decode::Value(std::int64_t{2880}));
    EXPECT_EQ(commands[15].Text(), "print direction: direction 0x01 = unidirectional");
    EXPECT_EQ(ValueOf(commands[16], "ink layers"), kvx::decode::Value(std::int64_t{4}));
    EXPECT_EQ(ValueOf(commands[17], "top"), kvx::decode::Value(std::int64_t{-10}));
    EXPECT_EQ(ValueOf(commands[17], "bottom"), kvx::decode::Value(std::int64_t{10000}));
  }
}

// Remote commands are read only between REMOTE1 and the exit from it.
TEST(DecodeEngine, EpsonRemoteCommandsNeedRemoteMode) {
  // Without ESC ( R REMOTE1 before it, the SN bytes form one nameless entry instead of a remote
  // command.
  const std::vector<Command> commands = DecodeIn("epson", Literal("SN\x03\x00\x00\x04\x65"));
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_TRUE(commands[0].command.empty());
}

TEST(DecodeEngine, CommandTextIsReadStatementByStatement) {
  // Statements end at a semicolon or a newline. The empty line produces no entry, and the final D2
  // needs no terminator.
  const std::vector<Command> commands =
      DecodeIn("text", "!ST1,250;\nVS30;\n!PE1,100,50,40;\nPU12.5,-3;HT35,,OFF\n\nD2");
  EXPECT_EQ(Names(commands), (std::vector<std::string>{"!ST", "VS", "!PE", "PU", "HT", "D"}));
  ASSERT_EQ(commands.size(), 6u);
  EXPECT_EQ(commands[0].Text(), "command: p1 1, p2 250");
  // "!PE1,100,50,40;" is 15 bytes, and its entry also takes the newline, giving 16.
  EXPECT_EQ(commands[2].size, 16u);
  // A number with a fraction reads as a double and a whole number as an integer, so PU gives 12.5
  // and -3.
  EXPECT_EQ(ValueOf(commands[3], "p1"), kvx::decode::Value(12.5));
  EXPECT_EQ(ValueOf(commands[3], "p2"), kvx::decode::Value(std::int64_t{-3}));
  // The empty second field in HT35,,OFF gives no p2, and OFF stays text as p3.
  EXPECT_EQ(commands[4].Text(), "command: p1 35, p3 \"OFF\"");
  EXPECT_EQ(ValueOf(commands[5], "p1"), kvx::decode::Value(std::int64_t{2}));
  for (const Command& command : commands) EXPECT_EQ(command.note, "") << command.command;
}

}  // namespace
