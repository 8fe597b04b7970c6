// Host commands that step console variables and run off server time.
#pragma once

class CCommand;

// value + delta; above max it becomes min, below min it becomes max.
float Host_IncrementWrapped(float flValue, float flMin, float flMax, float flDelta);
// value × factor clamped to [min, max].
float Host_MultiplyClamped(float flValue, float flMin, float flMax, float flFactor);

void Host_IncrementCVar_f(const CCommand &args);
void Host_MultiplyCVar_f(const CCommand &args);
void Host_RunOffTime_f(const CCommand &args);
