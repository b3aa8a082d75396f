// The horizontal and vertical origin of any printer whose device description
// supplies the command template, in device units, with the resolutions that
// turn them into lengths on the settings page.
//
// GenRawData sends the horizontal origin first (the vertical one when the
// horizontal is not editable), then the vertical one:
// - format 0: the template filled with the two values as integers;
// - format 1: with eight byte values, each origin's two's complement from its
//   lowest byte to its highest (the template writes each as "\%03o");
// - any other format: nothing.
// The filled text is turned into bytes with preProcess. A template that
// takes anything but at most the integers of its format sends nothing and
// logs an error.
#pragma once

#include <kvxspooldata/spooldata/StrOb.h>

class CStrObOrigin : public CStrObString {
  DECLARE_SERIAL(CStrObOrigin)

 public:
  // Version 0 records read like version 1.
  static constexpr int VERSION = 1;

  CStrObOrigin() = default;

  void Save(CWriteByteStream* stream) override;
  void Load(CReadByteStream* stream) override;
  // CopyData keeps the base's behaviour: nothing is copied (an origin
  // belongs to its job's layout, not to a class of settings).
  int GetNumPropertyPage() override { return 1; }
  // Page 0 is the "Change Origin" page; any other index gives null.
  COVUIPropertyPage* CreatePropertyPage(int index) override;
  void GenRawData() override;

  int RecordVersion() const override { return VERSION; }
  void DescribeFields(kvx::RecordVisitor& visitor) override;

  CStringA m_strCommand;
  int m_nFormat = 0;  // 0: two integers, 1: eight byte values
  int m_nHorizontal = 0;
  int m_nVertical = 0;
  double m_dHorizontalRes = 0;  // device units per inch
  double m_dVerticalRes = 0;
  int m_bHorizontalEditable = 1;
  int m_bVerticalEditable = 1;
};
