// Stand-in for what the sentence helpers ask of the NPC speech code (owner:
// the allies' speech): the entity holding the talk semaphore of the
// player's allies while it has not expired; null when none.
#pragma once

class CBaseEntity;

CBaseEntity *Speech_AllyTalkSemaphoreHolder();
// Tests (and later the speech code) set the holder.
void Speech_SetAllyTalkSemaphoreHolder(CBaseEntity *pHolder);
