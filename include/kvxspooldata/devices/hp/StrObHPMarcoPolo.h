// HP MarcoPolo printers: the record and the status checks of CStrObHP1,
// stored under their own class name.
#pragma once

#include <kvxspooldata/devices/hp/StrObHP1.h>

class CStrObHPMarcoPolo : public CStrObHP1 {
  DECLARE_SERIAL(CStrObHPMarcoPolo)

 public:
  CStrObHPMarcoPolo() = default;
};
