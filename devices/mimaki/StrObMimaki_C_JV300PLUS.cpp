/*
 * Registers CStrObMimaki_C_JV300PLUS for serialization as a class derived from CStrObMimakiCJV.
 */
#include <kvxspooldata/devices/mimaki/StrObMimaki_C_JV300PLUS.h>

IMPLEMENT_SERIAL(CStrObMimaki_C_JV300PLUS, CStrObMimakiCJV, 1)
