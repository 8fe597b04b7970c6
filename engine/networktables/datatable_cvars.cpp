// The data tables' console variables (see datatable_cvars.h).
#include "datatable_cvars.h"

ConVar dtwatchent("dtwatchent", "-1", 0, "Watch this entities data table encoding.");
ConVar dtwatchvar("dtwatchvar", "", 0, "Watch the named variable.");
ConVar dtwarning("dtwarning", "0", 0, "Print data table warnings?");
ConVar dtwatchclass("dtwatchclass", "", 0, "Watch all fields encoded with this table.");
ConVar dtwatchencode("dtwatchencode", "1", 0, "When watching show encode.");
ConVar dtwatchdecode("dtwatchdecode", "1", 0, "When watching show decode.");
ConVar sv_new_delta_bits("sv_new_delta_bits", "1");
ConVar dt_UsePartialChangeEnts("dt_UsePartialChangeEnts", "1", 0,
                               "(SP only) - enable FL_EDICT_PARTIAL_CHANGE optimization.");
ConVar dt_ShowPartialChangeEnts(
    "dt_ShowPartialChangeEnts", "0", 0,
    "(SP only) - show entities that were copied using small optimized lists (FL_EDICT_PARTIAL_CHANGE).");
