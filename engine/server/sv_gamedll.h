// What the base server asks of the server library beyond starting it: the
// answers a server library's interfaces give, or the "no library" answer
// when none is loaded. The operations the loaded library's interfaces do
// not offer yet are answered by seams/sv_gamedll_seam.cpp as if no library
// were loaded. Main thread only.
#pragma once

class KeyValues;

// True while the library hides the game (commentary, a background map).
bool SV_GameDLLShouldHideServer();
// Hands a reservation's game settings to the library, which starts the
// requested game and map.
void SV_GameDLLApplyGameSettings(KeyValues *pSettings);
// The game rules' maximum of human players; -1 when there is none.
int SV_GameDLLGetMaxHumanPlayers();
// The library's matchmaking tags; an empty text when it has none.
void SV_GameDLLGetMatchmakingTags(char *pBuffer, int nBufferSize);
// Fills the tree with one subkey per tagged console variable ("convar",
// "tag"); false when the library offers no tag interface.
bool SV_GameDLLGetTaggedConVarList(KeyValues *pTags);
// The library's player limits; the values passed in stay when no library
// is loaded.
void SV_GameDLLGetPlayerLimits(int &nMin, int &nMax, int &nDefault);
