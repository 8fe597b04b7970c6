// Stands in for the server's hibernation, relay player limits and remote console behind their callbacks.
#include "server/sv_cvarcallbacks.h"

void SV_HibernateWhenEmptyChanged(IConVar *, const char *, float) {}

void SV_TvEnableChanged(IConVar *, const char *, float) {}

void SV_RconPasswordChanged(IConVar *, const char *, float) {}
