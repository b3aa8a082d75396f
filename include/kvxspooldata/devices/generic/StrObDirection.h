// The print direction of any printer whose device description supplies the
// command: a template with one integer conversion, the directions' values
// and the string-resource identifiers of their names, as comma-separated
// lists in the same order, and the chosen entry.
//
// GenRawData fills the template with the chosen value (read as atoi does,
// saturating instead of overflowing) and turns the escaped text into bytes.
// Nothing is sent, and an error is logged, when the selection is not an
// entry of the value list (negative ones included) or the template takes
// anything but at most one integer.
#pragma once

#include <kvxspooldata/spooldata/StrOb.h>

class CStrObDirection : public CStrObString {
  DECLARE_SERIAL(CStrObDirection)

 public:
  // Version 0 records read like version 1.
  static constexpr int VERSION = 1;

  CStrObDirection() = default;

  void Save(CWriteByteStream* stream) override;
  void Load(CReadByteStream* stream) override;
  // From another CStrObDirection: the selection only.
  void CopyData(const CStrOb& other) override;
  int GetNumPropertyPage() override { return 1; }
  // Page 0 is the "Direction" page; any other index gives null.
  COVUIPropertyPage* CreatePropertyPage(int index) override;
  void GenRawData() override;

  int RecordVersion() const override { return VERSION; }
  void DescribeFields(kvx::RecordVisitor& visitor) override;

  CStringA m_strCommand;  // template with one integer conversion
  int m_nSelection = 0;   // index into the lists, from 0
  CStringA m_strNameIds;  // comma-separated string-resource identifiers
  CStringA m_strValues;   // comma-separated decimal values
};
