// Stands in for the handlers of commands whose system is not built yet.
#include "console/cmd_notbuilt.h"

#include "basis0/dbg.h"
#include "basis1/ccommand.h"

void Cmd_NotBuilt_f(const CCommand &args) { DevMsg("\"%s\" is not available yet.\n", args[0]); }
