// HP Latex printers: before the job is sent, the printer's status monitor
// checks that it has the job's media and print mode, and the user is warned
// about a job without an ICC profile.
#pragma once

#include <kvxspooldata/devices/hp/StrObHPStatusCheck.h>

class CStrObHPLatex : public CStrObHPStatusCheck {
  DECLARE_SERIAL(CStrObHPLatex)

 public:
  // Versions 0 and 1 hold the same fields.
  static constexpr int VERSION = 1;

  CStrObHPLatex() = default;

  // Rejects a stored version above VERSION (InvalidSpoolFileKillJob).
  void Load(CReadByteStream* stream) override;
  // With the check off or no sensor: 1. A sensor that is not a
  // CStatusSensorImpHPLatex: an error is logged, 0. When the sensor's
  // CheckJobMediaAndPrintMode ran: a missing media shows 20860, else a
  // missing print mode 20861, both with the job's media text. Then, without
  // an ICC profile, 20862. OK and Cancel; Cancel returns 0 with the text
  // shown as the abort reason.
  int DoStatusSensorCommunication(IStatusSensor* sensor, IPort* port, CAbortable* abort) override;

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
};
