// HP printers driven through the status monitor's unified library: before
// the job is sent, its ink system, ink amounts, media, transfer paper and
// the printer's ink collection unit and roll are checked against the
// printer's live status, and the user decides in message boxes (OK and
// Cancel, texts from the string table) whether the job goes on.
//
// Status dialogue (DoStatusSensorCommunication):
//  1. No sensor: 1. A printer kind (GetPrinterState) other than 8, 9, 10,
//     11, 14, 15, 18 and 22: 1, nothing else asked. A sensor that is not a
//     CStatusSensorImpUnilibBase: an error is logged, 0.
//  2. SetJobInfo with the three job texts, SetJobParameter, the advance
//     factor (RoundedAdvanceFactor, as "%d"; not in the reduced variant),
//     SetPaperModeId.
//  3. Ink system check: both printer values (GetInkSystemInfo, when it
//     succeeds) and both job values not empty, and a pair differs: 20746.
//  4. Ink amount check: CheckInkForJob fails: 20846, the flagged channels
//     joined by ", ", "\n" and 20848; Cancel leaves the reason 20844.
//  5. Media check: on kind 22 with the transfer-paper check on, the loaded
//     transfer paper (by id or by type) against the job's, both ids not
//     empty: 20847 with the loaded and the job's paper name. Otherwise
//     GetLoadedMediaId(0) against the job's media id, both not empty: 20799
//     (20800 in the reduced variant) with the job's media name, the loaded
//     one (GetMediaName) and, for a text with four "%s", both ids.
//  6. Full-bleed check: no ink collection unit: 20798 (Cancel leaves no
//     reason).
//  7. DoPrepareForPrint (not in the reduced variant); media near its end:
//     20755.
//  8. On kinds 10, 11, 14, 15 and 22: SetDryTemp, SetCureTemp, SetVacuum.
//  9. The sensor's job-checked flag is set; 1.
// Cancel at any message: the abort reason is the text shown (unless said
// otherwise), SetJobInfo("", "", "") takes the job back, and the result is 0.
#pragma once

#include <kvxspooldata/devices/hp/StrObHPStatusCheck.h>

class CStatusSensorImpUnilibBase;

class CStrObHP1 : public CStrObHPStatusCheck {
  DECLARE_SERIAL(CStrObHP1)

 public:
  static constexpr int VERSION = 10;

  CStrObHP1() = default;

  // Rejects a stored version above VERSION (InvalidSpoolFileKillJob).
  void Load(CReadByteStream* stream) override;
  // Hands the job's settings to the printer's status monitor and checks the
  // job against it, as above.
  int DoStatusSensorCommunication(IStatusSensor* sensor, IPort* port, CAbortable* abort) override;

  int RecordVersion() const override { return VERSION; }
  void DescribeFields(kvx::RecordVisitor& visitor) override;

  // The advance factor as the printer takes it: rounded half up (value +
  // 0.5, truncated toward zero), saturated to the int range; NaN gives 0.
  static int RoundedAdvanceFactor(double value);

  CStringW m_strJobInfo1;
  CStringW m_strInkSystem1;
  CStringW m_strInkSystem2;
  CStringW m_strMediaId;
  int m_bInkSystemCheck = 0;                 // version 2
  int m_bMediaCheck = 0;
  double m_dAdvanceFactor = 0;
  CStringW m_strMediaName;                   // version 3
  CStringW m_strJobInfo2;
  int m_bReducedVariant = 0;                 // version 4: no advance factor, no preparation, message 20800
  int m_nReserved5 = 0;                      // version 5: stored only
  CStringW m_strDryTemp;
  CStringW m_strCureTemp;
  CStringW m_strVacuum;
  int m_bFullBleedCheck = 0;                 // version 6
  CStringW m_strPaperModeId;
  int m_nJobParameter = 0;                   // version 7
  int m_bInkAmountCheck = 0;                 // version 8
  CStringW m_strInkCheckText1;
  CStringW m_strInkCheckText2;
  int m_nInkCheckValue = 0;
  int m_nReserved8 = 0;                      // stored only
  double m_dInkAmount1 = 0;
  double m_dInkAmount2 = 0;
  double m_dInkAmount3 = 0;
  double m_dInkAmount4 = 0;
  int m_bTransferPaperById = 0;              // version 9
  CStringW m_strTransferPaperType;
  CStringW m_strTransferPaperId;
  CStringW m_strTransferPaperName;
  int m_bTransferPaperCheckOff = 1;
  CStringW m_strJobInfo3;                    // version 10

 private:
  // The steps of DoStatusSensorCommunication; each returns false when the
  // user cancelled the job.
  bool InkSystemMatches(CStatusSensorImpUnilibBase& sensor);
  bool InkSuffices(CStatusSensorImpUnilibBase& sensor);
  bool MediaMatches(CStatusSensorImpUnilibBase& sensor, int printerKind);
};
