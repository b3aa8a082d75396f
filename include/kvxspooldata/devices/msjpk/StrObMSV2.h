// MS JPK textile printers, second generation: after the handshake of the MS
// objects one message, sent with a single write, announces the job:
// identifier, length and time stamp ("XS"), resolution ("XR"), print
// parameters ("XP"), pass grouping ("XG"), job name ("XJ"), and the records
// that m_strRecordLetters lists: a new UUID per 'U' ("XU"), the extra data
// block per 'I' ("XI"). No raw data, no settings page.
#pragma once

#include <kvxspooldata/spooldata/StrOb.h>

#include <cstdint>
#include <vector>

class CStrObMSV2 : public CStrObString {
  DECLARE_SERIAL(CStrObMSV2)

 public:
  // Versions 0 to 2 hold the same fields.
  static constexpr int VERSION = 2;

  // The longest job name the one-byte length of "XJ" can announce.
  static constexpr int kMaxJobNameLength = 255;

  CStrObMSV2() = default;

  void Save(CWriteByteStream* stream) override;
  void Load(CReadByteStream* stream) override;
  void CopyData(const CStrOb& other) override;
  int NeedsPortCommunication() override { return 1; }
  int NeedsStatusCommunication() override { return 0; }
  // Pass grouping with a pass mode outside 0 to 3 has no valid "XG" record,
  // and a message longer than one write can carry cannot be sent: either
  // way the object logs an error and returns 0 before the handshake, writing
  // nothing. Otherwise the handshake (nothing more after a failed one, 0),
  // then the message. A job name longer than 255 bytes is cut to 255 with a
  // warning. The result is 1 when the handshake and the write succeeded. 0
  // for a null port or an aborted job.
  int DoPortCommunication(IPort* port, CAbortable* abort) override;
  void GenRawData() override;

  // A new sequential UUID from the host's UUID service as lowercase text
  // ("xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx"); empty when the service fails.
  CStringA CreateUUID();

  // The most bytes the message can take (every UUID at its full length).
  std::uint64_t MessageSizeLimit() const;

  int RecordVersion() const override { return VERSION; }
  void DescribeFields(kvx::RecordVisitor& visitor) override;

  int m_nJobId = 0;
  int m_nLength = 0;  // job length per copy, in the printer's unit
  int m_bCopies = 0;  // multiply the length by the copy count
  int m_nPassMode = 0;
  int m_nResX = 0;
  int m_nResY = 0;
  int m_nXp1 = 0;
  int m_nXp4 = 0;
  int m_nXp2 = 0;
  CStringA m_strRecordLetters;  // 'U': an "XU" record, 'I': an "XI" record, in order
  int m_nGapA = 0;              // subtracted once per further copy
  int m_nGapB = 0;              // subtracted once per further copy
  CStringA m_strJobName;
  int m_bPassGroups = 0;
  int m_nPassValue = 0;  // "XG" without pass grouping
  int m_nExtraWord1 = 0;
  int m_nExtraWord2 = 0;
  std::vector<std::uint8_t> m_vecExtraData;  // "XI" payload; stored as hexadecimal text
};
