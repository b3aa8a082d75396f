/*
 * Produces the start data for one large-format model as four command parts: init settings, ink and
 * paper path, an optional media file command, and the page setup. The record is versioned:
 * DescribeFields tags later additions with versions 1 to 7, and AfterLoad fills defaults for
 * fields a record was stored without. A value of -1 in several of those fields means the matching
 * setting is not sent. GetPMRCommand reads a media file from a path built by
 * BuildInstalledFilesPathName, through ReadMediaFile, and wraps its bytes in an EX command.
 * DoPortCommunication writes the parts through the base class.
 */
#include <kvxspooldata/devices/epson/StrObEpsonS30600.h>

#include <kvxspooldata/platform/File.h>
#include <kvxspooldata/services/CommandText.h>
#include <kvxspooldata/services/InstalledFiles.h>
#include <kvxspooldata/services/LogReporter.h>

#include "devices/epson/EpsonRemoteCommands.h"

#include <filesystem>
#include <string>
#include <system_error>

IMPLEMENT_SERIAL(CStrObEpsonS30600, CStrObEpsonLargeFormat, 1)

namespace {

using namespace kvx::epson;

const wchar_t kSourceFile[] = L"StrObEpsonS30600";

// "SN" 01: platen gap 0, 1, 2, 3 are sent as 0, 1, 2, 5; other values as
// they are.
unsigned PlatenGapByte(int platenGap) { return platenGap == 3 ? 5u : Byte(platenGap); }

// The media file's bytes, or false with the reason logged.
bool ReadMediaFile(const CStringW& path, std::string* bytes) {
  // The error_code overload keeps a filesystem failure from throwing; such a failure just counts
  // as not a regular file.
  std::error_code error;
  const std::filesystem::path file(kvx::WideToUtf8(path.view()));
  if (!std::filesystem::is_regular_file(file, error)) {
    KvxLog(DebugLevels::Error, kSourceFile, __LINE__, L"***%s: \"%s\" is not a readable file; no media file sent",
           L"CStrObEpsonS30600::GetPMRCommand", path.GetString());
    return false;
  }
  CFile input;
  CFileException exception;
  // shareDenyWrite refuses other openers that want to write while the file is being read.
  if (!input.Open(path.GetString(), CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary, &exception)) {
    KvxLog(DebugLevels::Error, kSourceFile, __LINE__, L"***%s: \"%s\" cannot be opened; no media file sent",
           L"CStrObEpsonS30600::GetPMRCommand", path.GetString());
    return false;
  }
  try {
    const ULONGLONG length = input.GetLength();
    // The size limit is checked before any buffer is allocated, so an oversized file costs no
    // memory.
    if (length > CStrObEpsonS30600::kMaxPMRFileSize) {
      KvxLog(DebugLevels::Error, kSourceFile, __LINE__,
             L"***%s: \"%s\" holds %llu bytes, more than the %u a media file command carries; no media file sent",
             L"CStrObEpsonS30600::GetPMRCommand", path.GetString(), static_cast<unsigned long long>(length),
             CStrObEpsonS30600::kMaxPMRFileSize);
      return false;
    }
    // One byte more than expected shows a file that grew since its length
    // was taken.
    bytes->resize(static_cast<std::size_t>(length) + 1);
    UINT total = 0;
    // Read may return fewer bytes than asked, so the loop continues until the buffer is full or
    // Read returns 0 at end of file.
    while (total < bytes->size()) {
      const UINT read = input.Read(bytes->data() + total, static_cast<UINT>(bytes->size() - total));
      if (read == 0) break;
      total += read;
    }
    // Both a short read and an extra byte fail here; e.g. with a length of 100, reading 101 bytes
    // or only 90 gives a total other than 100.
    if (total != length) {
      KvxLog(DebugLevels::Error, kSourceFile, __LINE__, L"***%s: \"%s\" was not read whole; no media file sent",
             L"CStrObEpsonS30600::GetPMRCommand", path.GetString());
      return false;
    }
    // Drops the spare byte so the string holds exactly the file's bytes.
    bytes->resize(total);
  } catch (const CFileException&) {
    KvxLog(DebugLevels::Error, kSourceFile, __LINE__, L"***%s: \"%s\" cannot be read; no media file sent",
           L"CStrObEpsonS30600::GetPMRCommand", path.GetString());
    return false;
  }
  return true;
}

}  // namespace

