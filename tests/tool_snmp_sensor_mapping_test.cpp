// The SNMP sensor's rules without a printer: what counts as ready, near the
// end of the media, a remaining length and a short supply; how the sensor
// URI and auth file are read; how untrusted texts are made printable.
#include <PrinterMib.h>
#include <PrinterMibReader.h>
#include <PrinterStatus.h>
#include <SensorTarget.h>

#include "support/ToolProcess.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using namespace kvxsnmp;

// Builds a state as if the printer had answered, so each case varies only the status value and the
// error bits while failure keeps its default.
PrinterState Answered(int status, std::uint32_t bits = 0) {
  PrinterState state;
  state.answered = true;
  state.printerStatus = status;
  state.errorBits = bits;
  return state;
}

// Each case is checked against both IsReady and NotReadyReasons, so a state counts as ready
// exactly when its list of reasons is empty.
TEST(SnmpSensorMapping, ReadyNeedsIdleOrPrintingAndNoStoppingBit) {
  struct Case {
    int status;
    std::uint32_t bits;
    bool ready;
  };
  // In these cases only idle and printing are ready; warmup, other and unknown are not, even with
  // no bits set. Each of no paper, no toner, door open, jammed, offline and service requested
  // makes the printer not ready on its own.
  const Case cases[] = {
      {mib::kStatusIdle, 0, true},
      {mib::kStatusPrinting, 0, true},
      {mib::kStatusWarmup, 0, false},
      {mib::kStatusOther, 0, false},
      {mib::kStatusUnknown, 0, false},
      // Warnings do not stop the printer.
      {mib::kStatusIdle, 1u << mib::kLowPaper | 1u << mib::kLowToner | 1u << mib::kOutputNearFull, true},
      {mib::kStatusIdle, 1u << mib::kNoPaper, false},
      {mib::kStatusIdle, 1u << mib::kNoToner, false},
      {mib::kStatusPrinting, 1u << mib::kDoorOpen, false},
      {mib::kStatusIdle, 1u << mib::kJammed, false},
      {mib::kStatusIdle, 1u << mib::kOffline, false},
      {mib::kStatusIdle, 1u << mib::kServiceRequested, false},
  };
  for (const Case& c : cases) {
    // The status and bits are streamed so a failing expectation names its case.
    EXPECT_EQ(IsReady(Answered(c.status, c.bits)), c.ready) << c.status << " bits " << c.bits;
    EXPECT_EQ(NotReadyReasons(Answered(c.status, c.bits)).empty(), c.ready);
  }
  // A state with no answer carries its failure text, and that text is the single reason reported.
  PrinterState silent;
  silent.failure = "no answer within 1000 ms";
  EXPECT_FALSE(IsReady(silent));
  EXPECT_EQ(NotReadyReasons(silent), std::vector<std::string>{"no answer within 1000 ms"});
}

TEST(SnmpSensorMapping, ErrorStateOctetsAreNumberedFromTheFirstOctetsHighBit) {
  // 0x48: bit 1 (noPaper) and bit 4 (doorOpen); 0x04: bit 13 (inputTrayEmpty).
  std::uint32_t bits = ErrorBitsFromOctets(std::string("\x48\x04", 2));
  // ErrorBitNames lists every set bit, but NotReadyReasons drops inputTrayEmpty, so that bit does
  // not stop the printer.
  EXPECT_EQ(ErrorBitNames(bits), (std::vector<std::string>{"noPaper", "doorOpen", "inputTrayEmpty"}));
  EXPECT_EQ(NotReadyReasons(Answered(mib::kStatusIdle, bits)), (std::vector<std::string>{"noPaper", "doorOpen"}));
  // One octet is enough; octets past the defined bits are ignored.
  EXPECT_EQ(ErrorBitsFromOctets(std::string("\x80", 1)), 1u << mib::kLowPaper);
  // The 0x01 in the second octet would be bit 15, and the result is still 0, so that bit and the
  // all-ones later octets map to no defined bit.
  EXPECT_EQ(ErrorBitsFromOctets(std::string("\x00\x01\xff\xff", 4)), 0u);
  // An empty octet string gives no bits rather than failing.
  EXPECT_EQ(ErrorBitsFromOctets(""), 0u);
}

