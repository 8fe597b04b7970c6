// The server's script VM: created at the start of every level (when the
// script manager was acquired), given the library's native functions,
// classes and the "Entities" value, runs "mapspawn", is advanced once per
// frame and destroyed at level shutdown. Entity scripts reach it through
// RunScriptFileInScope and g_pScriptVM. Main thread only.
#pragma once

#include "scriptvm/iscriptvm.h"

class CBaseEntity;
class ISaveRestoreBlockHandler;

// Null between levels, with scripting off, or when the VM failed to start.
extern IScriptVM *g_pScriptVM;

bool StartServerScriptVM();
// The flag is accepted and has no effect.
bool RunScriptFileInScope(const char *pszScriptName, HSCRIPT hScope, bool bWarnMissing = false);
HSCRIPT CompileScriptFile(const char *pszScriptName);
bool ReplaceClosuresFromFile(const char *pszScriptName, HSCRIPT hScope, bool bWarnMissing = false);
// True only while a level's entities are being created.
bool ScriptEntityCreationAllowed();
// The include depth: 0 when no script file is running.
int ScriptIncludeDepth();

// An entity's script instance, made on first use; null without a VM.
HSCRIPT ToHScript(CBaseEntity *pEntity);
// The entity of a script instance; null for anything else.
CBaseEntity *ToEnt(HSCRIPT hScript);

// The script class of entities; its helper names entity instances and
// binds restored ones.
ScriptClassDesc_t *EntityScriptDesc();

// The "ScriptVMServer" save-file block.
ISaveRestoreBlockHandler *ScriptVMSaveBlockHandler();
