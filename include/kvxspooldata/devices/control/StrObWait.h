// Makes the output stage wait for the operator or the printer at a chosen
// point of a job.
#pragma once

#include <kvxspooldata/spooldata/StrOb.h>

class CStrObWait : public CStrObString {
  DECLARE_SERIAL(CStrObWait)

 public:
  static constexpr int VERSION = 1;

  // What the object waits for.
  enum Mode {
    kNoWait = 0,
    kShowMessage = 1,     // release the port, show the message, take the port back
    kUntilReady = 2,      // wait until the printer is ready (status sensor)
    kWhileJobActive = 3,  // while the printer state is 9, wait while the job state is 1 or 2
    kReleasePort = 4,     // release the port and take it back at once
    kReleaseForASecond = 5,
  };

  CStrObWait() = default;

  void Save(CWriteByteStream* stream) override;
  void Load(CReadByteStream* stream) override;
  void CopyData(const CStrOb& other) override;
  int NeedsPortCommunication() override;
  int DoPortCommunication(IPort* port, CAbortable* abort) override;
  int NeedsStatusCommunication() override;
  int DoStatusSensorCommunication(IStatusSensor* sensor, IPort* port, CAbortable* abort) override;
  void GenRawData() override;

  int RecordVersion() const override { return VERSION; }
  void DescribeFields(kvx::RecordVisitor& visitor) override;

  CStringW m_strMessage;
  int m_nMode = kNoWait;
};
