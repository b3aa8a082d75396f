/*
 * Pairs the shared port-dialogue behaviour with one fixed class description given in its
 * constructor.
 */
#include <kvxspooldata/devices/mimaki/StrObMimakiTS300P.h>

#include "devices/mimaki/MimakiPortDialogueClasses.h"

IMPLEMENT_SERIAL(CStrObMimakiTS300P, CStrObMimakiPortDialogue, 1)

CStrObMimakiTS300P::CStrObMimakiTS300P() : CStrObMimakiPortDialogue(kvx::mimaki::kTS300PDialogue) {}
