// The fall-back for a client's command line that no registered console
// command claims. Main thread only.
#pragma once

class CBasePlayer;
class CCommand;

// pPlayer is the issuing player, null when the client's edict holds none.
// No command is handled here yet: every line is left unclaimed.
void ClientCommand(CBasePlayer *pPlayer, const CCommand &args);
