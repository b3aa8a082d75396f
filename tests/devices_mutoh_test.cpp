// The Mutoh printers: their records across versions and the parameter
// commands of their job prologue.
#include <kvxspooldata/devices/mutoh/StrObMutoh01.h>
#include <kvxspooldata/devices/mutoh/StrObMutohValuejet.h>
#include <kvxspooldata/platform/InvalidArgException.h>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "support/CommaLocale.h"
#include "support/HostFakes.h"
#include "support/RecordBytes.h"

namespace {

using kvx::test::Double;
using kvx::test::Int32;
using kvx::test::LoadFromBytes;
using kvx::test::RawBytes;
using kvx::test::SaveToBytes;
using kvx::test::Text;

// The commands of a prologue after "*TM1;" and before "*FF;".
std::string Commands(const std::string& prologue) {
  // Finds the first "*TM1;" and the last "*FF;" and returns what lies between them. The 5 that is
  // skipped is the length of "*TM1;". Anything before *TM1;, such as the leading bytes or
  // Valuejet's *ID, is cut off, so the expectations hold only the parameter commands.
  const std::size_t start = prologue.find("*TM1;");
  const std::size_t end = prologue.rfind("*FF;");
  // A missing marker, or an *FF; that comes before *TM1;, yields a text that no expectation can
  // equal. The test then fails with a readable value instead of comparing a slice taken from a
  // wrapped length.
  if (start == std::string::npos || end == std::string::npos || end < start) return "<not a prologue>";
  return prologue.substr(start + 5, end - start - 5);
}

// --- CStrObMutoh01: the prologue ---

const std::string kMutoh01Fixed =
    "*CM7;*CB1;*SC2,0,0,0,0,0;*ST1800,0,1;*LY0,0,0,0,0,0;*PC1,0;*RM0,0,0,0;*DN1;*IP1,3;*PR0;*DT0;";

// With nothing set, the object still emits the leading bytes, *TM1;, every fixed command and *FF;.
// This one comparison therefore pins the whole default output, including the frame that Commands
// strips.
TEST(StrObMutoh01Raw, DefaultsGiveTheWholePrologueByteForByte) {
  CStrObMutoh01 mutoh;
  EXPECT_EQ(RawBytes(mutoh), "\x07Mutoh_PM*TM1;" + kMutoh01Fixed + "*FF;");
}

// Media settings alone turn nothing on. Each media command also needs its own m_bUse switch, so
// the media number 5 and heater temperature 40 stay out of the output.
TEST(StrObMutoh01Raw, MediaOnWithEverySwitchOffSendsOnlyTheFixedCommands) {
  CStrObMutoh01 mutoh;
  mutoh.m_bMediaSettings = 1;
  mutoh.m_nMediaNumber = 5;
  mutoh.m_nHeaterATemp = 40;
  EXPECT_EQ(RawBytes(mutoh), "\x07Mutoh_PM*TM1;" + kMutoh01Fixed + "*FF;");
}

// Each case starts from a fresh object, applies one group of settings and compares only the
// commands between *TM1; and *FF;. Together the expectations fix the order: *MS comes before the
// fixed commands, *PK, *PS and *SA come just before *DN, and *OL, *SW, *FW, the heaters and *HS
// come after *DT.
TEST(StrObMutoh01Raw, SettingsReachTheirCommandsInOrder) {
  // setting labels the case in failure output through SCOPED_TRACE. apply changes only the fields
  // the case is about, so every other field keeps its constructor default.
  struct Case {
    const char* setting;
    std::function<void(CStrObMutoh01&)> apply;
    std::string commands;
  };
  const Case cases[] = {
      {"media number, sent with 128 added",
       [](CStrObMutoh01& o) {
         // 5 + 128 gives the 133 in *MS133. The same rule turns media number 0 into *MS128 in the
         // last case.
         o.m_bMediaSettings = o.m_bUseMedia = 1;
         o.m_nMediaNumber = 5;
       },
       "*MS133;" + kMutoh01Fixed},
      {"media switches without media settings send nothing",
       [](CStrObMutoh01& o) {
         // All five use switches are on and a feeding value is set, yet with m_bMediaSettings
         // still 0 the output is exactly the fixed commands.
         o.m_bUseMedia = o.m_bUseThickness = o.m_bUseFeeding = o.m_bUseHeaterA = o.m_bUseHeaterD = 1;
         o.m_dFeeding = 0.5;
       },
       kMutoh01Fixed},
      {"thickness 0 sends 13",
       [](CStrObMutoh01& o) {
         // Thickness 0 is sent as 13 in the second *PK field, after the head height 7. Stiffness 1
         // goes out on its own as *PS1, and both are inserted just before *DN.
         o.m_bMediaSettings = o.m_bUseThickness = 1;
         o.m_nHeadHeight = 7;
         o.m_nStiffness = 1;
       },
       kMutoh01Fixed.substr(0, kMutoh01Fixed.find("*DN")) + "*PK7,13;*PS1;*DN1;*IP1,3;*PR0;*DT0;"},
      {"thickness 20 is sent as it is",
       [](CStrObMutoh01& o) {
         o.m_bMediaSettings = o.m_bUseThickness = 1;
         // A non-zero thickness replaces the 13. Stiffness 0 still yields *PS0, so *PS follows *PK
         // whenever thickness is used.
         o.m_nThickness = 20;
       },
       kMutoh01Fixed.substr(0, kMutoh01Fixed.find("*DN")) + "*PK0,20;*PS0;*DN1;*IP1,3;*PR0;*DT0;"},
      {"feeding 0.5 as 50",
       [](CStrObMutoh01& o) {
         o.m_bMediaSettings = o.m_bUseFeeding = 1;
         // Feeding is scaled by 100, so 0.5 becomes *SA50.
         o.m_dFeeding = 0.5;
       },
       kMutoh01Fixed.substr(0, kMutoh01Fixed.find("*DN")) + "*SA50;*DN1;*IP1,3;*PR0;*DT0;"},
      {"sheet, cut, layers, dry time per layer, *RM, *PR, dry time",
       [](CStrObMutoh01& o) {
         // Sheet value 4 lands in the fifth *SC field and cutting in the fourth *LY field. Layers
         // 3 and a dry time of 7 s give *PC3,70, in tenths. The three RM values fill *RM fields
         // one, three and four with 0 between, bidirectional gives *DN2 instead of *DN1, and *PR
         // and *DT carry their values unchanged.
         o.m_nSheetValue = 4;
         o.m_bCutMedia = 1;
         o.m_nLayers = 3;
         o.m_dDryTimePerLayer = 7;
         o.m_nRMValue1 = 8;
         o.m_nRMValue2 = 9;
         o.m_nRMValue3 = 10;
         o.m_nPRValue = 11;
         o.m_nDryTime = 300;
         o.m_bBidirectional = 1;
       },
       "*CM7;*CB1;*SC2,0,0,0,4,0;*ST1800,0,1;*LY0,0,0,1,0,0;*PC3,70;*RM8,0,9,10;*DN2;*IP1,3;*PR11;*DT300;"},
      {"weaving: the overlap value at the weaving mode, trimmed",
       [](CStrObMutoh01& o) {
         // The list is split at commas and trimmed. Weaving mode 1 picks the zero-based entry 1, "
         // 7 ", which is sent as *OL7.
         o.m_bWeaving = 1;
         o.m_strOverlapValues = L" 5, 7 ,9";
         o.m_nWeavingMode = 1;
       },
       kMutoh01Fixed + "*OL7;"},
      {"head movement width",
       [](CStrObMutoh01& o) {
         o.m_bHeadMovement = 1;
         o.m_nHeadMovementWidth = 2;
       },
       kMutoh01Fixed + "*SW2;"},
      {"the *FW text after selector - 1",
       [](CStrObMutoh01& o) {
         // The selector is sent minus one, so 2 gives *FW1, followed by the text after a comma.
         o.m_nFWSelector = 2;
         o.m_strFWText = L"Job A";
       },
       kMutoh01Fixed + "*FW1,Job A;"},
      {"heaters A to D with media settings",
       [](CStrObMutoh01& o) {
         // Heaters A, B, C and D map to *PH, *FH, *PF and *DH in that order, appended after *DT.
         o.m_bMediaSettings = o.m_bUseHeaterA = o.m_bUseHeaterB = o.m_bUseHeaterC = o.m_bUseHeaterD = 1;
         o.m_nHeaterATemp = 40;
         o.m_nHeaterBTemp = 41;
         o.m_nHeaterCTemp = 42;
         o.m_nHeaterDTemp = 43;
       },
       kMutoh01Fixed + "*PH40;*FH41;*PF42;*DH43;"},
      {"head set outside mode 1: the stored value", [](CStrObMutoh01& o) { o.m_nHeadSetValue = 3; },
       kMutoh01Fixed + "*HS3;"},
      {"head set in mode 1: the list entry",
       [](CStrObMutoh01& o) {
         // In mode 1 the stored head set value 3 is ignored. m_nHeadSet 1 selects the zero-based
         // entry "20" from the trimmed list.
         o.m_nHeadSetMode = 1;
         o.m_nHeadSetValue = 3;
         o.m_strHeadSetValues = L"10, 20 ,-1";
         o.m_nHeadSet = 1;
       },
       kMutoh01Fixed + "*HS20;"},
      {"everything in order",
       [](CStrObMutoh01& o) {
         // Only heater B is switched on, so *FH0 is the single heater command. The weaving mode
         // keeps its default and takes the first overlap entry "2", and the head movement width
         // keeps its default and is sent as *SW0.
         o.m_bMediaSettings = o.m_bUseMedia = o.m_bUseThickness = o.m_bUseFeeding = o.m_bUseHeaterB = 1;
         o.m_bWeaving = o.m_bHeadMovement = 1;
         o.m_strOverlapValues = L"2";
         o.m_nFWSelector = 1;
         o.m_strFWText = L"x";
         // The default object sends no *HS, so the head set value has to be set, here to 0, for
         // *HS0 to appear. 0 is a value to send, not an off state.
         o.m_nHeadSetValue = 0;
       },
       "*MS128;" + kMutoh01Fixed.substr(0, kMutoh01Fixed.find("*DN")) +
           "*PK0,13;*PS0;*SA0;*DN1;*IP1,3;*PR0;*DT0;*OL2;*SW0;*FW0,x;*FH0;*HS0;"},
  };
  // A new object per case keeps fields set by earlier cases out of later expectations.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    CStrObMutoh01 mutoh;
    c.apply(mutoh);
    EXPECT_EQ(Commands(RawBytes(mutoh)), c.commands);
  }
}

