/*
 * Registers CStrObMimakiCJV150300 for serialization as a CStrObMimakiCJV subclass with schema 1.
 */
#include <kvxspooldata/devices/mimaki/StrObMimakiCJV150300.h>

IMPLEMENT_SERIAL(CStrObMimakiCJV150300, CStrObMimakiCJV, 1)
