// Aleph printers: seven stored two-letter commands (AV, AI, AJ, AF, AD, AR,
// AP) written to the port before the job, after an optional delay. No raw
// data, no settings page.
#pragma once

#include <kvxspooldata/spooldata/StrOb.h>

class CStrObAleph : public CStrObString {
  DECLARE_SERIAL(CStrObAleph)

 public:
  // Versions 0 and 1 hold the same fields.
  static constexpr int VERSION = 1;

  CStrObAleph() = default;

  void Save(CWriteByteStream* stream) override;
  void Load(CReadByteStream* stream) override;
  void CopyData(const CStrOb& other) override;
  int NeedsPortCommunication() override { return 1; }
  // Waits m_nDelaySec seconds (in steps of at most a second, polling abort;
  // an abort returns 0 before anything is sent), then writes the seven
  // commands in order, expanded from their escapes; AJ and AF go out with a
  // zero byte after them. A write that takes fewer bytes than offered is
  // logged and ends the dialogue with 0, sending nothing further. Otherwise
  // the result is 1 when every write succeeded. 0 for a null port or an
  // aborted job.
  int DoPortCommunication(IPort* port, CAbortable* abort) override;
  void GenRawData() override;

  int RecordVersion() const override { return VERSION; }
  void DescribeFields(kvx::RecordVisitor& visitor) override;

  // The commands, as escaped text, in the order they are sent.
  CStringA m_strAV;
  CStringA m_strAI;
  CStringA m_strAJ;
  CStringA m_strAF;
  CStringA m_strAD;
  CStringA m_strAR;
  CStringA m_strAP;
  // Stored and restored only.
  int m_nReserved1 = 0;
  int m_nReserved2 = 0;
  int m_nReserved3 = 0;
  // Seconds to wait before anything is sent.
  int m_nDelaySec = 0;
};
