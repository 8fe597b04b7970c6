// Stand-in for the allies' talk semaphore (owner named in speech_seam.h).
#include "seams/speech_seam.h"

namespace {
CBaseEntity *s_pHolder = nullptr;
} // namespace

CBaseEntity *Speech_AllyTalkSemaphoreHolder() { return s_pHolder; }
void Speech_SetAllyTalkSemaphoreHolder(CBaseEntity *pHolder) { s_pHolder = pHolder; }
