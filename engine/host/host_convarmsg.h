// The console variables a client sends to the server: its user-info
// variables when it connects (and for each split-screen player that joins),
// and every variable carrying given flags. The pairs go into a
// set-variables message; building that message from them is the network
// layer's job.
#pragma once

#include "basis1/utlvector.h"

// One name/value pair of a set-variables message; each text at most 259
// characters.
struct HostConVarPair_t {
  char m_Name[260];
  char m_Value[260];
};
using HostConVarPairs_t = CUtlVector<HostConVarPair_t>;

// Registered variables (not commands) with any of the flags; with
// bOnlyChanged, only those whose text differs from their default (without
// case).
int Host_CountFlaggedVariables(int nFlags, bool bOnlyChanged);
// Appends every variable with any of the flags. 256 or more is fatal.
void Host_BuildConVarUpdateMessage(HostConVarPairs_t &message, int nFlags, bool bOnlyChanged);
// Appends the user-info variables of one split-screen slot: slot 0 takes
// FCVAR_USERINFO without the per-slot copies, other slots take their
// per-slot copies (FCVAR_USERINFO or FCVAR_SS_ADDED) and leave out the
// FCVAR_SS originals. More than 255 pairs is fatal.
void Host_BuildSlotUserInfoMessage(int nSlot, HostConVarPairs_t &message, bool bOnlyChanged);
// A plain decimal number loses its trailing zeros after the point ("1.500"
// gives "1.5", "2.000" gives "2", ".000" gives "0"); other text is kept.
// The answer lives in a static buffer of 256 characters.
const char *Host_TrimNumberText(const char *pText);