TEST(SnmpSensorMapping, LengthsConvertToMillimetres) {
  struct Case {
    int level;
    int unit;
    bool known;
    std::int64_t millimetres;
  };
  // Worked values: 10000 ten-thousandths of an inch is 25.4 mm, given as 25; 10 feet is 3048 mm;
  // INT_MAX metres times 1000 no longer fits an int, hence the 64-bit result. Units that are not
  // lengths and the special level values give false.
  const Case cases[] = {
      {10000, mib::kUnitTenThousandthsOfInches, true, 25},  // one inch
      {1500000, mib::kUnitMicrometers, true, 1500},
      {10, mib::kUnitFeet, true, 3048},
      {50, mib::kUnitMeters, true, 50000},
      {INT_MAX, mib::kUnitMeters, true, std::int64_t{INT_MAX} * 1000},
      {100, 8, false, 0},   // sheets are no length
      {100, 19, false, 0},  // percent
      {mib::kLevelOther, mib::kUnitMeters, false, 0},
      {mib::kLevelUnknown, mib::kUnitMeters, false, 0},
      {mib::kLevelSomeRemaining, mib::kUnitMeters, false, 0},
  };
  for (const Case& c : cases) {
    // Preset to -1 so a known case that leaves the output unset cannot pass; for unknown cases the
    // output is not checked.
    std::int64_t millimetres = -1;
    EXPECT_EQ(LengthInMillimetres(c.level, c.unit, &millimetres), c.known) << c.level << " unit " << c.unit;
    if (c.known) {
      EXPECT_EQ(millimetres, c.millimetres);
    }
  }
}

// Only the first input counts; with no inputs, a special level or a unit that is not a length, the
// answer is kUnknownLength.
TEST(SnmpSensorMapping, RemainingLengthIsTheFirstInputsOrUnknown) {
  PrinterTables tables;
  EXPECT_EQ(RemainingMediaLength(tables), kUnknownLength);
  PrinterInput roll;
  roll.unit = mib::kUnitMeters;
  roll.level = 12;
  roll.max = 50;
  tables.inputs.push_back(roll);
  // 12 metres on the first input gives 12000 mm.
  EXPECT_EQ(RemainingMediaLength(tables), 12000);
  tables.inputs[0].level = mib::kLevelSomeRemaining;
  EXPECT_EQ(RemainingMediaLength(tables), kUnknownLength);
  tables.inputs[0].level = 8;
  tables.inputs[0].unit = 8;  // sheets
  EXPECT_EQ(RemainingMediaLength(tables), kUnknownLength);
  // A length that does not fit stays below the "unknown" answer.
  tables.inputs[0].unit = mib::kUnitMeters;
  tables.inputs[0].level = INT_MAX;
  // INT_MAX metres is far more millimetres than an int holds; the result is clamped one below the
  // maximum instead of wrapping.
  EXPECT_EQ(RemainingMediaLength(tables), INT_MAX - 1);
}

// Near end can come from the low-paper bit, from a low level relative to max, or from the input's
// sub-unit status.
TEST(SnmpSensorMapping, MediaNearEndFromTheBitTheInputStatusOrTheLevel) {
  PrinterInput input;
  input.unit = mib::kUnitMeters;
  input.max = 100;
  input.level = 50;
  PrinterTables tables;
  tables.inputs.push_back(input);
  EXPECT_FALSE(IsMediaNearEnd(Answered(mib::kStatusIdle), tables));
  EXPECT_TRUE(IsMediaNearEnd(Answered(mib::kStatusIdle, 1u << mib::kLowPaper), tables));
  // Level 10 of max 100 counts as near end while 50 does not, so the threshold lies between the
  // two.
  tables.inputs[0].level = 10;  // 10 %
  EXPECT_TRUE(IsMediaNearEnd(Answered(mib::kStatusIdle), tables));
  // With a special level no fraction of max can be worked out, so the level alone no longer
  // signals near end.
  tables.inputs[0].level = mib::kLevelSomeRemaining;
  EXPECT_FALSE(IsMediaNearEnd(Answered(mib::kStatusIdle), tables));
  // With the level still unknown, a non-critical alert in the input's status is enough.
  tables.inputs[0].status = mib::kSubUnitNonCriticalAlert;
  EXPECT_TRUE(IsMediaNearEnd(Answered(mib::kStatusIdle), tables));
}

