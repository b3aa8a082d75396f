/*
 * Makes CStrObMimakiUJV100 serializable and constructs its port-dialogue base with
 * kvx::mimaki::kUJV100Dialogue.
 */
#include <kvxspooldata/devices/mimaki/StrObMimakiUJV100.h>

#include "devices/mimaki/MimakiPortDialogueClasses.h"

IMPLEMENT_SERIAL(CStrObMimakiUJV100, CStrObMimakiPortDialogue, 1)

CStrObMimakiUJV100::CStrObMimakiUJV100() : CStrObMimakiPortDialogue(kvx::mimaki::kUJV100Dialogue) {}
