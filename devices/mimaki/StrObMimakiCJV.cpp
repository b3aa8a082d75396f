/*
 * One class serves the CJV150/300 and the CJV300 Plus, with the model fixed at construction. Each
 * model's ModelTraits holds its layout version, whether it has the heater timer, its step order,
 * the names used in log lines, and its send traits. DescribeFields lays out the record that
 * saving, loading and copying go through; it reads version-gated fields only from records that
 * have them, and caps stored levels while loading. BuildCommandText walks the model's steps in
 * order and appends each command to the caller's text. It may correct m_nWhiteLayering on the
 * object itself.
 */
#include <kvxspooldata/devices/mimaki/StrObMimakiCJV.h>

#include <kvxspooldata/devices/PageFactoryRegistry.h>
#include <kvxspooldata/devices/mimaki/StrObMimakiCJV150300.h>
#include <kvxspooldata/devices/mimaki/StrObMimaki_C_JV300PLUS.h>
#include <kvxspooldata/services/LogReporter.h>

#include "devices/mimaki/MimakiQCommands.h"

#include <array>
#include <span>

IMPLEMENT_DYNAMIC(CStrObMimakiCJV, CStrObMimakiOneShot)

namespace {

using namespace kvx::mimaki;

// 0xFF: the printer keeps its own value for that parameter.
constexpr unsigned kFF = kPrinterValue;

// The steps of a run; each model lists them in its own order.
enum class Step {
  Gr,              // "GR" with its fixed parameters
  Heaters,         // "QK"
  Start,           // "Q@" and the head command text
  PrintMode,       // "QP"
  Drying,          // "QC"
  FeedCorrection,  // "QA"
  Head,            // "QH", unless m_nQhValue is 0xFE
  UserCommands,
  PrintOrigin,  // "PO"
  FeedSpeed,    // "PP"
  WhiteInk,     // "PL", for a printer with white ink
};

// The CJV150/300 opens with GR and sends QK before Q@.
constexpr std::array kCjv150300Steps = {Step::Gr,          Step::Heaters,        Step::Start,   Step::PrintMode,
                                        Step::Drying,      Step::FeedCorrection, Step::Head,    Step::UserCommands,
                                        Step::PrintOrigin, Step::FeedSpeed,      Step::WhiteInk};
// The CJV300 Plus has no GR: Q@ comes first, QP comes before QK, and QA comes before QC.
constexpr std::array kCjv300PlusSteps = {Step::Start,     Step::PrintMode, Step::Heaters,      Step::FeedCorrection,
                                         Step::Drying,    Step::Head,      Step::UserCommands, Step::PrintOrigin,
                                         Step::FeedSpeed, Step::WhiteInk};

// The "GR" parameters: 0x00, 0x02, 0x02 and fifteen times 0x01.
constexpr std::array<unsigned, 18> kGrParameters = {0x00, 0x02, 0x02, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01,
                                                    0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01};

// The "PL" layering byte for m_nWhiteLayering 0 to 3.
constexpr std::array<unsigned, 4> kLayeringBytes = {0x00, 0x01, 0x00, 0xFE};

// The highest vacuum and top blower level the printers know.
constexpr int kHighestLevel = 3;

}  // namespace

// What the two models differ in.
struct CStrObMimakiCJV::ModelTraits {
  int version;
  bool hasHeaterTimer;  // m_nHeaterTimer is part of the record (from version 6)
  // Points into one of the static step arrays above.
  std::span<const Step> steps;
  // The source name for log lines.
  const wchar_t* sourceFile;
  const wchar_t* loadFunction;
  const wchar_t* generateFunction;
  // The traits Traits() hands to the one-shot base class.
  SendTraits send;
};

