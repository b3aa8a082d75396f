// kvxspool create, then info, sections, objects and raw on the job it wrote:
// the real binary, end to end.
#ifdef KVX_TOOL_PATH

#include "support/ToolProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>

namespace {

using kvxtest::RunTool;
using kvxtest::TempFolder;
using kvxtest::ToolResult;
using nlohmann::json;

// A 2x2 24-bit BMP file whose header leaves biSizeImage 0, as BMP files
// may for uncompressed pixels.
std::string TinyBmp() {
  // Builds the file in memory, so the test needs no BMP file on disk.
  std::string bmp;
  // Appends value as its lowest `bytes` bytes, least significant first, as BMP headers store
  // integers; put(2, 2) appends 0x02 0x00.
  auto put = [&bmp](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) bmp.push_back(static_cast<char>(value >> (8 * i)));
  };
  bmp += "BM";
  // The file size field: a 14-byte file header, a 40-byte info header and 16 pixel bytes, which is
  // 70.
  put(14 + 40 + 16, 4);
  put(0, 4);
  // Pixel data starts at byte 54, right after both headers.
  put(14 + 40, 4);
  put(40, 4);  // biSize
  put(2, 4);   // biWidth
  put(2, 4);   // biHeight
  put(1, 2);   // biPlanes
  put(24, 2);  // biBitCount
  // These six 4-byte zeros finish the 40-byte info header: 4 + 4 + 4 + 2 + 2 + 24 = 40.
  for (int i = 0; i < 6; ++i) put(0, 4);  // compression, size image, resolution, colours
  // Each row holds 2 pixels of 3 bytes, padded with two zeros to 8 bytes, a multiple of 4. The
  // explicit length 8 keeps the embedded NULs, which a plain char* constructor would stop at.
  for (int row = 0; row < 2; ++row) bmp += std::string("\x01\x02\x03\x04\x05\x06\0\0", 8);
  return bmp;
}

// Gathers the top-level key names into a sorted set, so a comparison checks the exact set of keys
// and ignores their order.
std::set<std::string> Keys(const json& object) {
  std::set<std::string> keys;
  for (const auto& item : object.items()) keys.insert(item.key());
  return keys;
}

// Every test gets its own TempFolder and a freshly created job.kvl, so no test sees another's
// output.
class ToolInspectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Four bytes including a NUL, so the length is given explicitly; the third section reads them,
    // and raw shows them as 10200030.
    kvxtest::WriteFile(folder_.Path("band.bin"), std::string("\x10\x20\x00\x30", 4));
    kvxtest::WriteFile(folder_.Path("tiny.bmp"), TinyBmp());
    kvxtest::WriteFile(folder_.Path("job.json"), R"({
      "job_name": "Inspect me",
      "comment": "written by the end-to-end test",
      "properties": {"text": "key=value"},
      "previews": [{"solid": {"width": 8, "height": 4, "color": "ff8000"}}, {"bmp": "tiny.bmp"}],
      "sections": [
        {"kind": 2, "data": {"hex": "1B40AB"}},
        {"kind": 2, "objects": [
          {"class": "CStrObWait", "fields": {"m_strMessage": "Load media", "m_nMode": 0}},
          {"class": "CStrObNotInThisLibrary", "record_hex": "01000000"},
          {"class": "CStrObByteStream", "record_hex": "c0ffee"}
        ]},
        {"kind": 1, "set_counter": 1, "data": {"file": "band.bin"}}
      ],
      "complete": true
    })");
    // If create fails, the ASSERT ends the test before any inspection runs on a missing job.
    ToolResult created = RunTool({"create", Job(), "--from", folder_.Path("job.json")});
    ASSERT_EQ(created.exitCode, 0) << created.err;
  }

  std::string Job() const { return folder_.Path("job.kvl"); }

  // Uses EXPECT rather than ASSERT so the output is still parsed. A non-JSON output makes
  // json::parse throw, and gtest counts that as a failure.
  json RunJson(const std::vector<std::string>& args) {
    ToolResult result = RunTool(args);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return json::parse(result.out);
  }

  TempFolder folder_;
};

