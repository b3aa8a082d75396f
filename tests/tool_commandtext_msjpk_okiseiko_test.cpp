// kvxspool with the command-text, MS JPK, OKI and Seiko printers: create
// takes their fields, print to the virtual printer (fixed clock and UUIDs,
// an IP address that makes the MS objects answer its challenge) gives the
// expected bytes and blocks, the MS key comes from a file, settings edits
// the three pages, and a raw-socket printer named by host name gets the
// network handshake.
#ifdef KVX_TOOL_PATH

#include "support/TestPrinterServer.h"
#include "support/ToolJobTest.h"
#include "support/ToolProcess.h"
#include "support/TranscriptJson.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using kvxtest::LowerHex;
using kvxtest::RunTool;
using kvxtest::TempFolder;
using kvxtest::ToolResult;
using nlohmann::json;

// Six command objects in one kind-2 section, followed by raw data 1b2a. The Write entries in the
// first test follow this order, and the settings test edits objects by their index here.
constexpr const char* kJob = R"({
  "sections": [
    {"kind": 2, "objects": [
      {"class": "CStrObAleph", "fields": {"m_strAV": "\\033AV", "m_strAJ": "J", "m_nDelaySec": 2}},
      {"class": "CStrObCanonCHMP", "fields": {"m_strCommand": "H=ORVELINDPAGEHEIGHT;", "m_strPageHeight": "100",
                                              "m_dCopyStep": 10.5, "m_bCopies": 1}},
      {"class": "CStrObMS", "fields": {"m_nJobId": 7, "m_nLength": 1000, "m_bCopies": 1, "m_nXsFormat": 1,
                                       "m_nGapA": 10, "m_nGapB": 20, "m_nMaxDirection": 2,
                                       "m_strFilterTable": "720::1,2,3,4,5,6,1,8,9;1440::1,2,3,4,5,9,0,8,9",
                                       "m_strFilter": "720", "m_nXpMode": 6, "m_nXpFlag": 1}},
      {"class": "CStrObMSV2", "fields": {"m_nJobId": 9, "m_nLength": 500, "m_nResX": 720, "m_nResY": 1440,
                                         "m_strJobName": "Banner", "m_strRecordLetters": "UI",
                                         "m_vecExtraData": {"hex": "beef"}, "m_nExtraWord1": 1}},
      {"class": "CStrObOKI", "fields": {"m_nPreHeaterTemp": 40, "m_bBidirectional": 1}},
      {"class": "CStrObSeikoHP", "fields": {"m_nModel": 1, "m_bBidirectional": 1, "m_bShowHeaters": 1,
                                            "m_bFrontHeater": 1, "m_nFrontHeaterTemp": 30}}]},
    {"kind": 1, "data": {"hex": "1b2a"}}]})";

// The printer's challenge: the bytes 0 to 31.
std::string ChallengeHex() {
  // Two lowercase hex digits per byte, high nibble first: byte 31 gives "1f". The full string is
  // "000102…1f", 64 digits.
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  for (int i = 0; i < 32; ++i) {
    hex += digits[i >> 4];
    hex += digits[i & 0xF];
  }
  return hex;
}

// The MD5 of the challenge and the delivered key, and of the key 01 .. 16.
const std::string kDefaultKeyResponse = "1bc6ce455658cf4c741278926944d45b";
// Expected MS response when the key comes from the key file in
// TheKeyComesFromAFileAndIsNeverShown.
const std::string kReplacedKeyResponse = "552d833a224240488c4406668b7b5be8";
// The UUID the sim config hands out. The MSV2 record is expected to carry it as lowercase hex
// text.
const std::string kUuid = "018f2a3b-4c5d-7e6f-8091-a2b3c4d5e6f7";