// Passes select the first *IP field and dot size the second, both placed right after *DN1. Passes
// 0, 1 and 2 give 1, 2 and 4, while 5 and -1 give 4. Dot size 0, 1 and 2 give 3, 4 and 5, while 3
// and -1 give 2. INT_MAX comes out as 2147483650, with no wrap to a negative number.
TEST(StrObMutoh01Raw, PassesAndDotSizeMapToTheirCodes) {
  struct Case {
    int passes, dotSize;
    const char* ip;
  };
  for (const Case& c : {Case{0, 0, "*IP1,3;"}, Case{1, 1, "*IP2,4;"}, Case{2, 2, "*IP4,5;"}, Case{5, 3, "*IP4,2;"},
                        Case{-1, -1, "*IP4,2;"}, Case{0, INT_MAX, "*IP1,2147483650;"}}) {
    SCOPED_TRACE(c.ip);
    CStrObMutoh01 mutoh;
    mutoh.m_nPasses = c.passes;
    mutoh.m_nDotSize = c.dotSize;
    // Searching for "*DN1;" joined to the expected *IP command checks both the value and that *IP
    // follows *DN directly. The whole raw output is printed on failure.
    EXPECT_NE(RawBytes(mutoh).find(std::string("*DN1;") + c.ip), std::string::npos) << RawBytes(mutoh);
  }
}

