// The Mimaki UJV100: a stored command sent straight to the port; a short
// write is logged. It has no row-shift check.
// The dialogue is described in StrObMimakiPortDialogue.h.
#pragma once

#include <kvxspooldata/devices/mimaki/StrObMimakiPortDialogue.h>

class CStrObMimakiUJV100 : public CStrObMimakiPortDialogue {
  DECLARE_SERIAL(CStrObMimakiUJV100)

 public:
  static constexpr int VERSION = 1;

  CStrObMimakiUJV100();
};
