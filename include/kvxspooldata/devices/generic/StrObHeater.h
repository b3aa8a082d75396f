// Up to four heaters of any printer whose device description supplies the
// command template: whether heaters are used at all, each heater's switch,
// temperature (degrees Celsius) and range, and which of three command
// variants the template takes.
//
// The value -1 in the use-heaters switch, a heater's switch or its minimum
// means the printer lacks that switch, heater or temperature setting. A
// heater is on when its switch is neither 0 nor -1.
//
// GenRawData sends nothing when the use-heaters value is 0 (-1, a printer
// without such a switch, still sends). Otherwise, with T1 to T3 the
// temperatures as decimal text:
// - variant 0: two strings, T1 and T2, each empty when its heater is off;
// - variant 1: three strings, T1 and T2 as in variant 0, then "ON" or "OFF"
//   for heater 3;
// - variant 2: three strings, T1, T2 and T3, each "OFF" when its heater is
//   off;
// - another variant: nothing.
// Heater 4 never enters the command. The filled text is turned into bytes
// with preProcess. A template that takes anything but at most the strings
// of its variant sends nothing and logs an error.
#pragma once

#include <kvxspooldata/spooldata/StrOb.h>

class CStrObHeater : public CStrObString {
  DECLARE_SERIAL(CStrObHeater)

 public:
  // Version 0 records read like version 1.
  static constexpr int VERSION = 1;
  static constexpr int kHeaterCount = 4;
  // A switch, heater or minimum the printer does not have.
  static constexpr int kAbsent = -1;

  CStrObHeater() = default;

  void Save(CWriteByteStream* stream) override;
  void Load(CReadByteStream* stream) override;
  // From another CStrObHeater: every field.
  void CopyData(const CStrOb& other) override;
  int GetNumPropertyPage() override { return 1; }
  // Page 0 is the "Heater" page; any other index gives null.
  COVUIPropertyPage* CreatePropertyPage(int index) override;
  void GenRawData() override;
  // Runs GenRawData and returns the raw bytes.
  CStringA GetString();

  int RecordVersion() const override { return VERSION; }
  void DescribeFields(kvx::RecordVisitor& visitor) override;

  // Whether a switch value means "on".
  static bool IsOn(int flag) { return flag != 0 && flag != kAbsent; }

  CStringA m_strCommand;
  CStringA m_strNameIds;  // comma-separated string-resource identifiers naming heaters 1 to 4
  int m_bUseHeaters = kAbsent;
  int m_bHeaterOn[kHeaterCount] = {kAbsent, kAbsent, kAbsent, kAbsent};
  int m_nTemperature[kHeaterCount] = {kAbsent, kAbsent, kAbsent, kAbsent};
  int m_nMinimum[kHeaterCount] = {kAbsent, kAbsent, kAbsent, kAbsent};
  int m_nMaximum[kHeaterCount] = {kAbsent, kAbsent, kAbsent, kAbsent};
  int m_nVariant = 0;  // 0, 1 or 2
};
