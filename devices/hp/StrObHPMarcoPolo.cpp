// Everything of the MarcoPolo object is CStrObHP1's.
#include <kvxspooldata/devices/hp/StrObHPMarcoPolo.h>

IMPLEMENT_SERIAL(CStrObHPMarcoPolo, CStrObHP1, 1)
