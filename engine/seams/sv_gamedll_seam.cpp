// Stands in for the server library's hide, game-settings, human-limit and tag answers: as if no library were
// loaded.
#include "server/sv_gamedll.h"

bool SV_GameDLLShouldHideServer() { return false; }
void SV_GameDLLApplyGameSettings(KeyValues *) {}
int SV_GameDLLGetMaxHumanPlayers() { return -1; }
void SV_GameDLLGetMatchmakingTags(char *pBuffer, int nBufferSize) {
  if (nBufferSize > 0)
    pBuffer[0] = 0;
}
bool SV_GameDLLGetTaggedConVarList(KeyValues *) { return false; }
