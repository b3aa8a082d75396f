// The Mimaki CJV300 Plus (see CStrObMimakiCJV): record version 5, no heater
// timer, no "GR"; the heater command follows the print mode.
#pragma once

#include <kvxspooldata/devices/mimaki/StrObMimakiCJV.h>

class CStrObMimaki_C_JV300PLUS : public CStrObMimakiCJV {
  DECLARE_SERIAL(CStrObMimaki_C_JV300PLUS)

 public:
  static constexpr int VERSION = 5;

  CStrObMimaki_C_JV300PLUS() : CStrObMimakiCJV(Model::CJV300Plus) {}
};