// Function-local statics, so the returned reference stays valid for the whole program. Every model
// other than CJV150300 gets the CJV300 Plus traits.
const CStrObMimakiCJV::ModelTraits& CStrObMimakiCJV::TraitsOf(Model model) {
  static const ModelTraits kCjv150300 = {
      .version = CStrObMimakiCJV150300::VERSION,
      .hasHeaterTimer = true,
      .steps = kCjv150300Steps,
      .sourceFile = L"StrObMimakiCJV150300",
      .loadFunction = L"CStrObMimakiCJV150300::Load",
      .generateFunction = L"CStrObMimakiCJV150300::GenRawData",
      .send = {L"StrObMimakiCJV150300", L"CStrObMimakiCJV150300::DoPortCommunication", true},
  };
  static const ModelTraits kCjv300Plus = {
      .version = CStrObMimaki_C_JV300PLUS::VERSION,
      .hasHeaterTimer = false,
      .steps = kCjv300PlusSteps,
      .sourceFile = L"StrObMimaki_C_JV300PLUS",
      .loadFunction = L"CStrObMimaki_C_JV300PLUS::Load",
      .generateFunction = L"CStrObMimaki_C_JV300PLUS::GenRawData",
      .send = {L"StrObMimaki_C_JV300PLUS", L"CStrObMimaki_C_JV300PLUS::DoPortCommunication", true},
  };
  return model == Model::CJV150300 ? kCjv150300 : kCjv300Plus;
}

CStrObMimakiCJV::CStrObMimakiCJV(Model model) : m_model(TraitsOf(model)) {}

int CStrObMimakiCJV::RecordVersion() const { return m_model.version; }

const CStrObMimakiOneShot::SendTraits& CStrObMimakiCJV::Traits() const { return m_model.send; }

// The calls run in record order, so inserting or moving a call changes where every later field is
// read. A field with a trailing number is only read from records of that version or later.
void CStrObMimakiCJV::DescribeFields(kvx::RecordVisitor& visitor) {
  // A stored level above the highest is corrected while loading.
  const auto clampLevel = [&](int& level, const wchar_t* what) {
    // The cap applies only while loading, so a level above 3 set in memory is saved as it is. A
    // stored 5 is loaded as 3, with a warning.
    if (!visitor.Loading() || level <= kHighestLevel) return;
    KvxLog(DebugLevels::Warning, m_model.sourceFile, __LINE__,
           L"!!!%s: %s strength cannot be higher than 3. Value is corrected from %d to 3", m_model.loadFunction, what,
           level);
    level = kHighestLevel;
  };

  visitor.Field("m_nDirection", m_nDirection);
  visitor.Field("m_nQuality", m_nQuality);
  visitor.Field("m_nDotSize", m_nDotSize);
  visitor.Field("m_bSendOverprint", m_bSendOverprint);
  visitor.Field("m_nOverprint", m_nOverprint);
  visitor.Field("m_bSendDryTimeScan", m_bSendDryTimeScan);
  visitor.Field("m_nDryTimeScan", m_nDryTimeScan);
  visitor.Field("m_bSendDryTimeEnd", m_bSendDryTimeEnd);
  visitor.Field("m_nDryTimeEnd", m_nDryTimeEnd);
  visitor.Field("m_bSendFeedCorrection", m_bSendFeedCorrection);
  visitor.Field("m_nFeedCorrection", m_nFeedCorrection);
  visitor.Field("m_bCut", m_bCut);
  visitor.Field("m_bUseHeaterGlobal", m_bUseHeaterGlobal);
  visitor.Field("m_bUsePreHeater", m_bUsePreHeater);
  visitor.Field("m_nPreHeaterTemp", m_nPreHeaterTemp);
  visitor.Field("m_bUsePrintHeater", m_bUsePrintHeater);
  visitor.Field("m_nPrintHeaterTemp", m_nPrintHeaterTemp);
  visitor.Field("m_bUseAfterHeater", m_bUseAfterHeater);
  visitor.Field("m_nAfterHeaterTemp", m_nAfterHeaterTemp);
  // Only version-1 records hold these four values; they are read into a local array and thrown
  // away.
  if (visitor.Version() == 1) {
    // Version 1 records hold four more heater integers that are no longer used.
    std::array<int, 4> dropped{};
    for (int& value : dropped) visitor.Field("dropped", value);
  }
  visitor.Field("m_bUseAbsorbationFan", m_bUseAbsorbationFan);
  visitor.Field("m_nAbsorbationFanLevel", m_nAbsorbationFanLevel);
  // The check must follow the Field call, which has just read the level.
  clampLevel(m_nAbsorbationFanLevel, L"Vacuum");
  visitor.Field("m_nInkCount", m_nInkCount);
  visitor.Field("m_strPassList", m_strPassList);
  visitor.Field("m_nResolution1", m_nResolution1);
  visitor.Field("m_nResolution2", m_nResolution2);
  visitor.Field("m_strUserCommands", m_strUserCommands);
  visitor.Field("m_nWaveIndex", m_nWaveIndex);
  visitor.Field("m_bUseWhiteInk", m_bUseWhiteInk);
  visitor.Field("m_nWhiteLayering", m_nWhiteLayering);
  visitor.Field("m_nWhiteLevel", m_nWhiteLevel);
  visitor.Field("m_nWhiteInk", m_nWhiteInk);
  visitor.Field("m_strUserCommandsHead", m_strUserCommandsHead);
  visitor.Field("m_bSendFeedSpeed", m_bSendFeedSpeed, 2);
  visitor.Field("m_nFeedSpeedValue", m_nFeedSpeedValue, 2);
  visitor.Field("m_strReserved", m_strReserved, 2);
  visitor.Field("m_strPortParameter", m_strPortParameter, 3);
  visitor.Field("m_nPortParameter", m_nPortParameter, 3);
  visitor.Field("m_bUseTopBlower", m_bUseTopBlower, 4);
  visitor.Field("m_nTopBlowerLevel", m_nTopBlowerLevel, 4);
  // Records older than version 4 have no top blower level to check.
  if (visitor.Version() >= 4) clampLevel(m_nTopBlowerLevel, L"Top blower");
  visitor.Field("m_nQhValue", m_nQhValue, 5);
  // The CJV300 Plus record never has this field, whatever its version.
  if (m_model.hasHeaterTimer) visitor.Field("m_nHeaterTimer", m_nHeaterTimer, 6);
}

