/*
 * Makes CStrObMimakiUCJV300 serializable and constructs its port-dialogue base with
 * kvx::mimaki::kUCJV300Dialogue.
 */
#include <kvxspooldata/devices/mimaki/StrObMimakiUCJV300.h>

#include "devices/mimaki/MimakiPortDialogueClasses.h"

IMPLEMENT_SERIAL(CStrObMimakiUCJV300, CStrObMimakiPortDialogue, 1)

CStrObMimakiUCJV300::CStrObMimakiUCJV300() : CStrObMimakiPortDialogue(kvx::mimaki::kUCJV300Dialogue) {}