void CStrObEpsonS30600::DescribeFields(kvx::RecordVisitor& visitor) {
  // Fields passed without a version come first; each later block carries the version it was added
  // in, and AfterLoad must give a default to every field whose version is above a stored record's.
  visitor.Field("m_nPrintDirection", m_nPrintDirection);
  visitor.Field("m_nMediaMode", m_nMediaMode);
  visitor.Field("m_nPreHeaterMode", m_nPreHeaterMode);
  visitor.Field("m_nPlatenHeaterMode", m_nPlatenHeaterMode);
  visitor.Field("m_nAfterHeaterMode", m_nAfterHeaterMode);
  visitor.Field("m_nDryer", m_nDryer);
  visitor.Field("m_nPlatenGap", m_nPlatenGap);
  visitor.Field("m_nPaperFeedMode", m_nPaperFeedMode);
  visitor.Field("m_nPaperSuctionMode", m_nPaperSuctionMode);
  visitor.Field("m_nPaperTensionMode", m_nPaperTensionMode);
  visitor.Field("m_nPaperTensionCheck", m_nPaperTensionCheck);
  visitor.Field("m_nPaperFeedAfterPrint", m_nPaperFeedAfterPrint);
  visitor.Field("m_nPaperFeedSpeed", m_nPaperFeedSpeed);
  visitor.Field("m_nScanWidth", m_nScanWidth);
  visitor.Field("m_nPaperFeedOffsetMode", m_nPaperFeedOffsetMode);
  visitor.Field("m_nMediaNumber", m_nMediaNumber);
  visitor.Field("m_nPreHeaterTemp", m_nPreHeaterTemp);
  visitor.Field("m_nPlatenHeaterTemp", m_nPlatenHeaterTemp);
  visitor.Field("m_nAfterHeaterTemp", m_nAfterHeaterTemp);
  visitor.Field("m_nPaperTension", m_nPaperTension);
  visitor.Field("m_nPaperSuction", m_nPaperSuction);
  visitor.Field("m_dPaperFeed", m_dPaperFeed);
  visitor.Field("m_dDryingTimePerScan", m_dDryingTimePerScan);
  visitor.Field("m_dPaperFeedOffset", m_dPaperFeedOffset);
  visitor.Field("m_nDryingTimePerPage", m_nDryingTimePerPage);
  visitor.Field("m_nInkLayers", m_nInkLayers);
  // Geometry and job texts enter at version 1, with the horizontal divisor before the vertical
  // one.
  DescribeGeometryAndTexts(visitor, true, 1);
  visitor.Field("m_dPaperThickness", m_dPaperThickness, 2);
  visitor.Field("m_nPaperThicknessMode", m_nPaperThicknessMode, 2);
  visitor.Field("m_nDotSize", m_nDotSize, 3);
  visitor.Field("m_nInkSetCode", m_nInkSetCode, 4);
  visitor.Field("m_strPMRFile", m_strPMRFile, 5);
  visitor.Field("m_nReelTensionMode", m_nReelTensionMode, 6);
  visitor.Field("m_nReelTension", m_nReelTension, 6);
  visitor.Field("m_nBlankDataFeedSpeed", m_nBlankDataFeedSpeed, 6);
  visitor.Field("m_nSnA7", m_nSnA7, 7);
}

// Defaults are applied per missing version; e.g. a record stored at version 3 keeps its dot size
// but gets ink set 49, no media file, -1 for the reel and blank-feed fields and -1 for m_nSnA7.
void CStrObEpsonS30600::AfterLoad(int storedVersion) {
  if (storedVersion < 2) {
    m_dPaperThickness = 0.0;
    m_nPaperThicknessMode = 0;
  }
  if (storedVersion < 3) m_nDotSize = 17;
  if (storedVersion < 4) m_nInkSetCode = 49;
  if (storedVersion < 5) m_strPMRFile.Empty();
  if (storedVersion < 6) {
    // -1 marks these as not sent; GetInitSettings checks each for >= 0.
    m_nReelTensionMode = -1;
    m_nReelTension = -1;
    m_nBlankDataFeedSpeed = -1;
  }
  if (storedVersion < 7) m_nSnA7 = -1;
}

