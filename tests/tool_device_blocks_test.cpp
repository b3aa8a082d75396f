// kvxspool with the objects that hand a maker's block to the port: a job of
// pass-through and parameter-block objects written by create, shown by
// objects and raw, and printed to the virtual printer once as the universal
// port and once as another port.
#ifdef KVX_TOOL_PATH

#include "support/ToolProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using kvxtest::RunTool;
using kvxtest::TempFolder;
using kvxtest::ToolResult;
using nlohmann::json;

// Repeats the two-character hex pair once per byte, so the result has 2 × bytes characters:
// HexRun(3, "a1") gives "a1a1a1", and zero bytes give an empty string.
std::string HexRun(std::size_t bytes, const char* pair) {
  std::string hex;
  for (std::size_t i = 0; i < bytes; ++i) hex += pair;
  return hex;
}

// Writes the value as four bytes, least significant first, each as two lowercase hex digits: 100
// is 0x64 and gives "64000000", and 300 is 0x12c and gives "2c010000".
std::string Le32Hex(std::uint32_t value) {
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  for (int i = 0; i < 4; ++i) {
    const unsigned byte = (value >> (8 * i)) & 0xFF;
    hex += digits[byte >> 4];
    hex += digits[byte & 0xF];
  }
  return hex;
}

class ToolDeviceBlocksTest : public ::testing::Test {
 protected:
  // The 48-byte HTPrint block (16 zero bytes, the count, 28 zero bytes) is built first because the
  // JSON below embeds it. The constructor then writes one kind-2 section of seven objects and runs
  // create. A failed create is only recorded, so each test goes on and reports its own failures.
  ToolDeviceBlocksTest() {
    // HTPrint's count at offset 16 is 100.
    htPrintBlock_ = HexRun(16, "00") + Le32Hex(100) + HexRun(28, "00");
    // The block lengths set here come back in the expected calls: 52 bytes for the API object, 64
    // for Human, 152 for TableTop and EuroTechFile, and 32 for DGI.
    kvxtest::WriteFile(folder_.Path("job.json"), R"({"sections": [{"kind": 2, "objects": [
        {"class": "CStrObAPI", "fields": {"m_Block": {"hex": ")" + HexRun(52, "a1") + R"("}}},
        {"class": "CStrObHuman", "fields": {"m_nSelector": 5, "m_BlockE": {"hex": ")" + HexRun(64, "e5") + R"("},
                                            "m_strText": "profile"}},
        {"class": "CStrObLiyuPortManager", "fields": {"m_nLength": 3, "m_Bytes": {"hex": "010203"}}},
        {"class": "CStrObTableTop", "fields": {"m_nParam": 4, "m_nDeviceKind": 21, "m_nTrailer": 7,
                                               "m_Block": {"hex": ")" + HexRun(152, "7c") + R"("}}},
        {"class": "CStrObHTPrint", "fields": {"m_bCopies": 1, "m_Block": {"hex": ")" + htPrintBlock_ + R"("}}},
        {"class": "CStrObEuroTechFile", "fields": {"m_Block": {"hex": ")" + HexRun(152, "0e") + R"("}}},
        {"class": "CStrObDGI", "fields": {"m_Block": {"hex": ")" + HexRun(32, "d1") + R"("},
                                          "m_strText": "DGI_ST1806linker"}}]}]})");
    job_ = folder_.Path("job.kvl");
    ToolResult created = RunTool({"create", job_, "--from", folder_.Path("job.json")});
    EXPECT_EQ(created.exitCode, 0) << created.err;
  }

  // The port calls of a print to a virtual printer of the given port class,
  // without the dialogues' result lines.
  std::vector<json> Print(const std::string& portClass) {
    // printer.json is rewritten on each call. The "sim:" prefix below selects the virtual printer,
    // and copies 3 is what GetNumCopies answers.
    kvxtest::WriteFile(folder_.Path("printer.json"),
                       R"({"port": {"class": ")" + portClass + R"(", "copies": 3}})");
    const std::string transcriptPath = folder_.Path("transcript.json");
    ToolResult result = RunTool({"print", job_, "--port", "sim:" + folder_.Path("printer.json"), "--transcript",
                                 transcriptPath});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    std::vector<json> calls;
    for (const json& entry : json::parse(kvxtest::ReadFile(transcriptPath))) {
      // Result entries are dropped so the expected lists hold only the calls made to the port.
      if (entry["call"] != "Result") calls.push_back(entry);
    }
    return calls;
  }

  // Defaults param to 0 and text to null so every expected SendDeviceBlock entry has all five
  // keys, since JSON equality compares whole objects.
  static json Block(const std::string& hex, int kind, int param = 0, const json& text = nullptr) {
    return {{"call", "SendDeviceBlock"}, {"hex", hex}, {"kind", kind}, {"param", param}, {"text", text}};
  }
  // Every expected Write is recorded with result 1.
  static json Write(const std::string& hex) { return {{"call", "Write"}, {"hex", hex}, {"result", 1}}; }
  static json Call(const std::string& name, const json& result) { return {{"call", name}, {"result", result}}; }

  TempFolder folder_;
  std::string job_;
  std::string htPrintBlock_;
};