void CStrObMimakiCJV::Save(CWriteByteStream* stream) { SaveRecord(stream); }

void CStrObMimakiCJV::Load(CReadByteStream* stream) {
  LoadRecord(stream, m_model.loadFunction, __LINE__);
  m_bGenerated = 0;
}

void CStrObMimakiCJV::CopyData(const CStrOb& other) { CopyRecord(other); }

COVUIPropertyPage* CStrObMimakiCJV::CreatePropertyPage(int index) {
  // An index outside the property pages gives nullptr, before the registry is asked.
  if (index < 0 || index >= GetNumPropertyPage()) return nullptr;
  return kvx::CreateRegisteredPage(*this, index);
}

void CStrObMimakiCJV::BuildCommandText(CStringA& text) {
  const wchar_t* const function = m_model.generateFunction;
  for (Step step : m_model.steps) {
    switch (step) {
      case Step::Gr:
        AppendCommand(text, "GR", kGrParameters);
        break;
      case Step::Heaters: {
        // Only the group switch and the three heaters are passed; the stand-by and off-time values
        // are not used here.
        const auto [pre, print, after] = HeaterBytes({.useHeaterGlobal = m_bUseHeaterGlobal,
                                                      .usePreHeater = m_bUsePreHeater,
                                                      .preHeaterTemp = m_nPreHeaterTemp,
                                                      .usePrintHeater = m_bUsePrintHeater,
                                                      .printHeaterTemp = m_nPrintHeaterTemp,
                                                      .useAfterHeater = m_bUseAfterHeater,
                                                      .afterHeaterTemp = m_nAfterHeaterTemp});
        // Only the CJV150/300 has the timer; the CJV300 Plus always leaves it to the printer.
        const bool timer = m_model.hasHeaterTimer && m_nHeaterTimer != -1;
        // Seven parameters: three heaters, FF FF, then the timer. A timer of 30 goes as \000\036;
        // -1, or the CJV300 Plus, sends FF FF.
        AppendCommand(text, "QK", {pre, print, after, kFF, kFF, timer ? 0u : kFF, timer ? Byte(m_nHeaterTimer) : kFF});
        break;
      }
      case Step::Start:
        AppendCommand(text, "Q@", {});
        AppendUserCommands(text, m_strUserCommandsHead);
        break;
      case Step::PrintMode: {
        // The quality field holds the pass value. 1016 gives 16 passes with the high-speed flag.
        // 1000 does not fit a byte and becomes 0xFF with a warning.
        const PassSetting passes = ApplyHighSpeedRule(m_nQuality, kHighSpeedAbove1000);
        AppendPrintModeCommand(text, {.dotSize = DotSizeByte(m_nDotSize, function),
                                      .resolution1 = m_nResolution1,
                                      .resolution2 = m_nResolution2,
                                      .passes = PassByte(passes, function),
                                      .flag = passes.flag,
                                      .direction = Byte(m_nDirection),
                                      .overprint = OverprintByte(m_bSendOverprint, m_nOverprint),
                                      .last = Byte(m_nWaveIndex)});
        break;
      }
      case Step::Drying: {
        const DryTimeBytes drying = DryingBytesOf(*this);
        const unsigned vacuum = m_bUseAbsorbationFan ? Byte(m_nAbsorbationFanLevel) : kFF;
        const unsigned cut = m_bCut ? 1u : 0u;
        // With the top blower on, QC gets a twelfth parameter, the blower level, and its count
        // byte becomes 12.
        if (m_bUseTopBlower) {
          AppendCommand(text, "QC",
                        {kFF, cut, drying.scan, drying.endLow, drying.endHigh, kFF, vacuum, kFF, kFF, kFF, kFF,
                         Byte(m_nTopBlowerLevel)});
        } else {
          AppendCommand(text, "QC",
                        {kFF, cut, drying.scan, drying.endLow, drying.endHigh, kFF, vacuum, kFF, kFF, kFF, kFF});
        }
        break;
      }
      case Step::FeedCorrection:
        AppendFeedCorrectionCommand(text, m_bSendFeedCorrection, m_nFeedCorrection);
        break;
      case Step::Head:
        // 0xFE leaves QH out; any other value is sent as its low byte.
        if (m_nQhValue != 0xFE) AppendCommand(text, "QH", {Byte(m_nQhValue)});
        break;
      case Step::UserCommands:
        AppendUserCommands(text, m_strUserCommands);
        break;
      case Step::PrintOrigin:
        AppendPrintOriginCommand(text);
        break;
      case Step::FeedSpeed:
        // PP always sends FF FF first; the third byte is the feed speed, or FF when it is not
        // sent.
        AppendCommand(text, "PP", {kFF, kFF, m_bSendFeedSpeed ? Byte(m_nFeedSpeedValue) : kFF});
        break;
      case Step::WhiteInk:
        // Any non-zero m_nWhiteInk sends PL.
        if (!m_nWhiteInk) break;
        // The correction is written back to the object, so later runs and saves see 0.
        if (m_nWhiteLayering < 0 || m_nWhiteLayering >= static_cast<int>(kLayeringBytes.size())) {
          KvxLog(DebugLevels::Warning, m_model.sourceFile, __LINE__,
                 L"!!!%s: white layering %d is unknown. Value is corrected from %d to 0", function, m_nWhiteLayering,
                 m_nWhiteLayering);
          m_nWhiteLayering = 0;
        }
        // Six parameters. Layering 0 gives 0, 0, 0, 0, 0, 0. Layering 1 with level 2 gives 1, 2,
        // 1, 0, 0, 0. Layering 3 sends 0xFE as the third byte.
        AppendCommand(text, "PL",
                      {m_nWhiteLayering != 0 ? 1u : 0u, m_nWhiteLayering != 0 ? Byte(m_nWhiteLevel) : 0u,
                       kLayeringBytes[static_cast<std::size_t>(m_nWhiteLayering)], 0u, 0u, 0u});
        break;
    }
  }
}
