// The common part of the HP printers whose jobs are checked against the
// printer's status monitor before they are sent: they make no printer
// bytes and have no settings page; their work is the status dialogue, and
// a job that must not be sent leaves an abort reason for the host.
#pragma once

#include <kvxspooldata/spooldata/StrOb.h>

class CStrObHPStatusCheck : public CStrObString {
  DECLARE_DYNAMIC(CStrObHPStatusCheck)

 public:
  void Save(CWriteByteStream* stream) override;
  void CopyData(const CStrOb& other) override;
  int NeedsStatusCommunication() override { return 1; }
  // Why the last status dialogue stopped the job; empty when it did not, or
  // when the user only declined the full-bleed question.
  CStringW GetAbortReason() override { return m_strAbortReason; }
  // Produces no data.
  void GenRawData() override;
  // The fields that the stored version lacks get a new object's values
  // (checks off, texts empty, numbers 0), not what the object held.
  void AfterLoad(int storedVersion) override;

 protected:
  CStrObHPStatusCheck() = default;

  CStringW m_strAbortReason;
};