TEST_F(ToolDeviceBlocksTest, TheUniversalPortGetsEveryBlockThroughTheMakersDriver) {
  // TableTop's block ends with its m_nTrailer 7 as Le32Hex(7) and goes with kind 21 and param 4,
  // from m_nDeviceKind and m_nParam. HTPrint's count of 100 comes back as 300 after GetNumCopies
  // answers 3. DGI's 32 bytes get eight zero bytes after them, and its text is not passed.
  const std::vector<json> expected = {
      Block(HexRun(52, "a1"), 16),
      Call("GetPortClassName", "OVUniversalPort"),
      Block(HexRun(64, "e5"), 2, 5, "profile"),
      Call("GetPortClassName", "OVUniversalPort"),
      Block("010203", 2),
      Call("GetPortClassName", "OVUniversalPort"),
      Block(HexRun(152, "7c") + Le32Hex(7), 21, 4),
      Call("GetNumCopies", 3),
      Write(HexRun(16, "00") + Le32Hex(300) + HexRun(28, "00")),
      Write(HexRun(152, "0e")),  // the File variant's raw data
      Block(HexRun(32, "d1") + HexRun(8, "00"), 0),
  };
  const std::vector<json> calls = Print("OVUniversalPort");
  // The size is asserted first so the loop never indexes past either vector; each mismatch reports
  // its index.
  ASSERT_EQ(calls.size(), expected.size());
  for (std::size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(calls[i], expected[i]) << i;
}

TEST_F(ToolDeviceBlocksTest, AnyOtherPortGetsTheBytesOfTheObjectsThatChooseByPortClass) {
  // The lowercase class name does not count as the universal port. The three objects that ask
  // GetPortClassName write their bytes instead, and TableTop writes its block without the trailer.
  // The API, HTPrint, EuroTechFile and DGI objects go out as in the universal case.
  const std::vector<json> expected = {
      Block(HexRun(52, "a1"), 16),
      Call("GetPortClassName", "ovuniversalport"),
      Write(HexRun(64, "e5")),
      Call("GetPortClassName", "ovuniversalport"),
      Write("010203"),
      Call("GetPortClassName", "ovuniversalport"),
      Write(HexRun(152, "7c")),
      Call("GetNumCopies", 3),
      Write(HexRun(16, "00") + Le32Hex(300) + HexRun(28, "00")),
      Write(HexRun(152, "0e")),
      Block(HexRun(32, "d1") + HexRun(8, "00"), 0),
  };
  const std::vector<json> calls = Print("ovuniversalport");
  ASSERT_EQ(calls.size(), expected.size());
  for (std::size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(calls[i], expected[i]) << i;
}

TEST_F(ToolDeviceBlocksTest, ObjectsShowsBlocksAsHexAndRawGivesTheFileBlock) {
  ToolResult objects = RunTool({"objects", job_, "--json"});
  ASSERT_EQ(objects.exitCode, 0) << objects.err;
  // The listing is an array of sections; the seven objects are in the first one.
  const json listed = json::parse(objects.out)[0]["objects"];
  ASSERT_EQ(listed.size(), 7u);
  const json& manager = listed[2];
  EXPECT_EQ(manager["class"], "CStrObLiyuPortManager");
  // Each listed field has a name, type, since and value; a byte block's value is an object with a
  // "hex" member.
  EXPECT_EQ(manager["fields"][0], (json{{"name", "m_nLength"}, {"type", "int"}, {"since", 0}, {"value", 3}}));
  EXPECT_EQ(manager["fields"][1]["value"], (json{{"hex", "010203"}}));
  EXPECT_EQ(listed[0]["fields"][0]["value"], (json{{"hex", HexRun(52, "a1")}}));

  ToolResult raw = RunTool({"raw", job_, "--json"});
  ASSERT_EQ(raw.exitCode, 0) << raw.err;
  const json rawObjects = json::parse(raw.out)[0]["objects"];
  ASSERT_EQ(rawObjects.size(), 7u);
  for (std::size_t i = 0; i < rawObjects.size(); ++i) {
    // Only the EuroTechFile object, at index 5, has raw bytes; every other object's raw_hex is
    // empty.
    EXPECT_EQ(rawObjects[i]["raw_hex"], i == 5 ? HexRun(152, "0e") : "") << rawObjects[i]["class"];
  }
}

}  // namespace

#endif  // KVX_TOOL_PATH
