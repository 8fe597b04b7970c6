// The bounded client rate variables.
#include "cl_rates.h"

#include "client.h"

namespace {

// A replicated server setting; 0 until it is registered.
float ServerSetting(const char *pName) {
  ConVar *pVar = g_pCVar ? g_pCVar->FindVar(pName) : nullptr;
  return pVar ? pVar->GetFloat() : 0.0f;
}

// The server's settings apply only while connected to one.
bool Bounded() { return GetBaseLocalClient().IsConnected(); }

float AtLeast(float value, float limit) { return limit > 0.0f && value < limit ? limit : value; }
float AtMost(float value, float limit) { return limit > 0.0f && value > limit ? limit : value; }

CBoundedCvar_Rate s_Rate;
CBoundedCvar_CmdRate s_CmdRate;
CBoundedCvar_UpdateRate s_UpdateRate;

} // namespace

ConVar_ServerBounded *rate = &s_Rate;
ConVar_ServerBounded *cl_cmdrate = &s_CmdRate;
ConVar_ServerBounded *cl_updaterate = &s_UpdateRate;

CBoundedCvar_Rate::CBoundedCvar_Rate()
    : ConVar_ServerBounded("rate", "10000", FCVAR_USERINFO, "Max bytes/sec the host can receive data") {}

float CBoundedCvar_Rate::GetFloat() const {
  float value = ConVar::GetFloat();
  if (Bounded())
    value = AtLeast(AtMost(value, ServerSetting("sv_maxrate")), ServerSetting("sv_minrate"));
  return value;
}

CBoundedCvar_CmdRate::CBoundedCvar_CmdRate()
    : ConVar_ServerBounded("cl_cmdrate", "30", FCVAR_ARCHIVE | FCVAR_USERINFO,
                           "Max number of command packets sent to server per second", true, 10.0f, true,
                           100.0f) {}

float CBoundedCvar_CmdRate::GetFloat() const {
  float value = ConVar::GetFloat();
  const float minCmdRate = ServerSetting("sv_mincmdrate");
  if (Bounded() && minCmdRate > 0.0f) {
    const float updateRate = cl_updaterate->GetFloat();
    const float difference = ServerSetting("sv_client_cmdrate_difference");
    if (value < updateRate - difference)
      value = updateRate - difference;
    if (value > updateRate + difference)
      value = updateRate + difference;
    value = AtLeast(AtMost(value, ServerSetting("sv_maxcmdrate")), minCmdRate);
  }
  return value;
}

CBoundedCvar_UpdateRate::CBoundedCvar_UpdateRate()
    : ConVar_ServerBounded("cl_updaterate", "20", FCVAR_ARCHIVE | FCVAR_USERINFO,
                           "Number of packets per second of updates you are requesting from the server") {}

float CBoundedCvar_UpdateRate::GetFloat() const {
  float value = ConVar::GetFloat();
  if (Bounded())
    value = AtMost(AtLeast(value, ServerSetting("sv_minupdaterate")), ServerSetting("sv_maxupdaterate"));
  return value;
}
