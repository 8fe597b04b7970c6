#include "clientcommands/clientcommand.h"

void ClientCommand(CBasePlayer *, const CCommand &) {}
