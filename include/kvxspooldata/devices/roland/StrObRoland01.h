// Roland print settings (passes, direction, head and feed speed, feed
// calibration, drying, suction, periodic cleaning, intelligent pass control)
// as PJL text: the printer's PJL block, stored as a template and filled with
// the settings, followed by an "@PJL SET" line for each optional setting.
//
// The template comes from the RIP's device description through the spool
// file, so it is checked before it is used as a format: its conversions
// must take at most these values, in this order and of these types: the
// mode descriptor (text), X and Y resolution, "ON"/"OFF" for bidirectional
// (text), the base passes, ink layers, final feed (whole numbers), drying
// per scan in tenths (a real, %f or %lf) and the final drying time. No %n,
// '*' or positional arguments. A refused template gives no raw data at all
// and an error in the log; m_bSkipTemplate leaves the template out.
//
// Numbers are written with a decimal point whatever the process's locale.
// Counts built from stored values (the descriptor's passes, the cleaning
// interval in seconds, the cleaning mode less one) are computed wide enough
// for any stored value and written in full.
#pragma once

#include <kvxspooldata/spooldata/StrOb.h>

class CStrObRoland01 : public CStrObString {
  DECLARE_SERIAL(CStrObRoland01)

 public:
  // Version 2 added the intelligent pass control, version 3 the compatible
  // mode.
  static constexpr int VERSION = 3;

  CStrObRoland01() = default;

  // Writes fields 1 to 29 and then a reserved 0 that no version reads.
  void Save(CWriteByteStream* stream) override;
  // Reads the fields the stored version has (not the trailing reserved
  // one); rejects a version above VERSION. m_bSkipTemplate returns to 0.
  void Load(CReadByteStream* stream) override;
  // From another CStrObRoland01: every record field and m_bSkipTemplate.
  void CopyData(const CStrOb& other) override;
  int GetNumPropertyPage() override { return 1; }
  // Page 0 is the "Device Options" page; any other index gives null.
  COVUIPropertyPage* CreatePropertyPage(int index) override;
  CStringW GetJournalString() override { return m_strJournal; }
  // Builds the PJL text into the raw data (anew at every call).
  void GenRawData() override;

  // GenRawData, then a copy of the raw data (the PJL text as bytes).
  CStringA GetString();

  int RecordVersion() const override { return VERSION; }
  void DescribeFields(kvx::RecordVisitor& visitor) override;

  // The base pass count of a pass index: 1, 2, 3, 4, 6, 8 for 0 to 5, else 0.
  static int BasePasses(int passIndex);
  // The pass count of the mode descriptor for a pass index: the whole part
  // of base passes x (Y resolution x pass factor) / 360.
  long long DescriptorPasses(int passIndex) const;

  // The record, in record order. Flags are 0 or non-zero.
  CStringA m_strPJLTemplate;          // escape notation, used as a format (see above)
  int m_nPassIndex = 0;               // 0 to 5: 1, 2, 3, 4, 6, 8 passes
  int m_nPassFactor = 1;              // set by the RIP
  int m_nScanSpeed = 250;             // head speed, 250 to 1000 in steps of 50
  int m_nFeedSpeed = 30;              // 5 to 50
  int m_nOverprint = 0;               // ink layers, 1 to 3
  int m_nScanInterval = 0;            // drying per scan, 0 to 100; the template gets it / 10
  int m_nFinalFeed = 0;               // mm, 0 to 110 in steps of 5
  int m_nFinalDryTime = 0;            // seconds, 0 to 3600
  double m_dCalibration = 0.0;        // feed calibration in percent
  double m_dCalibrationLimit = 2.0;   // the page accepts -limit to +limit
  double m_dCalibrationStep = 0.05;   // the step of the page's spin
  int m_nResolutionY = 0;             // dpi, used in the descriptor's passes
  int m_nResolutionX = 0;             // dpi
  int m_nDotMode = 0;                 // 0 to 3: S, M, L, V
  int m_nReserved = 0;                // persisted and copied, not used
  int m_bBidirectional = 0;
  int m_bSendCalibration = 0;
  int m_bSendScanSpeed = 0;
  int m_bSendFeedSpeed = 0;
  int m_nCleaningInterval = 0;        // minutes, 0 to 1000
  int m_nCleaningMode = 0;            // 0 Panel, 1 Wipe only, 2 Soft, 3 Normal
  int m_nSuctionMode = 0;             // 0 Panel, 1 Normal, 2 Strong, 3 User
  int m_nSuctionValue = 0;            // percent, 0 to 100, for User
  int m_bUseIPC = 0;                  // since version 2
  int m_nIPCPattern = 1;              // since version 2
  int m_nIPCOverlap = 10;             // since version 2
  int m_bIPCAvailable = 0;            // since version 2: the printer offers it
  int m_nCompatibleMode = 1;          // since version 3: 2 asks for the compatible mode

  // Not persisted.
  int m_bSkipTemplate = 0;            // set only by CopyData
  CStringW m_strJournal;              // the change journal, written by the settings page
};
