// A stream object that sends a block of bytes to the printer and then asks
// the operator to confirm before the job goes on.
#pragma once

#include <kvxspooldata/spooldata/StrOb.h>

class CStrObPrompt : public CStrObString {
  DECLARE_SERIAL(CStrObPrompt)

 public:
  static constexpr int VERSION = 1;

  CStrObPrompt() = default;

  void Save(CWriteByteStream* stream) override;
  // Rejects a stored version above VERSION (InvalidSpoolFileKillJob).
  void Load(CReadByteStream* stream) override;
  void CopyData(const CStrOb& other) override;

  int NeedsPortCommunication() override { return 1; }
  // Writes m_strData to the port (looping while bytes remain), then shows
  // m_strMessage with OK and Cancel. Returns 1 when the operator chose OK;
  // 0 without a port, on a failed write, on a write that accepted no bytes
  // (a port that keeps doing so would otherwise hold the job forever), when
  // the job is aborted while sending, or on Cancel.
  int DoPortCommunication(IPort* port, CAbortable* abort) override;
  // Produces no data: the bytes go out in the port dialogue.
  void GenRawData() override;

  int RecordVersion() const override { return VERSION; }
  void DescribeFields(kvx::RecordVisitor& visitor) override;

  // The record.
  CStringA m_strData;     // bytes sent to the printer before the prompt
  CStringW m_strMessage;  // the prompt's text
};
