// Warms up the heaters of a Roland printer before a job: sends the printer's
// heater command, then waits, with the host's status sensor, until the
// printer reports its heaters ready. Meanwhile the port's status text reads
// "- Waiting for heaters"; only aborting the job ends the wait early (there
// is no time limit). The command is sent before the abort is checked, so an
// aborted job still warms the heaters, which does no harm.
#pragma once

#include <kvxspooldata/spooldata/StrOb.h>

#include <cstdint>
#include <vector>

class CStrObRolandInitHeaters : public CStrObString {
  DECLARE_SERIAL(CStrObRolandInitHeaters)

 public:
  static constexpr int VERSION = 1;

  CStrObRolandInitHeaters() = default;

  void Save(CWriteByteStream* stream) override;
  // Rejects a stored version above VERSION (InvalidSpoolFileKillJob).
  void Load(CReadByteStream* stream) override;
  void CopyData(const CStrOb& other) override;
  int NeedsStatusCommunication() override { return 1; }
  int GetStatusMonitorDefaultID() override { return 5; }
  // 1: go on (heaters ready, nothing to send, or a port in mode 1, which
  // takes no dialogue); 0: stop the job, with the reason in GetAbortReason
  // (no port, no sensor, a failed write, the user aborted).
  int DoStatusSensorCommunication(IStatusSensor* sensor, IPort* port, CAbortable* abort) override;
  CStringW GetAbortReason() override { return m_strAbortReason; }
  // No raw data: the command goes out in the dialogue.
  void GenRawData() override;

  int RecordVersion() const override { return VERSION; }
  void DescribeFields(kvx::RecordVisitor& visitor) override;

  // The heater command, persisted as hexadecimal text.
  std::vector<std::uint8_t> m_vecHeaterCommand;

  // Not persisted: why the last dialogue stopped the job.
  CStringW m_strAbortReason;
};
