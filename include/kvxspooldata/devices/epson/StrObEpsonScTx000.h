// The Epson SureColor T-series. All settings live in one XML document (see
// StrObEpsonDevData.h and DevParmsDataScTx000.h), which the record holds as
// its only field. The raw data is the remote-mode prologue with the job's
// identification, the media and device settings, and the page setup, built
// directly as bytes.
//
// Derived values: a parameter byte is its value's low eight bits; a NaN
// counts as 0 before a value is clamped, and numbers beyond the int range
// saturate before they are truncated.
#pragma once

#include <kvxspooldata/devices/epson/ByteVector.h>
#include <kvxspooldata/devices/epson/DevParmsDataScTx000.h>
#include <kvxspooldata/devices/epson/StrObEpsonDevData.h>
#include <kvxspooldata/spooldata/StrOb.h>

extern template class CStrObEpsonDevData<CDevParmsDataScTx000>;

class CStrObEpsonScTx000 : public CStrObString {
  DECLARE_SERIAL(CStrObEpsonScTx000)

 public:
  static constexpr int VERSION = 1;
  // The RIP's name and version in the job's identification.
  static constexpr const char* kRipName = "Orvelind RIP ";
  static constexpr const char* kRipVersion = "17.5.5.0350";

  CStrObEpsonScTx000() = default;

  // The class name, the version and the document (indented, with an XML
  // declaration).
  void Save(CWriteByteStream* stream) override;
  // Rejects a version above 1 ("Unable to load device parameters ...").
  // Reads the document over the current settings: what it lacks keeps its
  // value. A document that does not parse changes nothing and is logged.
  void Load(CReadByteStream* stream) override;
  // The whole document, device options included; nothing from another class.
  void CopyData(const CStrOb& other) override;
  int GetNumPropertyPage() override { return 1; }
  // Page 0 is the "Device Options" page; any other index gives null.
  COVUIPropertyPage* CreatePropertyPage(int index) override;
  // The job writer's journal text (JOS).
  CStringW GetJournalString() override { return m_Data.m_strJournal; }
  void GenRawData() override;

  // The record: one wide string, the document.
  int RecordVersion() const override { return VERSION; }
  void DescribeFields(kvx::RecordVisitor& visitor) override;

  // The document's text, and reading one over the current settings (false,
  // logged, nothing changed, when it does not parse).
  CStringW Document();
  bool ReadDocument(const CStringW& document);

  // The raw data as bytes.
  NSByteVector::ByteVector BuildRawData();

  CStrObEpsonDevData<CDevParmsDataScTx000> m_Data;
};
