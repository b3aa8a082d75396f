// HP Jaguar printers: before the job is sent, its media, print mode and
// colour management are checked against the printer's status monitor, and
// the user decides in message boxes whether the job goes on.
#pragma once

#include <kvxspooldata/spooldata/StrOb.h>

class CStatusSensorImpHPJaguar;

class CStrObHPJaguar : public CStrObString {
  DECLARE_SERIAL(CStrObHPJaguar)

 public:
  static constexpr int VERSION = 4;

  CStrObHPJaguar() = default;

  void Save(CWriteByteStream* stream) override;
  // Rejects a stored version above VERSION (InvalidSpoolFileKillJob). The
  // fields a stored version lacks get a new object's values: checks off.
  void Load(CReadByteStream* stream) override;
  void CopyData(const CStrOb& other) override;
  int NeedsStatusCommunication() override { return 1; }
  // Tells the status monitor the job's UUID and media source and checks the
  // job against the printer (see the .cpp for the steps). Returns 1 when
  // the job may be sent; 0 when it must not (GetAbortReason tells why), or
  // when the sensor is not a Jaguar sensor. Polls abort while it asks the
  // user to retry.
  int DoStatusSensorCommunication(IStatusSensor* sensor, IPort* port, CAbortable* abort) override;
  CStringW GetAbortReason() override { return m_strAbortReason; }
  // Produces no data.
  void GenRawData() override;

  int RecordVersion() const override { return VERSION; }
  void DescribeFields(kvx::RecordVisitor& visitor) override;
  void AfterLoad(int storedVersion) override;

  CStringW m_strJobUUID;
  CStringW m_strMediaId;
  int m_bMediaCheck = 0;
  CStringW m_strMediaName;
  CStringW m_strReservedText;  // stored only
  CStringW m_strMediaSource;
  int m_nRequiredMediaLength = 0;
  int m_bVerticalCutter = 0;   // version 3
  int m_bExistenceCheck = 0;   // version 4
  CStringW m_strPrintModeId;
  int m_bIccCheckOff = 1;
  CStringW m_strPrintModeName;

 private:
  // The steps of DoStatusSensorCommunication; each returns false when the
  // job must not be sent.
  bool MediaFits(CStatusSensorImpHPJaguar& sensor);
  bool MediaAndPrintModeExist(CStatusSensorImpHPJaguar& sensor, CAbortable* abort);
  bool EnoughMediaLeft(CStatusSensorImpHPJaguar& sensor);

  CStringW m_strAbortReason;
};
