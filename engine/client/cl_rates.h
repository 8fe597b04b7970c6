// The client's network rate variables ("rate", "cl_cmdrate", "cl_updaterate").
// Their effective values, read through the bounded getters, are the stored
// values limited by the connected server's replicated settings: "sv_minrate"
// and "sv_maxrate"; "sv_mincmdrate", "sv_maxcmdrate" and
// "sv_client_cmdrate_difference"; "sv_minupdaterate" and "sv_maxupdaterate".
// A setting of 0 or less (or one not registered) limits nothing.
#pragma once

#include "basis1/convar.h"

class CBoundedCvar_Rate : public ConVar_ServerBounded {
public:
  CBoundedCvar_Rate();
  float GetFloat() const override;
};

class CBoundedCvar_CmdRate : public ConVar_ServerBounded {
public:
  CBoundedCvar_CmdRate();
  // Within "sv_client_cmdrate_difference" of the effective update rate,
  // then within the command-rate limits, while "sv_mincmdrate" is above 0.
  float GetFloat() const override;
};

class CBoundedCvar_UpdateRate : public ConVar_ServerBounded {
public:
  CBoundedCvar_UpdateRate();
  float GetFloat() const override;
};

extern ConVar_ServerBounded *rate;
extern ConVar_ServerBounded *cl_cmdrate;
extern ConVar_ServerBounded *cl_updaterate;