TEST(SnmpSensorMapping, SupplyPercentAndShortness) {
  struct Case {
    int supplyClass;
    int level;
    int max;
    double need;
    int percent;
    bool isShort;
  };
  // 450 of 1000 gives 45 %. Level 20 with need 20 is short because it does not exceed the need,
  // while 21 is not. Special levels and a max of 0 give -1 and are never short. 2000 of 1000
  // clamps to 100. Class 4 is never short, even at 0.
  const Case cases[] = {
      {mib::kSupplyConsumed, 450, 1000, 0, 45, false},
      {mib::kSupplyConsumed, 0, 1000, 0, 0, true},  // empty
      {mib::kSupplyConsumed, 20, 1000, 20, 2, true},  // at the job's need
      {mib::kSupplyConsumed, 21, 1000, 20, 2, false},
      {mib::kSupplyConsumed, mib::kLevelSomeRemaining, 1000, 500, -1, false},
      {mib::kSupplyConsumed, mib::kLevelUnknown, mib::kLevelUnknown, 500, -1, false},
      {mib::kSupplyConsumed, 5, 0, 0, -1, false},     // no capacity: no percent
      {mib::kSupplyConsumed, 2000, 1000, 0, 100, false},  // more than full is full
      {4, 0, 1000, 0, 0, false},  // a waste receptacle is not consumed
  };
  for (const Case& c : cases) {
    PrinterSupply supply;
    supply.supplyClass = c.supplyClass;
    supply.level = c.level;
    supply.max = c.max;
    EXPECT_EQ(SupplyPercent(supply), c.percent) << c.level << "/" << c.max;
    EXPECT_EQ(IsSupplyShort(supply, c.need), c.isShort) << c.level << "/" << c.max << " need " << c.need;
  }
}

TEST(SnmpSensorUri, ParsesHostPortAndCommunityAndHidesTheCommunity) {
  // With nothing but a host, the port defaults to 161, the community to public and the version to
  // 2c.
  SensorTarget plain = ParseSensorUri("snmp://printer.local");
  EXPECT_EQ(plain.host, "printer.local");
  EXPECT_EQ(plain.port, 161);
  EXPECT_EQ(plain.community, "public");
  EXPECT_EQ(plain.version, SnmpVersion::V2c);
  EXPECT_EQ(plain.PeerName(), "udp:printer.local:161");

  // The community is percent-decoded (%40 becomes @), a trailing slash is accepted, and Display
  // masks the community as ***.
  SensorTarget full = ParseSensorUri("snmp://s%40cret@192.168.1.50:1161/");
  EXPECT_EQ(full.community, "s@cret");
  EXPECT_EQ(full.port, 1161);
  EXPECT_EQ(full.Display(), "snmp://***@192.168.1.50:1161");

  // A bracketed IPv6 literal sets ipv6 and switches the peer's transport prefix to udp6, keeping
  // the brackets.
  SensorTarget v6 = ParseSensorUri("snmp://[::1]:16100");
  EXPECT_TRUE(v6.ipv6);
  EXPECT_EQ(v6.PeerName(), "udp6:[::1]:16100");
}

// Covers a wrong scheme, an empty host, transport prefixes such as tcp: and unix:, ports that are
// 0, 65536, empty or too long, spaces, broken brackets, an empty community, a bad percent escape
// and a host starting with a dash.
TEST(SnmpSensorUri, RefusesWhatCouldChooseAnotherTransportAndNeverRepeatsTheCommunity) {
  const char* bad[] = {
      "http://printer",       "snmp://",           "snmp://tcp:printer",   "snmp://printer:0",
      "snmp://printer:65536", "snmp://printer:",   "snmp://unix:/tmp/x",   "snmp://pr inter",
      "snmp://[::1",          "snmp://[zz]:161",   "snmp://@printer",      "snmp://a%zzb@printer",
      "snmp://-printer",      "snmp://printer:99999999999",
  };
  for (const char* uri : bad) {
    EXPECT_THROW(ParseSensorUri(uri), SensorConfigError) << uri;
  }
  // The port makes this URI fail, yet it still carries a community; the error text must not
  // contain that community.
  try {
    ParseSensorUri("snmp://topsecret@printer:0");
    FAIL();
  } catch (const SensorConfigError& error) {
    EXPECT_EQ(std::string(error.what()).find("topsecret"), std::string::npos) << error.what();
  }
}