// Index -1 lies before the list, 2 points at the entry "-1" whose value is negative, and 3 and
// INT_MAX lie past the three entries. None of them may produce an *HS command, and neither may
// mode 1 with an empty list.
TEST(StrObMutoh01Raw, HeadSetListSendsOnlyAnEntryThatExistsAndIsNotNegative) {
  for (int index : {-1, 2, 3, INT_MAX}) {
    CStrObMutoh01 mutoh;
    mutoh.m_nHeadSetMode = 1;
    mutoh.m_strHeadSetValues = L"10, 20 ,-1";
    mutoh.m_nHeadSet = index;
    EXPECT_EQ(RawBytes(mutoh).find("*HS"), std::string::npos) << index;
  }
  CStrObMutoh01 empty;
  empty.m_nHeadSetMode = 1;
  EXPECT_EQ(RawBytes(empty).find("*HS"), std::string::npos);
}

TEST(StrObMutoh01Raw, DryTimePerLayerKeepsItsTenthsAndSaturates) {
  struct Case {
    double seconds;
    const char* pc;
  };
  const Case cases[] = {
      {2.5, "*PC1,25;"},  {2.3, "*PC1,23;"},  {2.0, "*PC1,20;"},        {0.05, "*PC1,0;"},
      {50.0, "*PC1,500;"}, {-0.35, "*PC1,-3;"}, {std::nan(""), "*PC1,0;"}, {1e300, "*PC1,2147483647;"},
      {-std::numeric_limits<double>::infinity(), "*PC1,-2147483648;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    CStrObMutoh01 mutoh;
    mutoh.m_dDryTimePerLayer = c.seconds;
    EXPECT_NE(RawBytes(mutoh).find(c.pc), std::string::npos) << RawBytes(mutoh);
  }
}

// Fields set directly to extremes still give single well-formed commands. INT_MAX + 128 is sent as
// 2147483775, infinite feeding saturates to *SA2147483647, and INT_MIN minus one is sent as
// -2147483649, with the empty text still followed by its comma.
TEST(StrObMutoh01Raw, StoredExtremesNeitherWrapNorBreakTheGrammar) {
  CStrObMutoh01 mutoh;
  mutoh.m_bMediaSettings = mutoh.m_bUseMedia = mutoh.m_bUseFeeding = 1;
  mutoh.m_nMediaNumber = INT_MAX;
  mutoh.m_dFeeding = std::numeric_limits<double>::infinity();
  mutoh.m_nFWSelector = INT_MIN;
  const std::string raw = RawBytes(mutoh);
  EXPECT_NE(raw.find("*MS2147483775;"), std::string::npos) << raw;
  EXPECT_NE(raw.find("*SA2147483647;"), std::string::npos) << raw;
  EXPECT_NE(raw.find("*FW-2147483649,;"), std::string::npos) << raw;

  // NaN feeding sends *SA0, matching the NaN handling of dry time per layer.
  mutoh.m_dFeeding = std::nan("");
  EXPECT_NE(RawBytes(mutoh).find("*SA0;"), std::string::npos);
}

// Text that passes goes out as UTF-8 with no escaping. Backslashes, commas and "*FF" without a
// semicolon are kept, and an empty text still sends "*FW2,;". Text that holds a semicolon, which
// ends every command here, or a control character such as ESC, LF, DEL or the C1 code 0x85, drops
// the whole *FW command and logs "*FW is not sent".
TEST(StrObMutoh01Raw, FWTextGoesOutByteForByteOrNotAtAll) {
  struct Case {
    const wchar_t* text;
    bool sent;
    std::string bytes;
  };
  const Case cases[] = {
      {L"Banner 3x1", true, "Banner 3x1"},
      {L"C:\\jobs\\033x", true, "C:\\jobs\\033x"},  // a backslash stays a backslash
      {L"Gr\u00fc\u00dfe \u65e5\u672c", true, "Gr\xc3\xbc\xc3\x9f" "e \xe6\x97\xa5\xe6\x9c\xac"},
      {L"a,b*FF", true, "a,b*FF"},
      {L"", true, ""},
      {L"end;*FF;", false, ""},
      {L"esc\x1b" L"E", false, ""},
      {L"two\nlines", false, ""},
      {L"del\x7f", false, ""},
      {L"c1\x85", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(kvx::WideToUtf8(c.text));
    // A capture per case means the empty-log check on accepted texts sees only this case's
    // records.
    kvx::test::ScopedLogCapture log;
    CStrObMutoh01 mutoh;
    // Selector 3 gives the "*FW2," prefix used in the expectation.
    mutoh.m_nFWSelector = 3;
    mutoh.m_strFWText = c.text;
    const std::string commands = Commands(RawBytes(mutoh));
    if (c.sent) {
      EXPECT_EQ(commands, kMutoh01Fixed + "*FW2," + c.bytes + ";");
      EXPECT_TRUE(log.sink().Records().empty());
    } else {
      EXPECT_EQ(commands, kMutoh01Fixed);
      EXPECT_TRUE(log.Contains(L"*FW is not sent"));
    }
  }
}

// Each case has weaving on with an index outside its list: 3 past three entries, -1 before them, 0
// in an empty list and INT_MAX past one entry. Producing the output must throw
// CInvalidArgException, and its message must hold "weaving mode N" and the list in double quotes.
TEST(StrObMutoh01Raw, OverlapIndexOutsideTheListThrowsNamingIndexAndList) {
  struct Case {
    const wchar_t* list;
    int mode;
  };
  for (const Case& c : {Case{L"1,2,3", 3}, Case{L"1,2,3", -1}, Case{L"", 0}, Case{L"4", INT_MAX}}) {
    SCOPED_TRACE(c.mode);
    CStrObMutoh01 mutoh;
    mutoh.m_bWeaving = 1;
    mutoh.m_strOverlapValues = c.list;
    mutoh.m_nWeavingMode = c.mode;
    try {
      RawBytes(mutoh);
      // FAIL runs only when RawBytes returns normally, so a missing exception is reported instead
      // of the case passing.
      FAIL() << "no exception";
    } catch (const CInvalidArgException& error) {
      CStringW index;
      index.Format(L"weaving mode %d", c.mode);
      EXPECT_NE(error.GetMessage().Find(index), -1) << error.GetMessage();
      EXPECT_NE(error.GetMessage().Find(L"\"" + CStringW(c.list) + L"\""), -1) << error.GetMessage();
    }
    // Without weaving the index is not looked at.
    mutoh.m_bWeaving = 0;
    // The same object that just threw now gives exactly the fixed commands, so the thrown call
    // left no state behind that affects later output.
    EXPECT_EQ(Commands(RawBytes(mutoh)), kMutoh01Fixed);
  }
}

// A newline in the overlap list is written into the message as the escape "\x0A", so neither
// what() nor GetMessage carries a raw line break.
TEST(StrObMutoh01Raw, ErrorMessageStaysOneLine) {
  CStrObMutoh01 mutoh;
  mutoh.m_bWeaving = 1;
  mutoh.m_strOverlapValues = L"1\n2";
  mutoh.m_nWeavingMode = 5;
  try {
    RawBytes(mutoh);
    FAIL() << "no exception";
  } catch (const CInvalidArgException& error) {
    EXPECT_EQ(std::string(error.what()).find('\n'), std::string::npos) << error.what();
    EXPECT_NE(error.GetMessage().Find(L"1\\x0A2"), -1) << error.GetMessage();
  }
}

// ListEntries splits at commas and trims each entry. An empty text gives no entries, while two
// commas in a row give an empty entry rather than being skipped.
TEST(StrObMutoh01Lists, EntriesAreTrimmedAndWeavingChoicesNeedAnOverlapValue) {
  EXPECT_TRUE(CStrObMutoh01::ListEntries(L"").empty());
  EXPECT_EQ(CStrObMutoh01::ListEntries(L" a ,b,, c"), (std::vector<CStringW>{L"a", L"b", L"", L"c"}));

  CStrObMutoh01 mutoh;
  // WeavingChoices returns the weave names cut to the number of overlap values. Three names with
  // two values give the first two names, four values still give only the three names that exist,
  // and no values give none.
  mutoh.m_strWeaveNames = L"Fine, Normal , Fast";
  mutoh.m_strOverlapValues = L"3,4";
  EXPECT_EQ(mutoh.WeavingChoices(), (std::vector<CStringW>{L"Fine", L"Normal"}));
  mutoh.m_strOverlapValues = L"3,4,5,6";
  EXPECT_EQ(mutoh.WeavingChoices().size(), 3u);
  mutoh.m_strOverlapValues = L"";
  EXPECT_TRUE(mutoh.WeavingChoices().empty());
}

// --- CStrObMutoh01: the record ---

// A version 1 record after the class name and version: every int holds its
// position, the doubles 6.5 and 21.25, the texts their names.
std::string Mutoh01FieldsOfVersion1() {
  // The ints are numbered 1 to 45 in record order, with 6 skipped where the first double stands,
  // so a field read from the wrong place shows a wrong number in the assertions below.
  std::string fields;
  for (int i = 1; i <= 5; ++i) fields += Int32(i);
  fields += Double(6.5);
  for (int i = 7; i <= 25; ++i) fields += Int32(i);
  fields += Text("text1");
  fields += Int32(26) + Int32(27);
  fields += Double(21.25);
  for (int i = 28; i <= 36; ++i) fields += Int32(i);
  fields += Text("text2") + Text("text3");
  for (int i = 37; i <= 44; ++i) fields += Int32(i);
  // The tail holds the *FW text, the int 45 that ends up in m_nRMValue1, and then four texts, of
  // which the last, "8,9", is the overlap list.
  fields += Text("fw") + Int32(45) + Text("Heads 1234,Heads 5678") + Text("1,2") + Text("W1,W2") + Text("8,9");
  return fields;
}

TEST(StrObMutoh01Record, VersionOneReadsEveryFieldAndHasNoHeadSetValue) {
  CStrObMutoh01 mutoh;
  mutoh.m_nHeadSetValue = 12;  // a version 1 record must not keep what the object held
  const std::string record = Text("CStrObMutoh01") + Int32(1) + Mutoh01FieldsOfVersion1();
  CStringA bytes(record + Int32(99));  // a following record's bytes stay unread
  CReadMemoryStream stream(bytes);
  CStringA className;
  // Load starts at the version number, so the class name is taken off the stream first with
  // ReadString.
  CStrOb::ReadString(&stream, className);
  mutoh.Load(&stream);
  EXPECT_EQ(stream.Position(), record.size());

  // The spot checks tie positions to fields. Int 1 is the pass count, the first double is the dry
  // time per layer, int 7 is the layer count and int 25 is the thickness. 26 and 27, read right
  // after text1, are the head height and stiffness.
  EXPECT_EQ(mutoh.m_nPasses, 1);
  EXPECT_EQ(mutoh.m_dDryTimePerLayer, 6.5);
  EXPECT_EQ(mutoh.m_nLayers, 7);
  EXPECT_EQ(mutoh.m_nRMValue3, 15);
  EXPECT_EQ(mutoh.m_nThickness, 25);
  EXPECT_EQ(mutoh.m_strText1, L"text1");
  EXPECT_EQ(mutoh.m_nHeadHeight, 26);
  EXPECT_EQ(mutoh.m_nStiffness, 27);
  EXPECT_EQ(mutoh.m_dFeeding, 21.25);
  // A flag read from a record keeps the full int, here 28, rather than being reduced to 0 or 1.
  EXPECT_EQ(mutoh.m_bUseHeaterA, 28);
  EXPECT_EQ(mutoh.m_nHeaterDTemp, 35);
  EXPECT_EQ(mutoh.m_nFWSelector, 36);
  EXPECT_EQ(mutoh.m_strText3, L"text3");
  // Ints 37 to 44 fill eight reserved entries, the last landing in index 7.
  EXPECT_EQ(mutoh.m_nReserved[7], 44);
  EXPECT_EQ(mutoh.m_strFWText, L"fw");
  EXPECT_EQ(mutoh.m_nRMValue1, 45);
  EXPECT_EQ(mutoh.m_strHeadSetNames, L"Heads 1234,Heads 5678");
  EXPECT_EQ(mutoh.m_strOverlapValues, L"8,9");
  EXPECT_EQ(mutoh.m_nHeadSetValue, CStrObMutoh01::kNoHeadSet);
}

// Saving writes version 2: the version 1 fields in the same order, with the head set value, here
// 46, appended. Loading that record and saving again gives identical bytes.
TEST(StrObMutoh01Record, VersionTwoSavesTheHeadSetValueLastAndLoadsBackUnchanged) {
  CStrObMutoh01 mutoh;
  LoadFromBytes(mutoh, Text("CStrObMutoh01") + Int32(1) + Mutoh01FieldsOfVersion1());
  mutoh.m_nHeadSetValue = 46;
  const std::string record = SaveToBytes(mutoh);
  EXPECT_EQ(record, Text("CStrObMutoh01") + Int32(2) + Mutoh01FieldsOfVersion1() + Int32(46));

  CStrObMutoh01 loaded;
  LoadFromBytes(loaded, record);
  EXPECT_EQ(SaveToBytes(loaded), record);
  EXPECT_EQ(loaded.m_nHeadSetValue, 46);
}

// --- CStrObMutohValuejet: the prologue ---

TEST(StrObMutohValuejetRaw, DefaultsGiveTheWholePrologueByteForByte) {
  // Unlike CStrObMutoh01, this prologue puts an *ID command between the leading bytes and *TM1;.
  // With nothing set, only *PQ, *IP with an empty first field, and *PC are sent.
  CStrObMutohValuejet valuejet;
  EXPECT_EQ(RawBytes(valuejet), "\x07Mutoh_PM*ID250;*TM1;*PQ0;*IP,0;*PC0,0;*FF;");
}

// Model codes 3, 7, 9, 10, 11 and 12 select their own *ID numbers, with 9 and 10 sharing 280.
// Every other code tested (0, 8, -1, 13 and INT_MAX) falls back to *ID250.
TEST(StrObMutohValuejetRaw, ModelCodeSelectsTheIdentification) {
  struct Case {
    int modelCode;
    const char* id;
  };
  const Case cases[] = {{3, "*ID251;"},  {7, "*ID252;"},  {9, "*ID280;"},      {10, "*ID280;"},
                        {11, "*ID270;"}, {12, "*ID260;"}, {0, "*ID250;"},      {8, "*ID250;"},
                        {-1, "*ID250;"}, {13, "*ID250;"}, {INT_MAX, "*ID250;"}};
  for (const Case& c : cases) {
    CStrObMutohValuejet valuejet;
    valuejet.m_nModelCode = c.modelCode;
    // The leading bytes take 9 characters, "*ID250;" takes 7 and "*TM1;" takes 5. Since every *ID
    // number here has three digits, the first 21 bytes always cover the identification and the
    // *TM1; after it.
    EXPECT_EQ(RawBytes(valuejet).substr(0, 21), std::string("\x07Mutoh_PM") + c.id + "*TM1;") << c.modelCode;
  }
}

// This uses the same table approach as for CStrObMutoh01. The expectations show *MS placed before
// *PQ, *IP and *PC, and every optional group appended after *PC.
TEST(StrObMutohValuejetRaw, SettingsReachTheirCommandsInOrder) {
  struct Case {
    const char* setting;
    std::function<void(CStrObMutohValuejet&)> apply;
    std::string commands;
  };
  const Case cases[] = {
      {"media number as it is",
       [](CStrObMutohValuejet& o) {
         // Unlike in CStrObMutoh01, the media number goes out unchanged, so 7 becomes *MS7, placed
         // before *PQ.
         o.m_bSendMedia = 1;
         o.m_nMediaNumber = 7;
       },
       "*MS7;*PQ0;*IP,0;*PC0,0;"},
      {"quality, interlace, print count, dry time x 5",
       [](CStrObMutohValuejet& o) {
         // Quality and print count are sent as they are, and interlace goes in the second *IP
         // field after an empty first one. Dry time is multiplied by five, so 2 s gives *PC3,10.
         o.m_nQuality = 2;
         o.m_nInterlace = 4;
         o.m_nPrintCount = 3;
         o.m_dDryTime = 2;
       },
       "*PQ2;*IP,4;*PC3,10;"},
      {"heaters: each 0 while off",
       [](CStrObMutohValuejet& o) {
         // With heater values on, all three heater commands go out in the order *FH, *PH, *DH.
         // Heater 2 is off, so *PH0 is sent even though its temperature is 41.
         o.m_bSendHeaterValues = o.m_bHeater1On = o.m_bHeater3On = 1;
         o.m_nHeater1Temp = 40;
         o.m_nHeater2Temp = 41;
         o.m_nHeater3Temp = 45;
       },
       "*PQ0;*IP,0;*PC0,0;*FH40;*PH0;*DH45;"},
      {"heaters on but not sent",
       [](CStrObMutohValuejet& o) {
         // Without m_bSendHeaterValues no heater command appears, however the individual heater
         // switches are set.
         o.m_bHeater1On = o.m_bAirHeaterAllowed = o.m_bAirHeaterOn = 1;
         o.m_nHeater1Temp = 40;
       },
       "*PQ0;*IP,0;*PC0,0;"},
      {"air heater when allowed, 0 while off",
       [](CStrObMutohValuejet& o) {
         // An allowed but switched-off air heater adds *AH0 after the three heater commands.
         o.m_bSendHeaterValues = o.m_bAirHeaterAllowed = 1;
         o.m_nAirHeaterTemp = 50;
       },
       "*PQ0;*IP,0;*PC0,0;*FH0;*PH0;*DH0;*AH0;"},
      {"air heater on",
       [](CStrObMutohValuejet& o) {
         o.m_bSendHeaterValues = o.m_bAirHeaterAllowed = o.m_bAirHeaterOn = 1;
         o.m_nAirHeaterTemp = 50;
       },
       "*PQ0;*IP,0;*PC0,0;*FH0;*PH0;*DH0;*AH50;"},
      {"air heater not allowed",
       [](CStrObMutohValuejet& o) {
         // When the air heater is not allowed, *AH is left out entirely even though the heater is
         // on.
         o.m_bSendHeaterValues = o.m_bAirHeaterOn = 1;
         o.m_nAirHeaterTemp = 50;
       },
       "*PQ0;*IP,0;*PC0,0;*FH0;*PH0;*DH0;"},
      {"*EF and head movement",
       [](CStrObMutohValuejet& o) {
         // *EF and *SW each follow their own switch, and both on give *EF2;*SW3;.
         o.m_bEF = o.m_bUseMoveHead = 1;
         o.m_nEFValue = 2;
         o.m_nHeadMovement = 3;
       },
       "*PQ0;*IP,0;*PC0,0;*EF2;*SW3;"},
      {"list positions minus one",
       [](CStrObMutohValuejet& o) {
         // In list mode 1 each position is sent minus one, *IS first: 4 gives *IS3 and 1 gives
         // *DE0.
         o.m_nListMode = 1;
         o.m_nISPosition = 4;
         o.m_nDEPosition = 1;
       },
       "*PQ0;*IP,0;*PC0,0;*IS3;*DE0;"},
      {"list positions 0 are not sent",
       [](CStrObMutohValuejet& o) {
         // Position 0, the default for *IS, and INT_MIN for *DE both send nothing, so no negative
         // or wrapped index appears.
         o.m_nListMode = 1;
         o.m_nDEPosition = INT_MIN;
       },
       "*PQ0;*IP,0;*PC0,0;"},
      {"list positions outside list mode 1",
       [](CStrObMutohValuejet& o) {
         // Positions are sent only in list mode 1. Mode 2 with an IS position of 4 sends nothing.
         o.m_nListMode = 2;
         o.m_nISPosition = 4;
       },
       "*PQ0;*IP,0;*PC0,0;"},
      {"*PA",
       [](CStrObMutohValuejet& o) {
         o.m_bPA = 1;
         o.m_nPAValue = 6;
       },
       "*PQ0;*IP,0;*PC0,0;*PA6;"},
      {"*SF mode 1 sends 0",
       [](CStrObMutohValuejet& o) {
         // *SF has two decimals, and each expected value is five characters wide. Mode 1 sends "
         // 0.00" whatever value is stored.
         o.m_bSF = 1;
         o.m_nSFMode = 1;
         o.m_dSFValue = 1.5;
       },
       "*PQ0;*IP,0;*PC0,0;*SF 0.00;"},
      {"*SF mode 2 sends the value",
       [](CStrObMutohValuejet& o) {
         // Mode 2 sends the stored value, so 1.5 goes out as " 1.50".
         o.m_bSF = 1;
         o.m_nSFMode = 2;
         o.m_dSFValue = 1.5;
       },
       "*PQ0;*IP,0;*PC0,0;*SF 1.50;"},
      {"*SF mode 0 is not sent",
       [](CStrObMutohValuejet& o) {
         // Mode 0, the default, keeps *SF out even when it is switched on.
         o.m_bSF = 1;
         o.m_dSFValue = 1.5;
       },
       "*PQ0;*IP,0;*PC0,0;"},
      {"*SF NaN as 0",
       [](CStrObMutohValuejet& o) {
         // Mode 3 also sends the value, and NaN is written as 0.00 rather than as non-numeric
         // text.
         o.m_bSF = 1;
         o.m_nSFMode = 3;
         o.m_dSFValue = std::nan("");
       },
       "*PQ0;*IP,0;*PC0,0;*SF 0.00;"},
      {"*PK carries its value when the count is 1 or more",
       [](CStrObMutohValuejet& o) {
         // With a count of 1, the value goes out as the first *PK field, followed by 0.
         o.m_bPK = 1;
         o.m_nPKCount = 1;
         o.m_nPKValue = 9;
       },
       "*PQ0;*IP,0;*PC0,0;*PK9,0;"},
      {"*PK count 0",
       [](CStrObMutohValuejet& o) {
         // Count 0, the default, suppresses *PK even though it is switched on.
         o.m_bPK = 1;
         o.m_nPKValue = 9;
       },
       "*PQ0;*IP,0;*PC0,0;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    CStrObMutohValuejet valuejet;
    c.apply(valuejet);
    EXPECT_EQ(Commands(RawBytes(valuejet)), c.commands);
  }
}

// Dry time is multiplied by five before the whole number is taken, so the fraction still counts:
// 2.5 gives 12 and 0.3 gives 1. NaN gives 0, and 1e12 stops at INT_MAX.
TEST(StrObMutohValuejetRaw, DryTimeKeepsItsFractionAndSaturates) {
  struct Case {
    double seconds;
    const char* pc;
  };
  const Case cases[] = {{2.5, "*PC0,12;"}, {2.0, "*PC0,10;"},     {0.3, "*PC0,1;"},
                        {std::nan(""), "*PC0,0;"}, {1e12, "*PC0,2147483647;"}};
  for (const Case& c : cases) {
    CStrObMutohValuejet valuejet;
    valuejet.m_dDryTime = c.seconds;
    EXPECT_NE(RawBytes(valuejet).find(c.pc), std::string::npos) << c.seconds << ": " << RawBytes(valuejet);
  }
}

// Numbers with a fraction keep their decimal point when the host has set a
// locale with a decimal comma (skipped where none is installed).
TEST(MutohRaw, DecimalPointsStayUnderACommaDecimalLocale) {
  // The values under test are Valuejet's *SF value and CStrObMutoh01's scaled feeding and dry time
  // per layer, all produced while a comma locale is active.
  CStrObMutohValuejet valuejet;
  valuejet.m_bSF = 1;
  valuejet.m_nSFMode = 2;
  valuejet.m_dSFValue = 12.345;
  CStrObMutoh01 mutoh;
  mutoh.m_bMediaSettings = mutoh.m_bUseFeeding = 1;
  mutoh.m_dFeeding = 1.26;
  mutoh.m_dDryTimePerLayer = 2.5;
  std::string sf, sa;
  {
    // The bytes are captured inside this block, while the locale object is alive. The checks below
    // run after it has been destroyed.
    kvx::test::ScopedCommaDecimalLocale comma;
    if (!comma.Active()) GTEST_SKIP() << "no locale with a decimal comma is installed";
    sf = RawBytes(valuejet);
    sa = RawBytes(mutoh);
  }
  // 12.345 is sent as "12.35", with a point and no leading space, and five characters wide like "
  // 1.50". Feeding 1.26 goes out as 126 and 2.5 s as 25 tenths.
  EXPECT_NE(sf.find("*SF12.35;"), std::string::npos) << sf;
  EXPECT_NE(sa.find("*SA126;"), std::string::npos) << sa;
  EXPECT_NE(sa.find("*PC1,25;"), std::string::npos) << sa;
}

// --- CStrObMutohValuejet: the record ---

// The fields of version 0 (as far as version 1 goes): 1 to 13 ints holding
// their position, the dry time, then six ints.
std::string ValuejetFieldsOfVersion0(int interlace) {
  // The interlace value comes first so that tests can choose what an older record stores. The
  // remaining ints count positions 2 to 19, with the double 2.5 in position 14.
  std::string fields = Int32(interlace);
  for (int i = 2; i <= 13; ++i) fields += Int32(i);
  fields += Double(2.5);
  for (int i = 15; i <= 19; ++i) fields += Int32(i);
  return fields;
}

// Each version adds its fields after those of the previous one: version 2 adds three ints, version
// 3 three, version 4 two and version 5 nothing. Version 6 adds two ints, the double 1.25 at
// position 30 and three ints.
std::string ValuejetRecord(int version, int interlace) {
  std::string record = Text("CStrObMutohValuejet") + Int32(version) + ValuejetFieldsOfVersion0(interlace);
  if (version >= 2) record += Int32(20) + Int32(21) + Int32(22);
  if (version >= 3) record += Int32(23) + Int32(24) + Int32(25);
  if (version >= 4) record += Int32(26) + Int32(27);
  if (version >= 6) record += Int32(28) + Int32(29) + Double(1.25) + Int32(31) + Int32(32) + Int32(33);
  return record;
}

// The spot checks place the first int in m_nInterlace, position 19 in m_nReserved, 22 in the air
// heater allowance, 25 in the DE position, 27 in the *PA switch and 33 in the *PK value. Saving
// then writes the same version 6 bytes back.
TEST(StrObMutohValuejetRecord, VersionSixSavesEveryFieldInOrderAndLoadsBackUnchanged) {
  CStrObMutohValuejet valuejet;
  LoadFromBytes(valuejet, ValuejetRecord(6, 1));
  EXPECT_EQ(valuejet.m_nInterlace, 1);
  EXPECT_EQ(valuejet.m_dDryTime, 2.5);
  EXPECT_EQ(valuejet.m_nReserved, 19);
  EXPECT_EQ(valuejet.m_bAirHeaterAllowed, 22);
  EXPECT_EQ(valuejet.m_nDEPosition, 25);
  EXPECT_EQ(valuejet.m_bPA, 27);
  EXPECT_EQ(valuejet.m_dSFValue, 1.25);
  EXPECT_EQ(valuejet.m_nPKValue, 33);
  EXPECT_EQ(SaveToBytes(valuejet), ValuejetRecord(6, 1));
}

// Records before version 5 get their stored interlace raised by one on load, so 0 becomes 1 and 3
// becomes 4, while INT_MAX stays INT_MAX instead of wrapping. Versions 5 and 6 keep the value as
// stored.
TEST(StrObMutohValuejetRecord, OlderVersionsMoveTheInterlaceValueAndZeroTheLaterFields) {
  struct Case {
    int version;
    int storedInterlace;
    int interlace;
  };
  const Case cases[] = {{0, 0, 1}, {1, 0, 1}, {2, 3, 4}, {4, 0, 1}, {4, INT_MAX, INT_MAX}, {5, 0, 0}, {6, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    CStrObMutohValuejet valuejet;
    LoadFromBytes(valuejet, ValuejetRecord(6, 7));  // fields the older record lacks must not keep these
    LoadFromBytes(valuejet, ValuejetRecord(c.version, c.storedInterlace));
    EXPECT_EQ(valuejet.m_nInterlace, c.interlace);
    // The model code sits at position 18 in the version 0 fields, so every version reads it.
    EXPECT_EQ(valuejet.m_nModelCode, 18);
    // Each later field is zero when the record's version predates it, not the value left by the
    // version 6 load before.
    EXPECT_EQ(valuejet.m_nAirHeaterTemp, c.version >= 2 ? 21 : 0);
    EXPECT_EQ(valuejet.m_nISPosition, c.version >= 3 ? 24 : 0);
    EXPECT_EQ(valuejet.m_nPAValue, c.version >= 4 ? 26 : 0);
    EXPECT_EQ(valuejet.m_dSFValue, c.version >= 6 ? 1.25 : 0.0);
    EXPECT_EQ(valuejet.m_nPKValue, c.version >= 6 ? 33 : 0);
  }
}

// --- both records ---

TEST(MutohRecords, ANewerVersionIsRejected) {
  // A record with a version above the newest its class knows is refused: 2 for CStrObMutoh01 and 6
  // for CStrObMutohValuejet, per the messages. Loading throws a CStringW that names the Load
  // function and both versions, and the same text must reach the log.
  struct Case {
    std::function<std::unique_ptr<CStrOb>()> make;
    std::string record;
    const wchar_t* function;
    const wchar_t* versions;
  };
  const Case cases[] = {
      {[] { return std::make_unique<CStrObMutoh01>(); },
       Text("CStrObMutoh01") + Int32(3) + Mutoh01FieldsOfVersion1() + Int32(0), L"CStrObMutoh01::Load",
       L"expected version is 2; actual is 3"},
      {[] { return std::make_unique<CStrObMutohValuejet>(); }, ValuejetRecord(7, 0), L"CStrObMutohValuejet::Load",
       L"expected version is 6; actual is 7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(kvx::WideToUtf8(c.function));
    kvx::test::ScopedLogCapture log;
    std::unique_ptr<CStrOb> object = c.make();
    try {
      LoadFromBytes(*object, c.record);
      FAIL() << "a newer record was accepted";
    } catch (const CStringW& message) {
      EXPECT_NE(message.Find(c.function), -1) << message;
      EXPECT_NE(message.Find(c.versions), -1) << message;
      EXPECT_TRUE(log.Contains(message));
    }
  }
}

// The sources get non-default values and a journal text. CopyData from the same class must give
// identical saved bytes without the journal. CopyData from the other class must leave the target
// equal to a new object.
TEST(MutohRecords, CopyDataTakesEveryFieldFromTheSameClassOnly) {
  CStrObMutoh01 mutoh;
  LoadFromBytes(mutoh, Text("CStrObMutoh01") + Int32(1) + Mutoh01FieldsOfVersion1());
  mutoh.m_nHeadSetValue = 46;
  mutoh.m_strJournal = L"not copied";
  CStrObMutohValuejet valuejet;
  LoadFromBytes(valuejet, ValuejetRecord(6, 3));
  valuejet.m_strJournal = L"not copied";

  struct Case {
    CStrOb* source;
    CStrOb* otherClass;
    std::function<std::unique_ptr<CStrOb>()> make;
  };
  const Case cases[] = {
      {&mutoh, &valuejet, [] { return std::make_unique<CStrObMutoh01>(); }},
      {&valuejet, &mutoh, [] { return std::make_unique<CStrObMutohValuejet>(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source->GetRuntimeClass()->m_lpszClassName);
    std::unique_ptr<CStrOb> target = c.make();
    // The saved record matching the source's covers every persisted field, including the head set
    // value set after the load.
    target->CopyData(*c.source);
    EXPECT_EQ(SaveToBytes(*target), SaveToBytes(*c.source));
    EXPECT_TRUE(target->GetJournalString().IsEmpty());

    std::unique_ptr<CStrOb> untouched = c.make();
    // A source of the other class changes nothing, so the target still saves the same bytes as a
    // fresh object.
    untouched->CopyData(*c.otherClass);
    EXPECT_EQ(SaveToBytes(*untouched), SaveToBytes(*c.make()));
  }
}

}  // namespace
