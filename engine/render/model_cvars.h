// Model detail settings the host frame holds within the cheat range.
#pragma once

#include "basis1/convar.h"

extern ConVar r_lod;
extern ConVar r_rootlod;
