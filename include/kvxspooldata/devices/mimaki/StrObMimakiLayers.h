// Layered printing on a Mimaki: before the job goes on, the operator makes
// sure that the printer is in "remote idle" state.
#pragma once

#include <kvxspooldata/spooldata/StrOb.h>

class CStrObMimakiLayers : public CStrObString {
  DECLARE_SERIAL(CStrObMimakiLayers)

 public:
  static constexpr int VERSION = 1;

  CStrObMimakiLayers() = default;

  void Save(CWriteByteStream* stream) override;
  // Rejects a stored version above VERSION (InvalidSpoolFileKillJob).
  void Load(CReadByteStream* stream) override;
  int NeedsStatusCommunication() override { return m_bWaitForRemoteIdle; }
  // With m_bWaitForRemoteIdle 0, or a sensor that reports the printer ready:
  // 1 at once. Otherwise asks the operator (string 20766, OK and Cancel)
  // until OK is chosen while the printer is ready (or OK without a sensor).
  // Cancel stops the job: the port is paused and released, and the result
  // is 0. No port, or an aborted job (also between prompts): 0.
  int DoStatusSensorCommunication(IStatusSensor* sensor, IPort* port, CAbortable* abort) override;
  // Produces no data.
  void GenRawData() override;

  int RecordVersion() const override { return VERSION; }
  void DescribeFields(kvx::RecordVisitor& visitor) override;

  int m_bWaitForRemoteIdle = 0;
};
