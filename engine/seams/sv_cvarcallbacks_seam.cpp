// Stands in for the remote console behind its password callback.
#include "server/sv_cvarcallbacks.h"

void SV_RconPasswordChanged(IConVar *, const char *, float) {}
