/*
 * Binds the JV300 port dialogue description to the shared port-dialogue base through the default
 * constructor.
 */
#include <kvxspooldata/devices/mimaki/StrObMimakiJV300.h>

#include "devices/mimaki/MimakiPortDialogueClasses.h"

IMPLEMENT_SERIAL(CStrObMimakiJV300, CStrObMimakiPortDialogue, 1)

CStrObMimakiJV300::CStrObMimakiJV300() : CStrObMimakiPortDialogue(kvx::mimaki::kJV300Dialogue) {}
