/*
 * Stores one Mutoh printer's settings and builds its job prologue in GenRawData, in a fixed
 * command order. The order is: media number; the sheet/cut/layer/dry/RM block; thickness and
 * feeding; direction, passes and dot size; overlap; head width; the "*FW" text; heaters; and the
 * head set. Several values are chosen by index from comma lists parsed by ListEntries. A weaving
 * mode outside the overlap list throws. An unsendable "*FW" text is logged and skipped. AfterLoad
 * gives m_nHeadSetValue the no-head-set value for records older than version 2.
 */
#include <kvxspooldata/devices/mutoh/StrObMutoh01.h>

#include <kvxspooldata/devices/PageFactoryRegistry.h>
#include <kvxspooldata/platform/InvalidArgException.h>
#include <kvxspooldata/services/LogReporter.h>
#include <kvxspooldata/services/StringServices.h>

#include "devices/mutoh/MutohCommands.h"

#include <cstddef>
#include <iterator>

IMPLEMENT_SERIAL(CStrObMutoh01, CStrObString, 1)

namespace {

using kvx::mutoh::CommandBuilder;
using kvx::mutoh::WholeNumber;

const wchar_t kSourceFile[] = L"StrObMutoh01";
const wchar_t kGenRawData[] = L"CStrObMutoh01::GenRawData";

// Index-aligned with m_nReserved and must hold at least as many names as m_nReserved has entries.
constexpr const char* kReservedNames[8] = {"m_nReserved1", "m_nReserved2", "m_nReserved3", "m_nReserved4",
                                           "m_nReserved5", "m_nReserved6", "m_nReserved7", "m_nReserved8"};

// The second "*IP" value: the printer's dot-size code.
long long DotSizeCode(int dotSize) { return dotSize == 3 ? 2 : static_cast<long long>(dotSize) + 3; }

// A list as an error message shows it: control characters as \xNN, so that
// the message stays one line.
CStringW Printable(const CStringW& text) {
  CStringW shown;
  for (wchar_t ch : text.view()) {
    // For example, a tab is shown as \x09 and DEL as \x7F.
    if (static_cast<unsigned long>(ch) < 0x20 || ch == 0x7F) {
      shown.AppendFormat(L"\\x%02X", static_cast<unsigned>(ch));
    } else {
      shown.AppendChar(ch);
    }
  }
  return shown;
}

}  // namespace

void CStrObMutoh01::DescribeFields(kvx::RecordVisitor& visitor) {
  visitor.Field("m_nPasses", m_nPasses);
  visitor.Field("m_nDotSize", m_nDotSize);
  visitor.Field("m_bBidirectional", m_bBidirectional);
  visitor.Field("m_bCutMedia", m_bCutMedia);
  visitor.Field("m_nDryTime", m_nDryTime);
  visitor.Field("m_dDryTimePerLayer", m_dDryTimePerLayer);
  visitor.Field("m_nLayers", m_nLayers);
  visitor.Field("m_nHeadMovementWidth", m_nHeadMovementWidth);
  visitor.Field("m_nWeavingMode", m_nWeavingMode);
  visitor.Field("m_bHeadMovement", m_bHeadMovement);
  visitor.Field("m_bWeaving", m_bWeaving);
  visitor.Field("m_nSheetValue", m_nSheetValue);
  visitor.Field("m_nPRValue", m_nPRValue);
  visitor.Field("m_nRMValue2", m_nRMValue2);
  visitor.Field("m_nRMValue3", m_nRMValue3);
  visitor.Field("m_nHeadSet", m_nHeadSet);
  visitor.Field("m_nHeadSetMode", m_nHeadSetMode);
  visitor.Field("m_nPageFlag1", m_nPageFlag1);
  visitor.Field("m_nPageFlag2", m_nPageFlag2);
  visitor.Field("m_bMediaSettings", m_bMediaSettings);
  visitor.Field("m_bUseMedia", m_bUseMedia);
  visitor.Field("m_nMediaNumber", m_nMediaNumber);
  visitor.Field("m_bUseThickness", m_bUseThickness);
  visitor.Field("m_bUseFeeding", m_bUseFeeding);
  visitor.Field("m_nThickness", m_nThickness);
  visitor.Field("m_strText1", m_strText1);
  visitor.Field("m_nHeadHeight", m_nHeadHeight);
  visitor.Field("m_nStiffness", m_nStiffness);
  visitor.Field("m_dFeeding", m_dFeeding);
  visitor.Field("m_bUseHeaterA", m_bUseHeaterA);
  visitor.Field("m_bUseHeaterB", m_bUseHeaterB);
  visitor.Field("m_bUseHeaterC", m_bUseHeaterC);
  visitor.Field("m_bUseHeaterD", m_bUseHeaterD);
  visitor.Field("m_nHeaterATemp", m_nHeaterATemp);
  visitor.Field("m_nHeaterBTemp", m_nHeaterBTemp);
  visitor.Field("m_nHeaterCTemp", m_nHeaterCTemp);
  visitor.Field("m_nHeaterDTemp", m_nHeaterDTemp);
  visitor.Field("m_nFWSelector", m_nFWSelector);
  visitor.Field("m_strText2", m_strText2);
  visitor.Field("m_strText3", m_strText3);
  for (std::size_t i = 0; i < std::size(m_nReserved); ++i) visitor.Field(kReservedNames[i], m_nReserved[i]);
  visitor.Field("m_strFWText", m_strFWText);
  visitor.Field("m_nRMValue1", m_nRMValue1);
  visitor.Field("m_strHeadSetNames", m_strHeadSetNames);
  visitor.Field("m_strHeadSetValues", m_strHeadSetValues);
  visitor.Field("m_strWeaveNames", m_strWeaveNames);
  visitor.Field("m_strOverlapValues", m_strOverlapValues);
  // Added in version 2, which is why AfterLoad resets it for older records.
  visitor.Field("m_nHeadSetValue", m_nHeadSetValue, 2);
}

