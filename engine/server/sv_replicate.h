// What the game server broadcasts of the server's own console: replicated
// variable changes and string commands, while a game for several players
// is active or paused. Server-frame thread.
#pragma once

class ConVar;

void SV_ReplicateConVarChange(ConVar *pVar, const char *pNewValue);
// To every client with nClientIndex below 0, else to slot nClientIndex + 1.
void SV_SendStringCommand(const char *pCommand, int nClientIndex);
