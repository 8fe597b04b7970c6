// Console commands that step a console variable (for key bindings that
// cycle a setting) and that run off server time.
#include "host_varstep.h"

#include "basis0/dbg.h"
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "basis1/strtools.h"
#include "console/cmd.h"
#include "console/cmd_local.h"
#include "host_systems.h"
#include "icvar.h"
#include "server/server.h"

#include <cstdlib>

namespace {

// Queues "name value" on the active slot's buffer; the value is computed by
// the step function from (value, min, max, step).
void StepVariable(const CCommand &args, const char *pUsage, const char *pNoName,
                  float (*pStep)(float, float, float, float)) {
  if (args.ArgC() != 5) {
    Warning("%s", pUsage);
    return;
  }
  const char *pName = args[1];
  if (!pName[0]) {
    DevMsg("%s", pNoName);
    return;
  }
  ConVar *pVar = g_pCVar->FindVar(pName);
  if (!pVar) {
    ConMsg("cvar \"%s\" not found\n", pName);
    return;
  }
  const float flValue =
      pStep(pVar->GetFloat(), float(atof(args[2])), float(atof(args[3])), float(atof(args[4])));
  char text[256];
  Q_snprintf(text, sizeof(text), "%s %f", pName, flValue);
  Cbuf_AddText(Cmd_ActiveSlot(), text);
  DevMsg("%s = %f\n", pName, flValue);
}

} // namespace

float Host_IncrementWrapped(float flValue, float flMin, float flMax, float flDelta) {
  flValue += flDelta;
  if (flValue > flMax)
    return flMin;
  if (flValue < flMin)
    return flMax;
  return flValue;
}

float Host_MultiplyClamped(float flValue, float flMin, float flMax, float flFactor) {
  flValue *= flFactor;
  return flValue < flMin ? flMin : (flValue > flMax ? flMax : flValue);
}

void Host_IncrementCVar_f(const CCommand &args) {
  StepVariable(args, "Usage: incrementvar varName minValue maxValue delta\n",
               "Host_IncrementCVar_f without a varname\n", Host_IncrementWrapped);
}

void Host_MultiplyCVar_f(const CCommand &args) {
  StepVariable(args, "Usage: multvar varName minValue maxValue factor\n", "multvar without a varname\n",
               Host_MultiplyClamped);
}

void Host_RunOffTime_f(const CCommand &args) {
  if (args.ArgC() != 2) {
    ConMsg("Usage:  host_runofftime <seconds>\n");
    return;
  }
  if (!sv.IsActive()) {
    ConMsg("host_runofftime:  must be running a server\n");
    return;
  }
  if (sv.GetMaxClients() > 1) {
    ConMsg("host_runofftime:  only valid in single player\n");
    return;
  }
  const float flSeconds = float(atof(args[1]));
  if (flSeconds <= 0.0f)
    return;
  if (flSeconds > 900.0f) {
    ConMsg("host_runofftime would run off %.2f minutes!!! ignoring\n", flSeconds / 60.0f);
    return;
  }
  ConMsg("Skipping ahead for %f seconds\n", flSeconds);
  HostSystems().ScreenUpdate();
  HostSystems().ScreenUpdate();
}