// Order: prologue, job texts, media selection, the user-media settings, A7, per-scan drying, saved
// settings, feed offset and per-page drying.
CStringA CStrObEpsonS30600::GetInitSettings() const {
  CStringA text;
  AppendPrologue(text);
  AppendJobTexts(text);
  AppendMediaSelection(text, m_nMediaMode, m_nMediaNumber);
  // Only media mode 1 sends the individual media settings; other modes send the media selection
  // and the settings outside this block.
  const bool userMedia = m_nMediaMode == 1;
  if (userMedia) {
    AppendSetting(text, 0x01, PlatenGapByte(m_nPlatenGap));
    // Thickness mode 1 sends ThicknessByte of the thickness; any other mode sends 0x80.
    RemoteCommand("PH").Bytes({0, m_nPaperThicknessMode == 1 ? ThicknessByte(m_dPaperThickness) : 0x80u}).AppendTo(text);
    AppendSetting(text, 0x08, 0x00);
    // The feed adjustment is sent only in feed mode 1; otherwise 0 is sent.
    AppendSetting(text, 0x04, m_nPaperFeedMode == 1 ? FeedAdjustmentByte(m_dPaperFeed) : 0u);
    AppendSetting(text, 0x05, SuctionByte(m_nPaperSuctionMode, m_nPaperSuction));
    AppendSetting(text, 0x89, TensionByte(m_nPaperTensionMode, m_nPaperTension));
    // Reel tension needs both mode and value non-negative, so records from before version 6 leave
    // it out.
    if (m_nReelTensionMode >= 0 && m_nReelTension >= 0) {
      AppendSetting(text, 0xA4, TensionByte(m_nReelTensionMode, m_nReelTension));
    }
    if (m_nBlankDataFeedSpeed >= 0) AppendSetting(text, 0xA5, Byte(m_nBlankDataFeedSpeed));
    const struct {
      unsigned code;
      int mode;
      int temperature;
    } heaters[] = {{0x90, m_nPreHeaterMode, m_nPreHeaterTemp},
                   {0x91, m_nPlatenHeaterMode, m_nPlatenHeaterTemp},
                   {0x92, m_nAfterHeaterMode, m_nAfterHeaterTemp}};
    for (const auto& heater : heaters) {
      // A heater is skipped when either its mode or its temperature is negative.
      if (heater.mode >= 0 && heater.temperature >= 0) {
        AppendSetting(text, heater.code, HeaterByte(heater.mode, heater.temperature));
      }
    }
    if (m_nDryer >= 0) AppendSetting(text, 0x9F, Byte(m_nDryer));
    AppendSetting(text, 0xA0, Byte(m_nScanWidth));
    AppendSetting(text, 0xA1, Byte(m_nPaperFeedAfterPrint));
    AppendSetting(text, 0xA2, Byte(m_nPaperFeedSpeed));
    AppendSetting(text, 0xA3, Byte(m_nPaperTensionCheck));
  }
  // Sent for any media mode, not only user media.
  if (m_nSnA7 >= 0) AppendSetting(text, 0xA7, Byte(m_nSnA7));
  // Seconds become milliseconds truncated toward zero; e.g. 0.25 sends 250 and 0.0015 sends 1.
  if (userMedia) AppendDryingTime(text, 0x40, Truncate(Finite(m_dDryingTimePerScan) * 1000.0));
  AppendSaveSettings(text);
  // The feed offset is sent only in mode 1; other modes leave the setting out entirely.
  if (m_nPaperFeedOffsetMode == 1) AppendSetting(text, 0x82, FeedOffsetByte(m_dPaperFeedOffset));
  AppendDryingTime(text, 0x01, m_nDryingTimePerPage);
  return text;
}

CStringA CStrObEpsonS30600::GetInkAndPath() const {
  CStringA text;
  // The ink set command is left out when the code is negative; records older than version 4 load
  // with 49.
  if (m_nInkSetCode >= 0) RemoteCommand("IK").Bytes({0, Byte(m_nInkSetCode)}).AppendTo(text);
  AppendPaperPath(text);
  KvxLog(DebugLevels::Trace, kSourceFile, __LINE__, L"%s: InkAndPath=%S", L"CStrObEpsonS30600::GetInkAndPath",
         text.GetString());
  return text;
}

CStringA CStrObEpsonS30600::GetPageInfo() const { return PageSetupText(); }

void CStrObEpsonS30600::AdjustPageSetup(PageSetup& setup) const {
  setup.sendInkLayers = true;
  setup.inkLayers = m_nInkLayers;
}

CStringA CStrObEpsonS30600::GetPMRCommand() const {
  KvxLog(DebugLevels::Trace, kSourceFile, __LINE__, L"%s: m_strPMRFile=%s", L"CStrObEpsonS30600::GetPMRCommand",
         m_strPMRFile.GetString());
  // With no media file set, this part is empty and adds nothing to the raw data.
  if (m_strPMRFile.IsEmpty()) return CStringA();
  const CStringW path = BuildInstalledFilesPathName(m_strPMRFile);
  if (path.IsEmpty()) return CStringA();  // refused; logged by the path service
  std::string contents;
  if (!ReadMediaFile(path, &contents)) return CStringA();
  CStringA text;
  // The file bytes follow the fixed EX parameters; preProcess is applied here, so CommandParts
  // does not wrap this part again.
  RemoteCommand("EX").Bytes({0, 0, 0, 0, 0x37, 0}).Text(contents).AppendTo(text);
  return preProcess(text);
}

std::vector<CStringA> CStrObEpsonS30600::CommandParts() const {
  // The media file command sits between ink and path and the page setup; three parts are
  // preprocessed here and the fourth already was.
  return {preProcess(GetInitSettings()), preProcess(GetInkAndPath()), GetPMRCommand(), preProcess(GetPageInfo())};
}

int CStrObEpsonS30600::DoPortCommunication(IPort* port, CAbortable* abort) {
  return WriteCommandParts(port, abort, L"CStrObEpsonS30600::DoPortCommunication");
}
