// The cutter and path objects: cutter commands of the three kinds of cutter,
// the cutter record across its eleven versions, the path's commands through
// its transformations, and the path record with its bounded counts.
#include <kvxspooldata/devices/cutter/StrObCut.h>
#include <kvxspooldata/devices/cutter/StrObPath.h>
#include <kvxspooldata/platform/StringException.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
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

// --- CStrObCut: commands ---

// A standard cutter with every command template.
CStrObCut StandardCutter() {
  // Every template takes a single %d, and all three flags are on, so tool, pressure, speed and
  // acceleration commands are all sent before the tail.
  CStrObCut cut;
  cut.m_nTool = 2;
  cut.m_strToolCmd = "T%d;";
  cut.m_nPressure = 80;
  cut.m_strPressureCmd = "FS%d;";
  cut.m_nSpeed = 30;
  cut.m_strSpeedCmd = "VS%d;";
  cut.m_nAccel = 3;
  cut.m_strAccelCmd = "AS%d;";
  cut.m_bHasPressureCmd = cut.m_bHasSpeedCmd = cut.m_bHasAccelCmd = 1;
  cut.m_strTail = "PU;";
  return cut;
}

// A cutting plotter with distinct values.
CStrObCut CuttingPlotter() {
  // The values are distinct, so each can be found in its place in the "!" commands. No standard
  // templates are set.
  CStrObCut cut;
  cut.m_bRoland = 1;
  cut.m_nSpeed = 20;
  cut.m_nPressure = 90;
  cut.m_nBladeOffset = 250;
  cut.m_nHalfCutLength = 8;
  cut.m_nHalfCutForce = 30;
  cut.m_nPerfLength = 200;
  cut.m_nPerfForce = 140;
  cut.m_strTail = "TAIL";
  return cut;
}

