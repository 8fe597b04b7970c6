// World collision and rendering switches for area connections and
// displacements, and the download list's logging switch. The world's
// collision and rendering code reads them; "disp_list_all_collideable" runs
// the not-built handler until displacement collision exists.
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "console/cmd_notbuilt.h"

ConVar map_noareas("map_noareas", "0", 0, "Disable area to area connection testing.");
ConVar r_DrawDisp("r_DrawDisp", "1", FCVAR_CHEAT, "Toggles rendering of displacment maps");
ConVar r_DispWalkable("r_DispWalkable", "0", FCVAR_CHEAT);
ConVar r_DispBuildable("r_DispBuildable", "0", FCVAR_CHEAT);
ConVar sv_logdownloadlist("sv_logdownloadlist", "0");

namespace {

ConCommand s_DispListAllCollideable("disp_list_all_collideable", Cmd_NotBuilt_f,
                                    "List all collideable displacements");

} // namespace
