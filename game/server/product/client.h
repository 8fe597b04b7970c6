// The product's steps of a client's arrival, which the client interface
// runs: putting the client's player into the server and activating it.
// Main thread only.
#pragma once

struct edict_t;

// Creates the client's player in the edict. The product's player class is
// not built yet: no player is made, and the client has none.
void ClientPutInServer(edict_t *pEdict, const char *pPlayerName);
// The product's work when the client becomes active; nothing yet.
void ClientActive(edict_t *pEdict, bool bLoadGame);
