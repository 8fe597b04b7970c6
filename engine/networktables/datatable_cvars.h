// The data tables' diagnostics and encoding switches, read by the send and
// receive table encoders.
#pragma once

#include "basis1/convar.h"

extern ConVar dtwatchent;
extern ConVar dtwatchvar;
extern ConVar dtwarning;
extern ConVar dtwatchclass;
extern ConVar dtwatchencode;
extern ConVar dtwatchdecode;
extern ConVar sv_new_delta_bits;
extern ConVar dt_UsePartialChangeEnts;
extern ConVar dt_ShowPartialChangeEnts;
