// HP Latex printers: before the job is sent, the printer's status monitor
// checks that it has the job's media and print mode, and the user is warned
// about a job without an ICC profile.
#pragma once

#include <kvxspooldata/spooldata/StrOb.h>

class CStrObHPLatex : public CStrObString {
  DECLARE_SERIAL(CStrObHPLatex)

 public:
  // Versions 0 and 1 hold the same fields.
  static constexpr int VERSION = 1;

  CStrObHPLatex() = default;

  void Save(CWriteByteStream* stream) override;
  // Rejects a stored version above VERSION (InvalidSpoolFileKillJob).
  void Load(CReadByteStream* stream) override;
  void CopyData(const CStrOb& other) override;
  int NeedsStatusCommunication() override { return 1; }
  // With the check on, checks the job's media and print mode against the
  // printer and the ICC profile (see the .cpp). Returns 1 when the job may
  // be sent; 0 when the user cancelled (GetAbortReason tells why) or the
  // sensor is not a Latex sensor.
  int DoStatusSensorCommunication(IStatusSensor* sensor, IPort* port, CAbortable* abort) override;
  CStringW GetAbortReason() override { return m_strAbortReason; }
  // Produces no data.
  void GenRawData() override;

  int RecordVersion() const override { return VERSION; }
  void DescribeFields(kvx::RecordVisitor& visitor) override;

  // The media and print-mode identification the sensor checks.
  CStringW m_strJobText1;
  CStringW m_strJobText2;
  CStringW m_strJobText3;
  CStringW m_strJobText4;
  int m_bIccProfileApplied = 0;
  CStringW m_strMediaText;     // shown in the messages
  CStringW m_strReservedText;  // stored only
  int m_nReserved = 0;         // stored only
  int m_bCheck = 0;

 private:
  CStringW m_strAbortReason;
};
