// Change callbacks whose work belongs to parts of the game server not built
// yet: hibernation, the relay's player limits and the remote console. Each
// becomes the real one when its part lands.
#include "server/sv_cvarcallbacks.h"

void SV_HibernateWhenEmptyChanged(IConVar *, const char *, float) {}

void SV_TvEnableChanged(IConVar *, const char *, float) {}

void SV_RconPasswordChanged(IConVar *, const char *, float) {}