void CStrObMutoh01::AfterLoad(int storedVersion) {
  // kNoHeadSet makes GenRawData omit "*HS" when the head-set mode is not 1.
  if (storedVersion < 2) m_nHeadSetValue = kNoHeadSet;
}

void CStrObMutoh01::Save(CWriteByteStream* stream) { SaveRecord(stream); }

void CStrObMutoh01::Load(CReadByteStream* stream) { LoadRecord(stream, L"CStrObMutoh01::Load", __LINE__); }

void CStrObMutoh01::CopyData(const CStrOb& other) { CopyRecord(other); }

// Maps 0 to 1 and 1 to 2. Every other value, negatives included, gives 4.
int CStrObMutoh01::PassCount(int passes) {
  if (passes == 0) return 1;
  if (passes == 1) return 2;
  return 4;
}

COVUIPropertyPage* CStrObMutoh01::CreatePropertyPage(int index) {
  if (index < 0 || index >= GetNumPropertyPage()) return nullptr;
  return kvx::CreateRegisteredPage(*this, index);
}

std::vector<CStringW> CStrObMutoh01::ListEntries(const CStringW& list) {
  std::vector<CStringW> entries;
  // An empty list has no entries.
  if (list.IsEmpty()) return entries;
  CStringList parts;
  Split(list, L",", &parts, 1);
  for (CStringW entry : parts) {
    // Surrounding whitespace is trimmed, so " 4, 8" yields "4" and "8".
    entry.Trim();
    entries.push_back(entry);
  }
  return entries;
}

std::vector<CStringW> CStrObMutoh01::WeavingChoices() const {
  std::vector<CStringW> names = ListEntries(m_strWeaveNames);
  const std::size_t overlaps = ListEntries(m_strOverlapValues).size();
  // Names beyond the number of overlap values are dropped, so every choice has a value. For
  // example, 3 names and 2 overlaps give 2 choices.
  if (names.size() > overlaps) names.resize(overlaps);
  return names;
}

