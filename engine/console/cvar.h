// What a console user sees of console variables: typing a name prints or
// sets a variable, subject to the rules that refuse a set (single-player
// only, not while connected, cheats, replicated values), and the engine's
// reaction to every variable change. Main thread only.
#pragma once

#include "basis1/utlvector.h"

class CCommand;
class ConVar;
class IConVar;

// The line's first argument as a variable: prints it or sets it. Null when
// the name is not a variable the console may see.
ConVar *Cvar_Command(const CCommand &command, int nSlot);
// True when the console may set the named variable; prints the reason when
// not.
bool Cvar_IsConsoleSettable(const char *pName);
// Sets a typed value, keeping only printable text where the variable asks.
void Cvar_SetTypedValue(ConVar *pVar, const char *pValue);

// Called for every change of every variable; installed once.
void Cvar_GlobalChangeCallback(IConVar *pVar, const char *pOldString, float flOldValue);
void Cvar_InstallGlobalChangeCallback();
void Cvar_RemoveGlobalChangeCallback();

class ICvarQuery;
// The engine's query object, served as "VCvarQuery001".
ICvarQuery *Cvar_GetQuery();

class CUtlBuffer;
// The archived variables as `name "value"` lines, sorted by name: all of
// them for slot -1; otherwise those whose split-screen status for the slot
// equals bSplitScreen. Each line goes to the developer output (level 2) and
// to pBuf when given; each variable to pList when given.
void Cvar_WriteArchivedVariables(CUtlBuffer *pBuf, int nSlot, bool bSplitScreen, CUtlVector<ConVar *> *pList);
