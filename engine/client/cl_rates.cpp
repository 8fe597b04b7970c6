// The bounded client rate variables.
#include "cl_rates.h"

#include "client.h"
#include "host/registrystore.h"

#include "basis1/strtools.h"

#include <cmath>

namespace {

// A replicated server setting; 0 until it is registered.
float ServerSetting(const char *pName) {
  ConVar *pVar = g_pCVar ? g_pCVar->FindVar(pName) : nullptr;
  return pVar ? pVar->GetFloat() : 0.0f;
}

// The update-rate limits, each only once it is registered.
bool ServerLimit(const char *pName, float &value) {
  ConVar *pVar = g_pCVar ? g_pCVar->FindVar(pName) : nullptr;
  if (pVar)
    value = pVar->GetFloat();
  return pVar != nullptr;
}

// The server's limits on rate and command rate apply once the base client
// is fully in the game.
bool InGame() { return GetBaseLocalClient().m_nSignonState == SIGNONSTATE_FULL; }

// The platform keeps the user's rate for its other games.
void RateChanged(IConVar *pVar, const char *, float) {
  char text[32];
  Q_snprintf(text, sizeof(text), "%u", unsigned(static_cast<ConVar *>(pVar)->ConVar::GetInt()));
  RegistryStore()->SetString("Software\\Morvane\\Plexo", "Rate", text);
}

CBoundedCvar_Rate s_Rate;
CBoundedCvar_CmdRate s_CmdRate;
CBoundedCvar_UpdateRate s_UpdateRate;

} // namespace

ConVar_ServerBounded *rate = &s_Rate;
ConVar_ServerBounded *cl_cmdrate = &s_CmdRate;
ConVar_ServerBounded *cl_updaterate = &s_UpdateRate;

CBoundedCvar_Rate::CBoundedCvar_Rate()
    : ConVar_ServerBounded("rate", "10000", FCVAR_USERINFO, "Max bytes/sec the host can receive data",
                           RateChanged) {}

float CBoundedCvar_Rate::GetFloat() const {
  const float stored = ConVar::GetFloat();
  if (!InGame())
    return stored;
  // Compared as whole bytes per second, as the server clamps them.
  long long r = std::isfinite(stored) ? (long long)stored : CL_MAX_RATE;
  const float maxRate = ServerSetting("sv_maxrate");
  const float minRate = ServerSetting("sv_minrate");
  if (maxRate > 0.0f && r >= (long long)maxRate)
    r = (long long)maxRate;
  if (minRate > 0.0f && r <= (long long)minRate)
    r = (long long)minRate;
  if (r < CL_MIN_RATE)
    r = CL_MIN_RATE;
  if (r > CL_MAX_RATE)
    r = CL_MAX_RATE;
  return float(r);
}

CBoundedCvar_CmdRate::CBoundedCvar_CmdRate()
    : ConVar_ServerBounded("cl_cmdrate", "30", FCVAR_ARCHIVE | FCVAR_USERINFO,
                           "Max number of command packets sent to server per second", true, 10.0f, true,
                           100.0f) {}

float CBoundedCvar_CmdRate::GetFloat() const {
  float value = ConVar::GetFloat();
  const float minCmdRate = ServerSetting("sv_mincmdrate");
  if (int(minCmdRate) == 0 || !InGame())
    return value;
  const float updateRate = cl_updaterate->GetFloat();
  const float difference = ServerSetting("sv_client_cmdrate_difference");
  if (std::fabs(value - updateRate) > difference)
    value = value > updateRate ? updateRate + difference : updateRate - difference;
  const float maxCmdRate = ServerSetting("sv_maxcmdrate");
  if (value < minCmdRate)
    return minCmdRate;
  if (value > maxCmdRate)
    return maxCmdRate;
  return value;
}

CBoundedCvar_UpdateRate::CBoundedCvar_UpdateRate()
    : ConVar_ServerBounded("cl_updaterate", "20", FCVAR_ARCHIVE | FCVAR_USERINFO,
                           "Number of packets per second of updates you are requesting from the server") {}

float CBoundedCvar_UpdateRate::GetFloat() const {
  const float value = ConVar::GetFloat();
  float limit = 0.0f;
  if (ServerLimit("sv_minupdaterate", limit) && value < limit)
    return limit;
  if (ServerLimit("sv_maxupdaterate", limit) && value > limit)
    return limit;
  return value;
}