void CStrObMutoh01::GenRawData() {
  RawData().Empty();
  // Media settings gate "*MS", "*PK"/"*PS", "*SA" and the heater commands.
  const bool media = m_bMediaSettings != 0;
  CommandBuilder commands("");

  // Offset by 128 in 64 bits. For example, media 5 sends "*MS133;".
  if (m_bUseMedia && media) commands.Add("*MS%lld;", static_cast<long long>(m_nMediaNumber) + 128);

  // Argument mapping: *SC gets m_nSheetValue, *LY gets m_bCutMedia, *PC gets m_nLayers and the dry
  // time in tenths (1.25 gives 12), and *RM gets m_nRMValue1, 2 and 3.
  commands.Add("*CM7;*CB1;*SC2,0,0,0,%d,0;*ST1800,0,1;*LY0,0,0,%d,0,0;*PC%d,%lld;*RM%d,0,%d,%d;", m_nSheetValue,
               m_bCutMedia, m_nLayers, WholeNumber(m_dDryTimePerLayer * 10), m_nRMValue1, m_nRMValue2, m_nRMValue3);

  if (m_bUseThickness && media) {
    // A thickness of 0 or less is sent as 13.
    commands.Add("*PK%d,%d;*PS%d;", m_nHeadHeight, m_nThickness > 0 ? m_nThickness : 13, m_nStiffness);
  }
  // Feeding in hundredths, rounded by "%.0f". For example, 1.234 sends "*SA123;".
  if (m_bUseFeeding && media) commands.Add("*SA%.0f;", kvx::mutoh::CommandNumber(m_dFeeding * 100));

  // Direction is 2 when bidirectional, else 1. Dot size 3 gives code 2, and any other size s gives
  // s+3, so 0 gives 3.
  commands.Add("*DN%d;*IP%d,%lld;*PR%d;*DT%d;", m_bBidirectional ? 2 : 1, PassCount(m_nPasses),
               DotSizeCode(m_nDotSize), m_nPRValue, m_nDryTime);

  if (m_bWeaving) {
    const std::vector<CStringW> overlaps = ListEntries(m_strOverlapValues);
    // Throwing here leaves RawData empty, because it was cleared at the top and is assigned only
    // at the end.
    if (m_nWeavingMode < 0 || static_cast<std::size_t>(m_nWeavingMode) >= overlaps.size()) {
      CStringW message;
      message.Format(L"%s: weaving mode %d is not an index of the overlap list \"%s\" (%d entries)", kGenRawData,
                     m_nWeavingMode, Printable(m_strOverlapValues).GetString(), static_cast<int>(overlaps.size()));
      AfxThrowInvalidArgException(message);
    }
    commands.Add("*OL%d;", IntFromString(overlaps[static_cast<std::size_t>(m_nWeavingMode)]));
  }

  if (m_bHeadMovement) commands.Add("*SW%d;", m_nHeadMovementWidth);

  // Selector n sends "*FW<n-1>,<text>;". For example, selector 1 sends "*FW0,...". Selector 0
  // sends nothing.
  if (m_nFWSelector != 0 && !commands.AddText("FW", static_cast<long long>(m_nFWSelector) - 1, m_strFWText)) {
    KvxLog(DebugLevels::Error, kSourceFile, __LINE__,
           L"***%s: the *FW text holds a ';' or a control character; *FW is not sent", kGenRawData);
  }

  if (media) {
    if (m_bUseHeaterA) commands.Add("*PH%d;", m_nHeaterATemp);
    if (m_bUseHeaterB) commands.Add("*FH%d;", m_nHeaterBTemp);
    if (m_bUseHeaterC) commands.Add("*PF%d;", m_nHeaterCTemp);
    if (m_bUseHeaterD) commands.Add("*DH%d;", m_nHeaterDTemp);
  }

  // Modes other than 1 send the stored m_nHeadSetValue. Mode 1 picks an entry of
  // m_strHeadSetValues by m_nHeadSet. An index outside the list or a negative value sends nothing.
  if (m_nHeadSetMode != 1) {
    if (m_nHeadSetValue != kNoHeadSet) commands.Add("*HS%d;", m_nHeadSetValue);
  } else {
    const std::vector<CStringW> values = ListEntries(m_strHeadSetValues);
    if (m_nHeadSet >= 0 && static_cast<std::size_t>(m_nHeadSet) < values.size()) {
      const int value = IntFromString(values[static_cast<std::size_t>(m_nHeadSet)]);
      if (value >= 0) commands.Add("*HS%d;", value);
    }
  }

  RawData() = commands.Finish();
}