TEST_F(ToolInspectTest, InfoShowsWhatTheDescriptionGave) {
  json info = RunJson({"info", Job(), "--json"});
  EXPECT_EQ(info["version"], 6);
  EXPECT_EQ(info["complete"], true);
  EXPECT_EQ(info["spool_file"], true);
  EXPECT_EQ(info["job_name"], "Inspect me");
  EXPECT_EQ(info["comment"], "written by the end-to-end test");
  // 9 is the length of the property text key=value.
  EXPECT_EQ(info["property_block_size"], 9);
  ASSERT_EQ(info["previews"].size(), 2u);
  EXPECT_EQ(info["previews"][0]["width"], 8);
  EXPECT_EQ(info["previews"][0]["height"], 4);
  EXPECT_EQ(info["previews"][0]["bit_count"], 24);
  // 40-byte header and 4 rows of 24 bytes (8 pixels of 3 bytes).
  EXPECT_EQ(info["previews"][0]["size"], 40 + 4 * 24);
  // Rows of 6 bytes padded to 8: the pixels count although the file's
  // header said 0.
  EXPECT_EQ(info["previews"][1]["width"], 2);
  // 40 + 2 * 8 = 56: the padded rows of TinyBmp are counted even though its biSizeImage is 0.
  EXPECT_EQ(info["previews"][1]["size"], 40 + 2 * 8);
  EXPECT_EQ(info["offsets"]["job_name"], 144);
  std::uint64_t total = 0;
  // Sums data_size over every section the sections command lists; info must report the same total.
  for (const json& section : RunJson({"sections", Job(), "--json"})) total += section["data_size"].get<std::uint64_t>();
  EXPECT_EQ(info["total_data_size"], total);

  // Without --json, the text form must also succeed and name the job.
  ToolResult text = RunTool({"info", Job()});
  EXPECT_EQ(text.exitCode, 0);
  EXPECT_NE(text.out.find("Inspect me"), std::string::npos);
}

TEST_F(ToolInspectTest, SectionsFollowTheLinksBothWays) {
  json forward = RunJson({"sections", Job(), "--json"});
  // The three sections come back in description order. Type 1 marks the data sections and type 2
  // the object section.
  ASSERT_EQ(forward.size(), 3u);
  EXPECT_EQ(forward[0]["type"], 1);
  EXPECT_EQ(forward[1]["type"], 2);
  EXPECT_EQ(forward[2]["type"], 1);
  EXPECT_EQ(forward[2]["kind"], 1);
  // 3 is the three bytes 1B 40 AB; 4 is the length of band.bin.
  EXPECT_EQ(forward[0]["data_size"], 3);
  EXPECT_EQ(forward[2]["data_size"], 4);
  // A previous of 0 marks the head of the chain. The loop then checks that each pair of neighbours
  // points at the other both ways.
  EXPECT_EQ(forward[0]["previous"], 0);
  for (std::size_t i = 1; i < forward.size(); ++i) {
    EXPECT_EQ(forward[i - 1]["next"], forward[i]["offset"]);
    EXPECT_EQ(forward[i]["previous"], forward[i - 1]["offset"]);
  }
  for (const json& section : forward) {
    // Each entry has exactly these seven keys and no others.
    EXPECT_EQ(Keys(section), (std::set<std::string>{"offset", "kind", "counter", "type", "data_size", "next",
                                                    "previous"}));
  }

  json reverse = RunJson({"sections", Job(), "--json", "--reverse"});
  ASSERT_EQ(reverse.size(), 3u);
  // The reverse walk starts at the last section and ends at the first.
  EXPECT_EQ(reverse[0]["offset"], forward[2]["offset"]);
  EXPECT_EQ(reverse[2]["offset"], forward[0]["offset"]);

  // Stop mode 2 ends before mark A, the first kind-1 section of counter 1.
  json stopped = RunJson({"sections", Job(), "--json", "--stop-mode", "2"});
  EXPECT_EQ(stopped.size(), 2u);
}

TEST_F(ToolInspectTest, ObjectsShowFieldsByNameAndUnknownClasses) {
  json sections = RunJson({"objects", Job(), "--json"});
  // Only the section that holds objects is listed, although the job has three sections.
  ASSERT_EQ(sections.size(), 1u);
  const json& objects = sections[0]["objects"];
  ASSERT_EQ(objects.size(), 3u);

  EXPECT_EQ(objects[0]["class"], "CStrObWait");
  EXPECT_EQ(objects[0]["version"], 1);
  // Fields come as an array, so the check also fixes their order: m_strMessage before m_nMode.
  ASSERT_EQ(objects[0]["fields"].size(), 2u);
  EXPECT_EQ(objects[0]["fields"][0]["name"], "m_strMessage");
  EXPECT_EQ(objects[0]["fields"][0]["value"], "Load media");
  EXPECT_EQ(objects[0]["fields"][1]["name"], "m_nMode");
  EXPECT_EQ(objects[0]["fields"][1]["value"], 0);

  EXPECT_EQ(objects[1]["class"], "CStrObNotInThisLibrary");
  // Only the class outside the library carries the unknown flag.
  EXPECT_EQ(objects[1]["unknown"], true);
  EXPECT_EQ(objects[2]["class"], "CStrObByteStream");

  ToolResult text = RunTool({"objects", Job()});
  EXPECT_EQ(text.exitCode, 0);
  EXPECT_NE(text.out.find("CStrObNotInThisLibrary: unknown class"), std::string::npos) << text.out;
}