TEST(SnmpSensorAuthFile, ReadsTheUserAndNeverRepeatsASecret) {
  kvxtest::TempFolder folder;
  std::string path = folder.Path("auth");
  // Comment lines, blank lines and spaces around = are accepted.
  kvxtest::WriteFile(path, "# printer 7\nuser = kvx\nauth_password=authsecret123\npriv_password= privsecret456\n\n");
  SensorTarget target = ParseSensorUri("snmp://127.0.0.1:16100");
  // Reading the file switches the target to version 3; unset protocols default to SHA and AES.
  ReadAuthFile(path, target);
  EXPECT_EQ(target.version, SnmpVersion::V3);
  EXPECT_EQ(target.user, "kvx");
  EXPECT_EQ(target.authProtocol, "SHA");
  EXPECT_EQ(target.privProtocol, "AES");
  EXPECT_EQ(target.privPassword, "privsecret456");
  EXPECT_EQ(target.Display(), "snmp://127.0.0.1:16100");

  struct Case {
    const char* text;
    const char* fault;
  };
  // Each text must throw with its fault named: a password under 8 characters, privacy without
  // authentication, no user, a line without =, an unknown key, an unsupported protocol, version 4.
  const Case cases[] = {
      {"user=kvx\nauth_password=short12\n", "at least 8"},
      {"user=kvx\npriv_password=privsecret456\n", "privacy needs authentication"},
      {"version=3\n", "needs a user"},
      {"community\n", "expected KEY=VALUE"},
      {"password=supersecret99\n", "unknown key"},
      {"user=kvx\nauth_protocol=SHA1\nauth_password=authsecret123\n", "auth_protocol"},
      {"version=4\n", "version"},
  };
  for (const Case& c : cases) {
    kvxtest::WriteFile(path, c.text);
    SensorTarget other = ParseSensorUri("snmp://printer");
    try {
      ReadAuthFile(path, other);
      ADD_FAILURE() << c.text;
    } catch (const SensorConfigError& error) {
      std::string message = error.what();
      EXPECT_NE(message.find(c.fault), std::string::npos) << message;
      // Every secret value in these cases contains "secret" except short12, which is checked on
      // its own, so no message may echo a password.
      EXPECT_EQ(message.find("secret"), std::string::npos) << message;
      EXPECT_EQ(message.find("short12"), std::string::npos) << message;
    }
  }
  EXPECT_THROW(ReadAuthFile(folder.Path("missing"), target), SensorConfigError);
  // A file of 70000 comment characters is refused as well, so size is limited regardless of
  // content.
  kvxtest::WriteFile(path, std::string(70000, '#'));
  EXPECT_THROW(ReadAuthFile(path, target), SensorConfigError);
}

TEST(SnmpSensorText, UntrustedTextsBecomePrintableUtf8WithinTheirBound) {
  // Trailing NULs and spaces are dropped, and each control byte becomes ?.
  EXPECT_EQ(PrintableText("Cyan ink", 255), "Cyan ink");
  EXPECT_EQ(PrintableText(std::string("Glossy\0\0\0", 9), 255), "Glossy");
  EXPECT_EQ(PrintableText("Matt   ", 255), "Matt");
  EXPECT_EQ(PrintableText("a\x01" "b\n", 255), "a?b?");
  // A lone byte that is not valid UTF-8 becomes one ?.
  EXPECT_EQ(PrintableText("Gl\xe4nzend", 255), "Gl?nzend");  // Latin-1, not UTF-8
  EXPECT_EQ(PrintableText("Gl\xc3\xa4nzend", 255), "Gl\xc3\xa4nzend");
  // An over-long encoding is replaced byte by byte, giving two ?.
  EXPECT_EQ(PrintableText("\xc0\xaf", 255), "??");  // over-long
  // The bound counts bytes: 1000 characters are cut to exactly 255.
  EXPECT_EQ(PrintableText(std::string(1000, 'x'), 255).size(), 255u);
  // A character is never cut in two.
  EXPECT_EQ(PrintableText("ab\xc3\xa4", 3), "ab");
}

}  // namespace
