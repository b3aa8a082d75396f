// The Mimaki CJV150/300 (see CStrObMimakiCJV): record version 6 with the
// heater timer; its run begins with "GR" and the heater command.
#pragma once

#include <kvxspooldata/devices/mimaki/StrObMimakiCJV.h>

class CStrObMimakiCJV150300 : public CStrObMimakiCJV {
  DECLARE_SERIAL(CStrObMimakiCJV150300)

 public:
  static constexpr int VERSION = 6;

  CStrObMimakiCJV150300() : CStrObMimakiCJV(Model::CJV150300) {}
};
