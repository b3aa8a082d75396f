// A stream object that makes the output stage wait a fixed time: the wait
// happens when the output stage asks the object for its raw data.
#pragma once

#include <kvxspooldata/spooldata/StrOb.h>

class CStrObWaitNMilliSeconds : public CStrObString {
  DECLARE_SERIAL(CStrObWaitNMilliSeconds)

 public:
  static constexpr int VERSION = 1;

  CStrObWaitNMilliSeconds() = default;
  explicit CStrObWaitNMilliSeconds(int milliseconds) : m_nMilliSeconds(milliseconds) {}

  void Save(CWriteByteStream* stream) override;
  // Rejects a stored version above VERSION (InvalidSpoolFileKillJob).
  void Load(CReadByteStream* stream) override;
  void CopyData(const CStrOb& other) override;
  // Sleeps m_nMilliSeconds through the host's clock and leaves the raw data
  // empty. A negative time (only a damaged record has one) waits not at all:
  // passed on as an unsigned count it would block the output thread for
  // weeks without any chance to abort.
  void GenRawData() override;

  int RecordVersion() const override { return VERSION; }
  void DescribeFields(kvx::RecordVisitor& visitor) override;

  // The record.
  int m_nMilliSeconds = 1000;
};