// The virtual printer's config: the port's address, 3 copies, one read that returns the challenge,
// a fixed Unix time and the UUID list. A dotted IP address makes the MS objects read and answer
// the challenge; a host name does not.
std::string Config(const std::string& address) {
  return R"({"port": {"class": "OVUniversalPort", "address": ")" + address + R"(", "copies": 3, "read": [")" +
         ChallengeHex() + R"("]}, "unix_time": 591751049, "uuids": [")" + kUuid + R"("]})";
}

class ToolMsJpkOkiSeikoTest : public kvxtest::ToolJobTest<> {
 protected:
  ToolMsJpkOkiSeikoTest() : ToolJobTest(kJob) {}

  // The transcript of printing path to the virtual printer with config.
  json Print(const std::string& path, const std::string& config, std::vector<std::string> extra = {}) {
    kvxtest::WriteFile(folder_.Path("printer.json"), config);
    const std::string transcript = folder_.Path("transcript.json");
    std::vector<std::string> args = {"print", path, "--port", "sim:" + folder_.Path("printer.json"),
                                     "--transcript", transcript};
    args.insert(args.end(), extra.begin(), extra.end());
    ToolResult printed = RunTool(args);
    EXPECT_EQ(printed.exitCode, 0) << printed.err;
    if (printed.exitCode != 0) return json::array();
    return json::parse(kvxtest::ReadFile(transcript));
  }

  // The hex of each transcript entry for call, in order.
  static std::vector<std::string> Entries(const json& transcript, const std::string& call) {
    std::vector<std::string> hex;
    for (const json& entry : kvxtest::TranscriptEntries(transcript, call)) hex.push_back(entry["hex"]);
    return hex;
  }
};

TEST_F(ToolMsJpkOkiSeikoTest, PrintSendsTheCommandsRecordsAndBlocks) {
  const json transcript = Print(job_, Config("192.168.1.50"));
  const std::vector<std::string> writes = Entries(transcript, "Write");
  // Time stamps: 591751049 = 0x23456789 at the start, two seconds later
  // after Aleph's delay.
  const std::vector<std::string> expected = {
      "1b4156", "", "4a00", "00", "", "", "",  // Aleph: AV, AI, AJ and AF with their zero, AD, AR, AP
      LowerHex("H=121;"),                       // Canon: 100 + 2 x 10.5
      "584110", kDefaultKeyResponse,           // MS: the handshake with the sim's challenge
      "58530c" "07000000" "7c0b0000" "8b674523",  // XS: 3 x 1000 - 2 x 30 = 2940
      "585004" "06" "00" "00" "01",              // XP
      "584110", kDefaultKeyResponse,           // MSV2
      "58530c" "09000000" "f4010000" "8b674523" "585204" "d002" "a005" "585004" "00000000" "584701" "00"
      "584a06" + LowerHex("Banner") + "585524" + LowerHex(kUuid) + "584904" "0100" "0000" "beef",
      "1b2a",
  };
  EXPECT_EQ(writes, expected);

  // Two device blocks: the first belongs to CStrObOKI's object, the second to CStrObSeikoHP's,
  // matching their order in kJob.
  const std::vector<std::string> blocks = Entries(transcript, "SendDeviceBlock");
  ASSERT_EQ(blocks.size(), 2u);
  const std::string oki = blocks[0];
  // The hex text is twice the byte count, so offset n starts at character 2n.
  ASSERT_EQ(oki.size(), 252u * 2);
  EXPECT_EQ(oki.substr(29 * 2, 2), "01");
  // 40 × 9 = 360 = 0x168, stored low byte first.
  EXPECT_EQ(oki.substr(56 * 2, 8), "68010000");  // 40 degrees x 9
  const std::string seiko = blocks[1];
  ASSERT_EQ(seiko.size(), 56u * 2);
  EXPECT_EQ(seiko.substr(26 * 2, 2), "cf");        // 207: bidirectional on model 1
  EXPECT_EQ(seiko.substr(36 * 2, 4), "0300");      // feed adjust and the front heater
  // 30 × 9 = 270 = 0x10E, stored low byte first as 0e 01 00 00.
  EXPECT_EQ(seiko.substr(44 * 2, 8), "0e010000");  // 30 degrees x 9
  int sleeps = 0;
  for (const json& entry : transcript) sleeps += entry["call"] == "Sleep" ? 1 : 0;
  EXPECT_EQ(sleeps, 2);  // Aleph's two seconds, one at a time
}

