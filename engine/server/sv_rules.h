// How the server shows FCVAR_PROTECTED values to others: in its published
// rules only whether one is set, in change announcements and the server log
// not at all.
#pragma once

class ConVar;

// The value a variable publishes among the server's rules: for a protected
// one "1" when set (not empty and not "none", any case) else "0"; otherwise
// its text.
const char *SV_GetPublishedRuleValue(const ConVar &var);
// The value change announcements and the server log show: "***PROTECTED***"
// for a protected variable, otherwise its text.
const char *SV_GetAnnouncedValue(const ConVar &var);
