// A stream object of the tests whose port dialogue shows a text of the
// string table in the library's language, as the device objects' status
// dialogues do: OK continues, Cancel stops the job with the text as the
// reason. Its raw data is a fixed run of bytes, the same in every language.
// kvxspool_testobjects (a kvxspool with this class) lets the end-to-end
// tests print it.
#pragma once

#include <kvxspooldata/spooldata/StrOb.h>

class CStrObStringTableMessage : public CStrObString {
  DECLARE_SERIAL(CStrObStringTableMessage)

 public:
  static constexpr int VERSION = 1;
  static constexpr char kRawData[] = "\x1b" "MSG";

  CStrObStringTableMessage() = default;

  void Save(CWriteByteStream* stream) override;
  void Load(CReadByteStream* stream) override;
  void CopyData(const CStrOb& other) override;
  int NeedsPortCommunication() override { return 1; }
  int DoPortCommunication(IPort* port, CAbortable* abort) override;
  CStringW GetAbortReason() override { return m_strAbortReason; }
  void GenRawData() override;

  int RecordVersion() const override { return VERSION; }
  void DescribeFields(kvx::RecordVisitor& visitor) override;

  int m_nStringId = 20755;  // "The media is close to the end of the roll. Print job anyway ?"

 private:
  CStringW m_strAbortReason;
};