TEST_F(ToolMsJpkOkiSeikoTest, OnAPortWithoutAnIpAddressTheMsObjectsSendTheFixedResponse) {
  const json transcript = Print(job_, Config("printer.local"));
  const std::vector<std::string> writes = Entries(transcript, "Write");
  ASSERT_GE(writes.size(), 10u);
  // Index 9 is the first MS response: seven Aleph writes, one Canon write, then the MS handshake
  // command at 8. Here it is 32 'f' digits, and no Read happens.
  EXPECT_EQ(writes[9], std::string(32, 'f'));
  for (const json& entry : transcript) EXPECT_NE(entry["call"], "Read");
}

TEST_F(ToolMsJpkOkiSeikoTest, TheKeyComesFromAFileAndIsNeverShown) {
  std::string key;
  // The hex of bytes 1 to 22 is 44 digits. The file splits them after 20 digits and adds leading
  // spaces and newlines, so the reader has to skip whitespace.
  for (int i = 1; i <= 22; ++i) key += LowerHex(std::string(1, static_cast<char>(i)));
  kvxtest::WriteFile(folder_.Path("key.txt"), "  " + key.substr(0, 20) + "\n" + key.substr(20) + "\n");
  const json transcript = Print(job_, Config("192.168.1.50"), {"--msjpk-key-file", folder_.Path("key.txt")});
  const std::vector<std::string> writes = Entries(transcript, "Write");
  ASSERT_GE(writes.size(), 12u);
  EXPECT_EQ(writes[9], kReplacedKeyResponse);

  // The bad files hold 42 digits, 48 digits, and 46 characters starting with the non-hex "zz".
  // Each is refused with exit 2, and the message must not echo any digits.
  const std::string secret = "0123456789abcdef0123456789abcdef0123456789";
  for (const std::string& bad : {secret, secret + "abcd" + "ef", std::string("zz") + secret + "ab"}) {
    kvxtest::WriteFile(folder_.Path("bad.txt"), bad);
    ToolResult refused = RunTool({"print", job_, "--port", "sim:" + folder_.Path("printer.json"), "--msjpk-key-file",
                                  folder_.Path("bad.txt")});
    EXPECT_EQ(refused.exitCode, 2) << bad;
    EXPECT_NE(refused.err.find("bad.txt: expected the MS JPK handshake key as 44 hexadecimal digits"),
              std::string::npos)
        << refused.err;
    EXPECT_EQ(refused.err.find("0123456789abcdef"), std::string::npos) << refused.err;
  }
}

TEST_F(ToolMsJpkOkiSeikoTest, SimConfigRefusesAUuidOfTheWrongForm) {
  // 32 hex digits without hyphens are not accepted as a UUID.
  kvxtest::WriteFile(folder_.Path("printer.json"), R"({"uuids": ["018f2a3b4c5d7e6f8091a2b3c4d5e6f7"]})");
  ToolResult refused = RunTool({"print", job_, "--port", "sim:" + folder_.Path("printer.json")});
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_NE(refused.err.find("uuids[0]: expected a UUID"), std::string::npos) << refused.err;
}