TEST(StrObCutRaw, EachKindOfCutterSendsItsCommands) {
  struct Case {
    const char* what;
    // make builds the cutter. bytes is what both RawBytes and GetString must produce.
    std::function<CStrObCut()> make;
    std::string bytes;
  };
  const Case cases[] = {
      {"standard: tool, pressure, speed, acceleration, tail", StandardCutter, "T2;FS80;VS30;AS3;PU;"},
      {"standard: a negative tool sends no tool command",
       [] {
         CStrObCut c = StandardCutter();
         // A negative tool number leaves out only the tool command.
         c.m_nTool = -1;
         return c;
       },
       "FS80;VS30;AS3;PU;"},
      {"standard: values that are not set leave their commands out",
       [] {
         CStrObCut c = StandardCutter();
         // kNotSet, -1000 in a new object, leaves out the command for that value.
         c.m_nPressure = c.m_nSpeed = c.m_nAccel = CStrObCut::kNotSet;
         return c;
       },
       "T2;PU;"},
      {"standard: without their flags the commands stay out",
       [] {
         CStrObCut c = StandardCutter();
         // With the flags at 0, the pressure, speed and acceleration commands are left out even
         // though their values are set. Tool and tail have no flag.
         c.m_bHasPressureCmd = c.m_bHasSpeedCmd = c.m_bHasAccelCmd = 0;
         return c;
       },
       "T2;PU;"},
      {"standard: empty templates send nothing",
       [] {
         CStrObCut c = StandardCutter();
         // An empty template sends nothing and does not affect the other commands.
         c.m_strToolCmd.Empty();
         c.m_strSpeedCmd.Empty();
         return c;
       },
       "FS80;AS3;PU;"},
      {"standard: texts are not escape-processed",
       [] {
         CStrObCut c = StandardCutter();
         // Cutter texts go out verbatim, and backslash sequences stay as text, unlike Aleph's
         // commands.
         c.m_strToolCmd = "\\033T%d\\n";
         c.m_strTail = "\\x41";
         return c;
       },
       "\\033T2\\nFS80;VS30;AS3;\\x41"},
      {"standard: a template without conversions", [] {
         CStrObCut c = StandardCutter();
         // A template without a conversion is sent as it is, and its value is ignored.
         c.m_strAccelCmd = "AS;";
         return c;
       },
       "T2;FS80;VS30;AS;PU;"},
      {"plotter: conditions with tool 0", [] {
         // With conditions on, the plotter sends "!ST" for the tool, then VS for speed, "!FS" for
         // force and "!PE" for half-cut and perforation, each ending in ";\n", then the tail. Tool
         // type 0 sends "!ST0".
         CStrObCut c = CuttingPlotter();
         c.m_bSendConditions = 1;
         c.m_nToolType = 0;
         return c;
       },
       "!ST0;\nVS20;\n!FS90;\n!PE0,8,30,200;\nTAIL"},
      {"plotter: conditions with tool 1 and perforation: the perforation force", [] {
         // With perforation on, "!FS" carries the perforation force 140 instead of the pressure
         // 90, and the first "!PE" field becomes 1. The other "!PE" fields are the half-cut length
         // 8, the half-cut force 30 and the perforation length 200.
         CStrObCut c = CuttingPlotter();
         c.m_bSendConditions = c.m_bPerforate = 1;
         c.m_nToolType = 1;
         return c;
       },
       "!ST1;\nVS20;\n!FS140;\n!PE1,8,30,200;\nTAIL"},
      {"plotter: another tool sends the blade offset", [] {
         // Tool type 2 sends "!ST1" followed by the blade offset 250.
         CStrObCut c = CuttingPlotter();
         c.m_bSendConditions = 1;
         c.m_nToolType = 2;
         return c;
       },
       "!ST1,250;\nVS20;\n!FS90;\n!PE0,8,30,200;\nTAIL"},
      {"plotter: perforation without conditions sends its force after !PE", [] {
         // Without conditions only "!PE" is sent. With perforation on, "!FS140" follows it instead
         // of preceding it.
         CStrObCut c = CuttingPlotter();
         c.m_bPerforate = 1;
         return c;
       },
       "!PE1,8,30,200;\n!FS140;\nTAIL"},
      {"plotter: neither conditions nor perforation", CuttingPlotter, "!PE0,8,30,200;\nTAIL"},
      {"plotter: the standard templates are not sent", [] {
         // With the plotter flag set, the standard templates are ignored. "!PE" shows zeros
         // because the half-cut and perforation values of a new object are 0.
         CStrObCut c = StandardCutter();
         c.m_bRoland = 1;
         return c;
       },
       "!PE0,0,0,0;\nPU;"},
      {"FlexCut: only the tail, whatever else is set", [] {
         CStrObCut c = StandardCutter();
         // m_bExtended overrides every other flag, so only the tail is sent.
         c.m_bExtended = c.m_bRoland = c.m_bSendConditions = c.m_bPerforate = 1;
         return c;
       },
       "PU;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kvx::test::ScopedLogCapture log;
    CStrObCut cut = c.make();
    // RawBytes and GetString must agree, and no error may be logged.
    EXPECT_EQ(RawBytes(cut), c.bytes);
    EXPECT_EQ(cut.GetString().str(), c.bytes);
    EXPECT_EQ(log.Errors(), 0);
  }
}

TEST(StrObCutRaw, ARefusedTemplateIsLeftOutAndLoggedOnce) {
  // A cutter template is accepted only with a single int conversion such as %d. %s, %n, two
  // conversions, %f and %lld are refused. The refused speed command is left out, the other
  // commands are still sent, and one error names the function, the field and the template.
  const char* refused[] = {"VS%s;", "VS%d%n;", "VS%d,%d;", "VS%f;", "VS%lld;"};
  for (const char* text : refused) {
    SCOPED_TRACE(text);
    kvx::test::ScopedLogCapture log;
    CStrObCut cut = StandardCutter();
    cut.m_strSpeedCmd = text;
    EXPECT_EQ(RawBytes(cut), "T2;FS80;AS3;PU;");
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_TRUE(log.Contains(L"CStrObCut::GenRawData"));
    EXPECT_TRUE(log.Contains(L"m_strSpeedCmd \"" + CStringW(text) + L"\""));
  }
}

TEST(StrObCut, NoDialogSlotNoCopyAndTheDialogFollowsTheFlags) {
  CStrObCut cut;
  // The cutter offers no modal dialog and no property pages. CopyData from a fully set cutter
  // leaves the target equal to a new object.
  EXPECT_EQ(cut.CanCreateModalDialog(), 0);
  EXPECT_EQ(cut.GetNumPropertyPage(), 0);
  CStrObCut source = StandardCutter();
  cut.CopyData(source);
  EXPECT_EQ(SaveToBytes(cut), SaveToBytes(*std::make_unique<CStrObCut>()));

  // The dialog id is 20742 by default and 20776 with the plotter flag. With m_bExtended it is
  // 20775, whatever the plotter flag.
  EXPECT_EQ(cut.ModalDialogId(), 20742);
  cut.m_bRoland = 1;
  EXPECT_EQ(cut.ModalDialogId(), 20776);
  cut.m_bExtended = 1;
  EXPECT_EQ(cut.ModalDialogId(), 20775);
  cut.m_bRoland = 0;
  EXPECT_EQ(cut.ModalDialogId(), 20775);
}

// --- CStrObCut: the record ---

// A version-10 record whose every field holds a value of its own, in the
// order the versions add them.
std::string CutFields(int version) {
  // Each value is unique and they mostly count upward, so a shifted or swapped field in the reader
  // changes the saved bytes or fails a check.
  std::string f;
  // Versions 0 and 1.
  f += Int32(1) + Text("T%d;") + Int32(2) + Text("VS%d;") + Int32(3) + Int32(4) + Int32(5) + Text("10,20") +
       Text("speed text") + Int32(6) + Text("FS%d;") + Int32(7) + Int32(8) + Int32(9) + Text("") +
       Text("pressure text") + Text("TAIL");
  // Version 2 adds one UTF-8 text, which loads into the wide m_strPathName.
  if (version >= 2) f += Text("path \xc3\xa4");
  if (version >= 3) f += Int32(11) + Int32(12) + Int32(13) + Int32(14);
  // Version 4 adds three single bytes, not integers.
  if (version >= 4) f += std::string("\x15\x16\x17", 3);
  if (version >= 5) f += Int32(18) + Text("v5") + Int32(19) + Int32(20) + Int32(21) + Int32(22);
  if (version >= 6) {
    f += Int32(23) + Int32(24) + Int32(25) + Int32(26) + Int32(27) + Int32(28) + Text("up speed") + Int32(29) +
         Int32(30) + Text("up accel") + Int32(31) + Int32(32) + Text("accel");
    // Seven integers, 33 to 39.
    for (int i = 0; i < 7; ++i) f += Int32(33 + i);
    f += Text("s1") + Text("s2") + Text("s3") + Text("s4") + Text("AS%d;") + Text("s6");
  }
  if (version >= 7) f += Text("v7") + Int32(40);
  if (version >= 8) {
    // Eleven integers, 41 to 51.
    for (int i = 0; i < 11; ++i) f += Int32(41 + i);
  }
  if (version >= 9) f += Int32(52);
  if (version >= 10) f += Int32(53) + Int32(54) + Text("t1") + Text("t2");
  return f;
}

// The record is the class name, the version and the fields that version holds.
std::string CutRecord(int version) { return Text("CStrObCut") + Int32(version) + CutFields(version); }

TEST(StrObCutRecord, Version10ReadsEveryFieldInOrderAndSavesItBack) {
  CStrObCut cut;
  LoadFromBytes(cut, CutRecord(10));
  // A full version-10 record must save back byte for byte.
  EXPECT_EQ(SaveToBytes(cut), CutRecord(10));
  // The fields named by their place.
  EXPECT_EQ(cut.m_nTool, 1);
  EXPECT_EQ(cut.m_strSpeedValues, "10,20");
  EXPECT_EQ(cut.m_nPressure, 6);
  EXPECT_EQ(cut.m_strTail, "TAIL");
  EXPECT_EQ(cut.m_strPathName, CStringW(L"path \u00e4"));
  // Worked positions: 11 is the first of version 3's four integers, 0x17 is the third byte of
  // version 4, and 48 is the eighth of version 8's eleven integers.
  EXPECT_EQ(cut.m_nSpeedPage, 11);
  EXPECT_EQ(cut.m_bPressureOn, 14);
  EXPECT_EQ(cut.m_byV4Byte3, 0x17);
  EXPECT_EQ(cut.m_nHalfCutLength, 20);
  EXPECT_EQ(cut.m_nHalfCutForce, 21);
  EXPECT_EQ(cut.m_nPerfLength, 22);
  EXPECT_EQ(cut.m_bExtended, 23);
  EXPECT_EQ(cut.m_bPerfLengthOn, 24);
  EXPECT_EQ(cut.m_bToolUpSpeedOn, 27);
  EXPECT_EQ(cut.m_nToolUpSpeed, 28);
  EXPECT_EQ(cut.m_bToolUpAccelOn, 29);
  EXPECT_EQ(cut.m_nToolUpAccel, 30);
  EXPECT_EQ(cut.m_bAccelOn, 31);
  EXPECT_EQ(cut.m_nAccel, 32);
  EXPECT_EQ(cut.m_strAccelCmd, "AS%d;");
  EXPECT_EQ(cut.m_bRoland, 41);
  EXPECT_EQ(cut.m_bSendConditions, 42);
  EXPECT_EQ(cut.m_bPerforate, 43);
  EXPECT_EQ(cut.m_nBladeOffset, 44);
  EXPECT_EQ(cut.m_nToolType, 45);
  EXPECT_EQ(cut.m_bHasPressureCmd, 48);
  EXPECT_EQ(cut.m_bHasSpeedCmd, 49);
  EXPECT_EQ(cut.m_bHasAccelCmd, 50);
  EXPECT_EQ(cut.m_nPerfForce, 51);
  EXPECT_EQ(cut.m_strV10Text2, "t2");
}

TEST(StrObCutRecord, OlderVersionsKeepTheDefaultsOfLaterFields) {
  const CStrObCut fresh;
  // For each version from 0 to 10, fields added after that version keep the values of a new
  // object.
  for (int version = 0; version <= 10; ++version) {
    SCOPED_TRACE("version " + std::to_string(version));
    CStrObCut cut;
    LoadFromBytes(cut, CutRecord(version));
    EXPECT_EQ(cut.m_strTail, "TAIL");
    EXPECT_EQ(cut.m_nSpeedPage, version >= 3 ? 11 : fresh.m_nSpeedPage);
    EXPECT_EQ(cut.m_nPerfLength, version >= 5 ? 22 : 0);
    EXPECT_EQ(cut.m_nToolUpSpeed, version >= 6 ? 28 : CStrObCut::kNotSet);
    EXPECT_EQ(cut.m_nAccel, version >= 6 ? 32 : CStrObCut::kNotSet);
    EXPECT_EQ(cut.m_nV7Value, version >= 7 ? 40 : CStrObCut::kNotSet);
    EXPECT_EQ(cut.m_nToolType, version >= 8 ? 45 : 1);
    EXPECT_EQ(cut.m_nV8Value2, version >= 8 ? 47 : 105);
    EXPECT_EQ(cut.m_nV9Value, version >= 9 ? 52 : 50);
    EXPECT_EQ(cut.m_nV10Value2, version >= 10 ? 54 : CStrObCut::kNotSet);
    // Before version 8 the records know no "has command" flags: every
    // non-empty template is sent.
    EXPECT_EQ(cut.m_bHasPressureCmd, version >= 8 ? 48 : 1);
    EXPECT_EQ(cut.m_bHasSpeedCmd, version >= 8 ? 49 : 1);
    EXPECT_EQ(cut.m_bHasAccelCmd, version >= 8 ? 50 : 1);
    if (version < 6) {
      // Before version 6 there is no acceleration, and the order is tool, pressure, speed, tail:
      // T1 from the tool 1, FS6 from the pressure 6 and VS2 from the speed 2.
      EXPECT_EQ(RawBytes(cut), "T1;FS6;VS2;TAIL");
    }
  }
}

TEST(StrObCutRecord, ANewObjectHasTheStatedDefaults) {
  const CStrObCut cut;
  // kNotSet is -1000. A new object has its has-command flags at 0, while records older than
  // version 8 load them as 1.
  EXPECT_EQ(cut.m_nTool, -1000);
  EXPECT_EQ(cut.m_nSpeed, -1000);
  EXPECT_EQ(cut.m_nPressure, -1000);
  EXPECT_EQ(cut.m_nSpeedPage, 1);
  EXPECT_EQ(cut.m_nPressurePage, 1);
  EXPECT_EQ(cut.m_nToolUpSpeed, -1000);
  EXPECT_EQ(cut.m_nToolUpAccel, -1000);
  EXPECT_EQ(cut.m_nAccel, -1000);
  EXPECT_EQ(cut.m_nV7Value, -1000);
  EXPECT_EQ(cut.m_nToolType, 1);
  EXPECT_EQ(cut.m_nV8Value2, 105);
  EXPECT_EQ(cut.m_nV9Value, 50);
  EXPECT_EQ(cut.m_nV10Value2, -1000);
  EXPECT_EQ(cut.m_bHasSpeedCmd, 0);
  EXPECT_EQ(cut.m_bExtended, 0);
}

// --- CStrObPath ---

CStrObPath PathWithTemplates() {
  CStrObPath path;
  // Each template takes x and y as doubles with one decimal.
  path.m_strMoveCmd = "M%.1f,%.1f;";
  path.m_strFirstLineCmd = "D%.1f,%.1f;";
  path.m_strLineCmd = "L%.1f,%.1f;";
  path.m_strEndCmd = "E%.1f,%.1f;";
  return path;
}

TEST(StrObPathRaw, PointsBecomeMoveFirstLineAndLineCommands) {
  struct Case {
    const char* what;
    std::function<void(CStrObPath&)> build;
    std::string bytes;
  };
  const Case cases[] = {
      {"one polyline of three points",
       [](CStrObPath& p) {
         // The first Line after a Move uses the first-line template, and later Lines use the line
         // template.
         p.Move({1, 2});
         p.Line({3, 4});
         p.Line({5, 6});
       },
       "M1.0,2.0;D3.0,4.0;L5.0,6.0;"},
      {"Line before any Move adds nothing",
       [](CStrObPath& p) {
         // A Line before any Move is dropped.
         p.Line({9, 9});
         p.Move({1, 2});
         p.Line({3, 4});
       },
       "M1.0,2.0;D3.0,4.0;"},
      {"each polyline starts with a move",
       [](CStrObPath& p) {
         p.Move({0, 0});
         p.Line({1, 0});
         p.Line({1, 1});
         p.Line({0, 1});
         // A Move right after another Move leaves a polyline holding only its move command.
         p.Move({5, 5});
         p.Move({7, 7});
         p.Line({8, 8});
       },
       "M0.0,0.0;D1.0,0.0;L1.0,1.0;L0.0,1.0;M5.0,5.0;M7.0,7.0;D8.0,8.0;"},
      {"the affine transformation",
       [](CStrObPath& p) {
         // CPathTrans(a, b, c, d, e, f) maps x' = a·x + b·y + e and y' = c·x + d·y + f. Here (1,
         // 2) becomes (2 + 10, -2 + 100) = (12, 98).
         p.m_Trans = CPathTrans(2, 0, 0, -1, 10, 100);
         p.Move({1, 2});
         p.Line({3, 4});
       },
       "M12.0,98.0;D16.0,96.0;"},
      {"a quarter turn",
       [](CStrObPath& p) {
         // (1, 2) becomes (0·1 - 1·2, 1·1 + 0·2) = (-2, 1).
         p.m_Trans = CPathTrans(0, -1, 1, 0, 0, 0);
         p.Move({1, 2});
       },
       "M-2.0,1.0;"},
      {"rotation and shear: every coefficient in its place",
       [](CStrObPath& p) {
         // (1, 2) becomes (2 + 6 + 11, 5 + 14 + 13) = (19, 32), and (3, 4) becomes (6 + 12 + 11,
         // 15 + 28 + 13) = (29, 56).
         p.m_Trans = CPathTrans(2, 3, 5, 7, 11, 13);
         p.Move({1, 2});
         p.Line({3, 4});
       },
       "M19.0,32.0;D29.0,56.0;"},
      {"the four-corner mapping with the rectangle's own corners is the identity",
       [](CStrObPath& p) {
         // CPathTrans4 takes four corner points, then the height and the width. The corners (0,0),
         // (40,0), (0,20) and (40,20), with height 20 and width 40, map each point onto itself.
         p.m_Trans4 = CPathTrans4(0, 0, 40, 0, 0, 20, 40, 20, 20, 40);
         p.m_bUseTrans4 = 1;
         p.Move({1.5, 2.5});
         p.Line({39, 19});
       },
       "M1.5,2.5;D39.0,19.0;"},
      {"the four-corner mapping moves a corner",
       [](CStrObPath& p) {
         // The point (10, 10) is the far corner and goes to (12, 14). The centre (5, 5) lands on
         // the average of the corners: ((0 + 10 + 0 + 12)/4, (0 + 0 + 10 + 14)/4) = (5.5, 6).
         p.m_Trans4 = CPathTrans4(0, 0, 10, 0, 0, 10, 12, 14, 10, 10);
         p.m_bUseTrans4 = 1;
         p.Move({10, 10});
         p.Line({5, 5});
       },
       "M12.0,14.0;D5.5,6.0;"},
      {"after the affine transformation",
       [](CStrObPath& p) {
         // The affine step comes first: (5, 5) shifted by (5, 5) gives (10, 10), which the corner
         // mapping sends to (12, 14).
         p.m_Trans = CPathTrans(1, 0, 0, 1, 5, 5);
         p.m_Trans4 = CPathTrans4(0, 0, 10, 0, 0, 10, 12, 14, 10, 10);
         p.m_bUseTrans4 = 1;
         p.Move({5, 5});
       },
       "M12.0,14.0;"},
      {"a mapping of width 0 gives (0, 0)",
       [](CStrObPath& p) {
         // A width of 0 maps any point to (0, 0).
         p.m_Trans4 = CPathTrans4(1, 1, 2, 2, 3, 3, 4, 4, 10, 0);
         p.m_bUseTrans4 = 1;
         p.Move({5, 5});
       },
       "M0.0,0.0;"},
      {"the mapping is not used while m_bUseTrans4 is 0",
       [](CStrObPath& p) {
         p.m_Trans4 = CPathTrans4(1, 1, 2, 2, 3, 3, 4, 4, 10, 10);
         p.Move({5, 5});
       },
       "M5.0,5.0;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CStrObPath path = PathWithTemplates();
    c.build(path);
    EXPECT_EQ(RawBytes(path), c.bytes);
    // The stored points are not changed by making the commands.
    EXPECT_EQ(RawBytes(path), c.bytes);
  }
}

TEST(StrObPathRaw, TemplatesArePlainTextWithDefaultPrecision) {
  CStrObPath path;
  // %f shows six decimals and %g the shortest form. "\\033" stays as text, while the C++ "\n" is a
  // real newline.
  path.m_strMoveCmd = "PU%f,%f;";
  path.m_strFirstLineCmd = "PD;";
  path.m_strLineCmd = "\\033%g %g\n";
  path.Move({0.5, -1.25});
  path.Line({1, 2});
  path.Line({1e7, 1e-3});
  EXPECT_EQ(RawBytes(path), "PU0.500000,-1.250000;PD;\\0331e+07 0.001\n");
}

TEST(StrObPathRaw, ARefusedTemplateSendsNothingAtAll) {
  struct Case {
    const char* what;
    std::function<void(CStrObPath&)> spoil;
    const wchar_t* shown;
  };
  // A path template is accepted only with exactly two double conversions. An int, a string, three
  // numbers, %n or %Lf is refused, and one refused template empties the whole output, unlike a
  // cutter template, which drops only its own command.
  const Case cases[] = {
      {"an integer in the move template", [](CStrObPath& p) { p.m_strMoveCmd = "M%d,%d;"; },
       L"m_strMoveCmd \"M%d,%d;\""},
      {"a string in the first-line template", [](CStrObPath& p) { p.m_strFirstLineCmd = "D%s;"; },
       L"m_strFirstLineCmd \"D%s;\""},
      {"three numbers in the line template", [](CStrObPath& p) { p.m_strLineCmd = "L%f,%f,%f;"; },
       L"m_strLineCmd \"L%f,%f,%f;\""},
      {"%n", [](CStrObPath& p) { p.m_strLineCmd = "L%f%n"; }, L"m_strLineCmd \"L%f%n\""},
      {"a long double", [](CStrObPath& p) { p.m_strMoveCmd = "M%Lf"; }, L"m_strMoveCmd \"M%Lf\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kvx::test::ScopedLogCapture log;
    CStrObPath path = PathWithTemplates();
    c.spoil(path);
    path.Move({1, 2});
    path.Line({3, 4});
    path.Line({5, 6});
    EXPECT_EQ(RawBytes(path), "");
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_TRUE(log.Contains(L"CStrObPath::GenRawData"));
    EXPECT_TRUE(log.Contains(c.shown));
  }
  // The end template is never used, so it is never checked.
  kvx::test::ScopedLogCapture log;
  CStrObPath path = PathWithTemplates();
  // The end template is never used, so "%n%s" there logs no error.
  path.m_strEndCmd = "%n%s";
  path.Move({1, 2});
  EXPECT_EQ(RawBytes(path), "M1.0,2.0;");
  EXPECT_EQ(log.Errors(), 0);
}

TEST(StrObPathRaw, NumbersKeepTheirDecimalPointUnderACommaDecimalLocale) {
  kvx::test::ScopedCommaDecimalLocale locale;
  if (!locale.Active()) GTEST_SKIP() << "no locale with a decimal comma is installed";
  CStrObPath path;
  path.m_strMoveCmd = "PU%.3f,%.3f;";
  path.m_strFirstLineCmd = "PD%f,%f;";
  path.m_strLineCmd = "PD%g,%e;";
  path.Move({1.5, -2.25});
  path.Line({0.125, 3});
  path.Line({0.5, 1250});
  // %.3f, %f, %g and %e all keep '.' under a decimal-comma locale.
  EXPECT_EQ(RawBytes(path), "PU1.500,-2.250;PD0.125000,3.000000;PD0.5,1.250000e+03;");
}

TEST(StrObPath, NoPortDialogue) {
  CStrObPath path;
  EXPECT_EQ(path.NeedsPortCommunication(), 0);
  // Both overloads return 1 even with a null port.
  EXPECT_EQ(path.DoPortCommunication(static_cast<IPort*>(nullptr)), 1);
  EXPECT_EQ(path.DoPortCommunication(nullptr, nullptr), 1);
}

// --- CStrObPath: the record ---

std::string PathFields(const std::string& polylines) {
  // The templates are stored in the order move, first line, end, line, followed by the polylines.
  return Text("M%f,%f") + Text("D%f,%f") + Text("E%f,%f") + Text("L%f,%f") + polylines;
}

TEST(StrObPathRecord, TemplatesThenPolylines) {
  CStrObPath path;
  path.m_strMoveCmd = "M%f,%f";
  path.m_strFirstLineCmd = "D%f,%f";
  path.m_strEndCmd = "E%f,%f";
  path.m_strLineCmd = "L%f,%f";
  path.Move({1, 2});
  path.Line({3, 4});
  path.Move({-0.5, 1e6});
  path.m_Trans = CPathTrans(2, 0, 0, 2, 1, 1);  // not persisted
  path.m_bUseTrans4 = 1;
  // After the templates come the polyline count, then each polyline's point count with its x and y
  // doubles: here 2 polylines, of 2 points and 1 point.
  const std::string expected = Text("CStrObPath") + Int32(1) +
                               PathFields(Int32(2) + Int32(2) + Double(1) + Double(2) + Double(3) + Double(4) +
                                          Int32(1) + Double(-0.5) + Double(1e6));
  EXPECT_EQ(SaveToBytes(path), expected);

  CStrObPath loaded;
  LoadFromBytes(loaded, expected);
  EXPECT_EQ(SaveToBytes(loaded), expected);
  ASSERT_EQ(loaded.m_Polylines.size(), 2u);
  EXPECT_EQ(loaded.m_Polylines[0][1].m_y, 4);
  // m_Trans and m_bUseTrans4 are not stored, so they load with their defaults.
  EXPECT_EQ(loaded.m_bUseTrans4, 0);

  // Version 0 reads like version 1; version 2 is rejected.
  std::string version0 = expected;
  // The byte right after the class name is the version field's first byte. Setting it to 0 or to 2
  // turns the version 1 into 0 or 2.
  version0[Text("CStrObPath").size()] = 0;
  CStrObPath old;
  LoadFromBytes(old, version0);
  EXPECT_EQ(SaveToBytes(old), expected);

  std::string version2 = expected;
  version2[Text("CStrObPath").size()] = 2;
  kvx::test::ScopedLogCapture log;
  CStrObPath newer;
  try {
    LoadFromBytes(newer, version2);
    FAIL() << "a newer record was accepted";
  } catch (const CStringW& message) {
    EXPECT_NE(message.Find(L"CStrObPath::Load"), -1) << message;
    EXPECT_NE(message.Find(L"expected version is 1; actual is 2"), -1) << message;
  }
}

TEST(StrObPathRecord, DamagedCountsFailAsARecordCutShort) {
  struct Case {
    const char* what;
    std::string polylines;
  };
  // A negative count, a huge count, or more polylines or points than the remaining bytes hold
  // throws CStringException, as a truncated record does.
  const Case cases[] = {
      {"a huge polyline count", Int32(INT_MAX)},
      {"a negative polyline count", Int32(-1)},
      {"more polylines than the record holds", Int32(3) + Int32(0) + Int32(0)},
      {"a huge point count", Int32(1) + Int32(INT_MAX) + Double(1) + Double(2)},
      {"a negative point count", Int32(1) + Int32(-5)},
      {"more points than the record holds", Int32(1) + Int32(2) + Double(1) + Double(2) + Double(3)},
      {"a point count cut short", Int32(1) + std::string("\x01\x00", 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CStrObPath path;
    // A polyline already present shows that a failed Load leaves the existing polylines in place.
    path.Move({7, 7});
    const std::string record = Text("CStrObPath") + Int32(1) + PathFields(c.polylines);
    EXPECT_THROW(LoadFromBytes(path, record), CStringException);
    // The object keeps the polylines it had.
    ASSERT_EQ(path.m_Polylines.size(), 1u);
    EXPECT_EQ(path.m_Polylines[0][0].m_x, 7);
  }
}

// A stream that cannot tell how many bytes it has left, over a record that
// claims far more points than it holds.
class UnboundedStream final : public CReadByteStream {
 public:
  // GetSize reports the full length, never what is left. ReadBytes returns fewer bytes once the
  // end is reached.
  explicit UnboundedStream(std::string bytes) : bytes_(std::move(bytes)) {}
  unsigned int ReadBytes(void* buffer, unsigned int count) override {
    const std::size_t n = std::min<std::size_t>(count, bytes_.size() - position_);
    std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += n;
    delivered_ += n;
    return static_cast<unsigned int>(n);
  }
  unsigned int GetSize() override { return static_cast<unsigned int>(bytes_.size()); }
  std::size_t delivered_ = 0;

 private:
  std::string bytes_;
  std::size_t position_ = 0;
};

TEST(StrObPathRecord, AStreamWithoutABoundStopsAtItsEnd) {
  // No class name comes first, because Load is called directly and starts at the version. The
  // record claims INT_MAX points but holds three doubles, so Load must stop at the stream's end
  // and throw, leaving no polylines.
  UnboundedStream stream(Int32(1) + PathFields(Int32(1) + Int32(INT_MAX) + Double(1) + Double(2) + Double(3)));
  CStrObPath path;
  EXPECT_THROW(path.Load(&stream), CStringException);
  EXPECT_TRUE(path.m_Polylines.empty());
}

}  // namespace
