// The client's network rate variables ("rate", "cl_cmdrate",
// "cl_updaterate"). Whoever reads them through the bounded getters gets the
// stored value limited by the game server's replicated settings, so that a
// client cannot take more than the server allows; the stored value itself
// stays what the user set.
//   rate: while the base client is fully in the game, the stored value
//     (truncated) limited by "sv_maxrate" and then "sv_minrate" (each when
//     above 0; the minimum is applied last and wins), then kept within
//     1000..30000.
//   cl_cmdrate: while fully in the game and "sv_mincmdrate" is not 0, moved
//     to within "sv_client_cmdrate_difference" of the bounded update rate,
//     then kept within "sv_mincmdrate".."sv_maxcmdrate".
//   cl_updaterate: at all times kept within
//     "sv_minupdaterate".."sv_maxupdaterate".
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

// The client rate's limits whatever the server says.
constexpr int CL_MIN_RATE = 1000;
constexpr int CL_MAX_RATE = 30000;
