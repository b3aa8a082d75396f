// The Mimaki UCJV300: a stored command sent straight to the port, followed by
// the stored trailer, after a check of the printer's layer row shift when the
// job asks for one.
// The dialogue is described in StrObMimakiPortDialogue.h.
#pragma once

#include <kvxspooldata/devices/mimaki/StrObMimakiPortDialogue.h>

class CStrObMimakiUCJV300 : public CStrObMimakiPortDialogue {
  DECLARE_SERIAL(CStrObMimakiUCJV300)

 public:
  static constexpr int VERSION = 4;

  CStrObMimakiUCJV300();
};
