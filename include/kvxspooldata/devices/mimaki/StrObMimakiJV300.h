// The Mimaki JV300: a stored command sent straight to the port, after a check of
// the printer's layer row shift when the job asks for one; a short write is
// logged.
// The dialogue is described in StrObMimakiPortDialogue.h.
#pragma once

#include <kvxspooldata/devices/mimaki/StrObMimakiPortDialogue.h>

class CStrObMimakiJV300 : public CStrObMimakiPortDialogue {
  DECLARE_SERIAL(CStrObMimakiJV300)

 public:
  static constexpr int VERSION = 4;

  CStrObMimakiJV300();
};