TEST_F(ToolMsJpkOkiSeikoTest, SettingsEditTheThreePagesAndPrintTheJournal) {
  struct Edit {
    const char* object;
    std::vector<std::string> sets;
    const char* journal;
  };
  const Edit edits[] = {
      {"2", {"Resolution Filter=1440", "Printdirection=SmartBidi"}, ""},
      {"4", {"Print Direction=Uni", "After-Heater=30"},
       "PrintData changed:\r\nDirection = Unidirectional\r\nPrint Heater temp= 30\r\n"},
      {"5", {"Front=45", "Rear=on"}, "PrintData changed:\r\nFront Heater temp= 45\r\nRear Heater = On\r\n"},
  };
  // Each edit reads the file the previous edit wrote, so the final print sees all three pages'
  // changes.
  std::string path = job_;
  for (const Edit& edit : edits) {
    const std::string out = folder_.Path(std::string("edited") + edit.object + ".kvl");
    std::vector<std::string> args = {"settings", path, "--object", edit.object};
    for (const std::string& set : edit.sets) {
      args.push_back("--set");
      args.push_back(set);
    }
    args.insert(args.end(), {"--ok", "--out", out, "--json"});
    ToolResult result = RunTool(args);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(json::parse(result.out)["journal"], edit.journal) << edit.object;
    path = out;
  }

  const json transcript = Print(path, Config("192.168.1.50"));
  const std::vector<std::string> writes = Entries(transcript, "Write");
  ASSERT_GE(writes.size(), 12u);
  // Index 10 is the MS XS record and 11 its XP record.
  EXPECT_EQ(writes[11], "585004" "09" "02" "00" "00");  // 1440's XP mode and flag, SmartBidi
  const std::vector<std::string> blocks = Entries(transcript, "SendDeviceBlock");
  ASSERT_EQ(blocks.size(), 2u);
  // Print Direction=Uni clears the byte that was 01 in the first test.
  EXPECT_EQ(blocks[0].substr(29 * 2, 2), "00");
  EXPECT_EQ(blocks[0].substr(48 * 2, 8), "0e010000");  // after-heater 30 x 9
  EXPECT_EQ(blocks[1].substr(36 * 2, 4), "0b00");      // feed adjust, front and rear heaters
  // 45 × 9 = 405 = 0x195, stored low byte first.
  EXPECT_EQ(blocks[1].substr(44 * 2, 8), "95010000");  // 45 x 9

  // A Seiko value outside the heater's limits is refused with the page's message.
  ToolResult refused = RunTool({"settings", path, "--object", "5", "--set", "Front=60", "--ok"});
  // Exit 1 and the page's message, which names the limits 15 and 59.
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.err.find("15 and 59"), std::string::npos) << refused.err;
}

TEST_F(ToolMsJpkOkiSeikoTest, ARawSocketPrinterNamedByHostNameGetsTheNetworkHandshake) {
  // A job with only the MS object, so the one connection should carry just its handshake and
  // records.
  kvxtest::WriteFile(folder_.Path("ms.json"), R"({"sections": [{"kind": 2, "objects": [
      {"class": "CStrObMS", "fields": {"m_nJobId": 1, "m_nLength": 100}}]}]})");
  const std::string ms = folder_.Path("ms.kvl");
  ASSERT_EQ(RunTool({"create", ms, "--from", folder_.Path("ms.json")}).exitCode, 0);
  kvxtest::TestPrinterServer printer;
  std::string challenge;
  for (int i = 0; i < 32; ++i) challenge += static_cast<char>(i);
  // The server sends the bytes 0 to 31 as the challenge. Even though the address is the host name
  // localhost, the expected response is the same default-key answer as in the first test.
  printer.SetGreeting(challenge);
  ToolResult printed = RunTool({"print", ms, "--port", "tcp://localhost:" + std::to_string(printer.Port())});
  ASSERT_EQ(printed.exitCode, 0) << printed.err;
  const std::vector<std::string> received = printer.Connections(1);
  ASSERT_EQ(received.size(), 1u);
  // 100 = 0x64 shows up little-endian as 64000000 after the job id 1.
  EXPECT_EQ(LowerHex(received[0]), "584110" + kDefaultKeyResponse + "585308" "01000000" "64000000" "585004" "00000000");
}

}  // namespace

#endif  // KVX_TOOL_PATH