TEST_F(ToolInspectTest, RawJsonHasTheContractShape) {
  json sections = RunJson({"raw", Job(), "--json"});
  ASSERT_EQ(sections.size(), 3u);
  // A data section carries data_hex and no objects; an object section carries objects and no
  // data_hex.
  EXPECT_EQ(Keys(sections[0]), (std::set<std::string>{"offset", "kind", "type", "data_hex"}));
  EXPECT_EQ(sections[0]["type"], 1);
  EXPECT_EQ(sections[0]["data_hex"], "1b40ab");  // lowercase, no separators
  EXPECT_EQ(Keys(sections[1]), (std::set<std::string>{"offset", "kind", "type", "objects"}));
  EXPECT_EQ(sections[1]["type"], 2);
  const json& objects = sections[1]["objects"];
  ASSERT_EQ(objects.size(), 3u);
  for (const json& object : objects) EXPECT_EQ(Keys(object), (std::set<std::string>{"class", "raw_hex"}));
  EXPECT_EQ(objects[0]["class"], "CStrObWait");
  // CStrObWait, built from named fields, shows an empty raw_hex.
  EXPECT_EQ(objects[0]["raw_hex"], "");
  EXPECT_EQ(objects[1]["raw_hex"], "");  // an unknown class yields no object and no bytes
  // The record_hex given in the description comes back unchanged.
  EXPECT_EQ(objects[2]["raw_hex"], "c0ffee");
  EXPECT_EQ(sections[2]["data_hex"], "10200030");

  json sectionList = RunJson({"sections", Job(), "--json"});
  // Raw entries match the section list index by index, by offset.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(sections[i]["offset"], sectionList[i]["offset"]);
}

TEST_F(ToolInspectTest, RawOutWritesTheBytesInOrder) {
  std::string out = folder_.Path("raw.bin");
  ToolResult result = RunTool({"raw", Job(), "--out", out});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  // Ten bytes in section order: 1B 40 AB, then c0 ff ee from the byte-stream object, then the four
  // bytes of band.bin. The other two objects add nothing, and the embedded NUL needs the explicit
  // length.
  EXPECT_EQ(kvxtest::ReadFile(out), std::string("\x1b\x40\xab\xc0\xff\xee\x10\x20\x00\x30", 10));
}

// Faults in a description name the file, the place and the fault, and are
// bad usage.
TEST_F(ToolInspectTest, BadDescriptionsAreUsageErrors) {
  // Each case pairs a description with a substring that must appear on standard error.
  struct Case {
    const char* description;
    const char* expected;
  } cases[] = {
      {R"({"sections": [{"objects": [{"class": "CStrObWait", "fields": {"m_nMood": 1}}]}]})",
       "sections[0].objects[0].fields.m_nMood: no such field in CStrObWait"},
      {R"({"sections": [{"objects": [{"class": "CStrObWait", "fields": {"m_nMode": "one"}}]}]})",
       "sections[0].objects[0].fields.m_nMode: expected an integer"},
      {R"({"sections": [{"objects": [{"class": "CStrObNoSuchClass"}]}]})", "is not a stream-object class"},
      {R"({"sections": [{"data": {"hex": "abc"}}]})", "sections[0].data.hex: not hexadecimal bytes"},
      {R"({"sectoins": []})", "sectoins: unknown key"},
      {R"({"sections": []})", "a complete job needs at least one section"},
      {R"({"part_size": 1000, "sections": [{"data": {"hex": "00"}}]})", "part_size: must be greater than"},
      {R"({"sections": [)", "not valid JSON"},
  };
  // bad.json is rewritten for each case, and SCOPED_TRACE names the description of any failing
  // check.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    kvxtest::WriteFile(folder_.Path("bad.json"), c.description);
    ToolResult result = RunTool({"create", folder_.Path("bad.kvl"), "--from", folder_.Path("bad.json")});
    // Exit code 2 marks bad usage, apart from 0 for success.
    EXPECT_EQ(result.exitCode, 2);
    // The message must name the description file as well as the fault.
    EXPECT_NE(result.err.find(folder_.Path("bad.json")), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(c.expected), std::string::npos) << result.err;
  }
}

}  // namespace

#endif  // KVX_TOOL_PATH
