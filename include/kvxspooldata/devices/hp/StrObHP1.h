// HP printers driven through the status monitor's unified library (the
// Designjet and Latex families behind it): before the job is sent, its ink
// system, ink amounts, media, transfer paper and the printer's ink
// collection unit and roll are checked against the printer's live status,
// and the user decides in message boxes whether the job goes on.
#pragma once

#include <kvxspooldata/spooldata/StrOb.h>

class CStatusSensorImpUnilibBase;

class CStrObHP1 : public CStrObString {
  DECLARE_SERIAL(CStrObHP1)

 public:
  static constexpr int VERSION = 10;

  CStrObHP1() = default;

  void Save(CWriteByteStream* stream) override;
  // Rejects a stored version above VERSION (InvalidSpoolFileKillJob). The
  // fields a stored version lacks get a new object's values: checks off.
  void Load(CReadByteStream* stream) override;
  void CopyData(const CStrOb& other) override;
  int NeedsStatusCommunication() override { return 1; }
  // Hands the job's settings to the printer's status monitor and checks the
  // job against it (see the .cpp for the steps). Returns 1 when the job may
  // be sent; 0 when the user cancelled (GetAbortReason tells why, empty for
  // the full-bleed question) or when the sensor is not a unified-library
  // sensor.
  int DoStatusSensorCommunication(IStatusSensor* sensor, IPort* port, CAbortable* abort) override;
  CStringW GetAbortReason() override { return m_strAbortReason; }
  // Produces no data.
  void GenRawData() override;

  int RecordVersion() const override { return VERSION; }
  void DescribeFields(kvx::RecordVisitor& visitor) override;
  void AfterLoad(int storedVersion) override;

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

  CStringW m_strAbortReason;
};
