#include "product/client.h"

void ClientPutInServer(edict_t *, const char *) {}

void ClientActive(edict_t *, bool) {}
