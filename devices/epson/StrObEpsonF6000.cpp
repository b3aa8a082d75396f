/*
 * Describes the printer's record for loading and saving, and fills defaults for fields that older
 * records lack. It also builds the printer's whole command run as one escaped text turned into
 * bytes. The run opens remote mode, sends the job texts and the settings, and ends with the page
 * setup.
 */
#include <kvxspooldata/devices/epson/StrObEpsonF6000.h>

#include <kvxspooldata/services/CommandText.h>

#include "devices/epson/EpsonRemoteCommands.h"

IMPLEMENT_SERIAL(CStrObEpsonF6000, CStrObEpsonLargeFormat, 1)

namespace {

using namespace kvx::epson;

// "AC" 00 v: cut mode 1 (on) gives 01, 2 (off) 00; panel, and any mode the
// page does not know, 0x80.
unsigned CutByte(int cutMode) {
  switch (cutMode) {
    case 1: return 0x01;
    case 2: return 0x00;
    default: return 0x80;
  }
}

}  // namespace

// Fields with a version number first appear in records of that version; AfterLoad supplies their
// values for older records.
void CStrObEpsonF6000::DescribeFields(kvx::RecordVisitor& visitor) {
  visitor.Field("m_nPrintDirection", m_nPrintDirection);
  visitor.Field("m_nMediaMode", m_nMediaMode);
  visitor.Field("m_nMediaNumber", m_nMediaNumber);
  visitor.Field("m_nPlatenGap", m_nPlatenGap);
  visitor.Field("m_nPaperFeedMode", m_nPaperFeedMode);
  visitor.Field("m_dPaperFeed", m_dPaperFeed);
  visitor.Field("m_nPaperSuctionMode", m_nPaperSuctionMode);
  visitor.Field("m_nPaperSuction", m_nPaperSuction);
  visitor.Field("m_nPaperTension", m_nPaperTension);
  visitor.Field("m_nPaperThicknessMode", m_nPaperThicknessMode);
  visitor.Field("m_dPaperThickness", m_dPaperThickness);
  visitor.Field("m_nPaperFeedOffsetMode", m_nPaperFeedOffsetMode);
  visitor.Field("m_dPaperFeedOffset", m_dPaperFeedOffset);
  visitor.Field("m_nReserved", m_nReserved);
  visitor.Field("m_nDryingTimePerPage", m_nDryingTimePerPage);
  DescribeGeometryAndTexts(visitor, false, 1);
  visitor.Field("m_nCutMode", m_nCutMode, 2);
  // Written as 2; what a file holds there is read and ignored.
  int fixedTwo = 2;
  visitor.Field("m_nFixedTwo", fixedTwo, 2);
  visitor.Field("m_nDotSize", m_nDotSize, 3);
  visitor.Field("m_nSnA7", m_nSnA7, 4);
}

// Example: a version 1 record gets cut mode 0 (sent as 0x80 by CutByte), dot size 17, and SN A7 at
// -1, which omits that setting.
void CStrObEpsonF6000::AfterLoad(int storedVersion) {
  if (storedVersion < 2) m_nCutMode = 0;
  if (storedVersion < 3) m_nDotSize = 17;
  if (storedVersion < 4) m_nSnA7 = -1;
}

std::vector<CStringA> CStrObEpsonF6000::CommandParts() const {
  CStringA text;
  AppendPrologue(text);
  AppendJobTexts(text);

  RemoteCommand("AC").Bytes({0, CutByte(m_nCutMode)}).AppendTo(text);
  AppendMediaSelection(text, m_nMediaMode, m_nMediaNumber);
  // Only user media (mode 1) sends platen gap, thickness, feed, suction and tension. A thickness
  // or feed mode other than 1 sends 0x80 or 0 instead.
  if (m_nMediaMode == 1) {
    AppendSetting(text, 0x01, Byte(m_nPlatenGap));
    RemoteCommand("PH").Bytes({0, m_nPaperThicknessMode == 1 ? ThicknessByte(m_dPaperThickness) : 0x80u}).AppendTo(text);
    AppendSetting(text, 0x08, 0x00);
    AppendSetting(text, 0x04, m_nPaperFeedMode == 1 ? FeedAdjustmentByte(m_dPaperFeed) : 0u);
    AppendSetting(text, 0x05, SuctionByte(m_nPaperSuctionMode, m_nPaperSuction));
    AppendSetting(text, 0x89, Byte(m_nPaperTension));
  }
  if (m_nSnA7 >= 0) AppendSetting(text, 0xA7, Byte(m_nSnA7));
  // The settings appended before this SV are the ones it stores; feed offset, drying time and
  // paper path follow it.
  AppendSaveSettings(text);
  AppendSetting(text, 0x82, m_nPaperFeedOffsetMode == 1 ? FeedOffsetByte(m_dPaperFeedOffset) : 0u);
  AppendDryingTime(text, 0x01, m_nDryingTimePerPage);
  AppendPaperPath(text);

  text += PageSetupText();

  // preProcess turns the escaped text into bytes, and the run goes as a single part.
  return {preProcess(text)};
}
