#include "scripting/vscript_server.h"

#include "entity/baseentity.h"
#include "gameinterface/engineinterfaces.h"
#include "gameinterface/gameinterface.h"
#include "gamesystems/igamesystem.h"
#include "scripting/scriptbinding.h"
#include "scripting/vscript_server_local.h"
#include "seams/baseentity_seam.h"
#include "seams/scripting_seam.h"

#include "basis0/icommandline.h"
#include "basis0/logging.h"
#include "basis1/convar.h"
#include "basis1/strtools.h"
#include "filesystem.h"
#include "globalvars.h"
#include "player/player.h"
#include "util/util.h"

#include <cstring>
#include <memory>
#include <string>

DEFINE_LOGGING_CHANNEL_NO_TAGS(LOG_VScript, "ScriptVM", 1, LS_WARNING);

IScriptVM *g_pScriptVM = nullptr;

namespace {

ConVar script_connect_debugger_on_mapspawn("script_connect_debugger_on_mapspawn", "0", 0);

// The script file extension of each language, by language number.
const char *const kScriptExtensions[SL_NUM] = {"", ".gm", ".nut", ".lua", ".py"};

// The deepest nesting of script files: the 18th fails.
constexpr int MAX_INCLUDE_DEPTH = 16;
int s_nIncludeDepth = 0;

ScriptClassDesc_t *s_pScriptClassDescs = nullptr;

// Defines the helpers the built-in script offers every squirrel script.
const char g_Script_vscript_server[] = R"script(
function UniqueString( string = "" )
{
	return DoUniqueString( string.tostring() );
}

function EntFire( target, action, value = null, delay = 0.0, activator = null )
{
	if ( !value )
	{
		value = "";
	}

	local caller = null;
	if ( "self" in this )
	{
		caller = self;
		if ( !activator )
		{
			activator = self;
		}
	}

	DoEntFire( target.tostring(), action.tostring(), value.tostring(), delay, activator, caller );
}

function __ReplaceClosures( script, scope )
{
	if ( !scope )
	{
		scope = getroottable();
	}

	local tempParent = { getroottable = function() { return null; } };
	local temp = { runscript = script };
	temp.setdelegate( tempParent );

	temp.runscript()
	foreach( key,val in temp )
	{
		if ( typeof(val) == "function" && key != "runscript" )
		{
			printl( "   Replacing " + key );
			scope[key] <- val;
		}
	}
}

function IncludeScript( name, scope = null )
{
	if ( scope == null )
	{
		scope = this;
	}
	return ::DoIncludeScript( name, scope );
}

function __DumpScope( depth, table )
{
	local indent=function( count )
	{
		local i;
		for( i = 0; i < count; i++ )
		{
			print("   ");
		}
	}

	foreach(key, value in table)
	{
		indent(depth);
		print( key );
		switch (type(value))
		{
			case "table":
				print("(TABLE)\n");
				indent(depth);
				print("{\n");
				__DumpScope( depth + 1, value);
				indent(depth);
				print("}");
				break;
			case "array":
				print("(ARRAY)\n");
				indent(depth);
				print("[\n")
				__DumpScope( depth + 1, value);
				indent(depth);
				print("]");
				break;
			case "string":
				print(" = \"");
				print(value);
				print("\"");
				break;
			default:
				print(" = ");
				print(value);
				break;
		}
		print("\n");
	}
}
)script";

class CScriptVMGameSystem final : public CAutoGameSystemPerFrame {
public:
  const char *Name() override { return "CScriptVMGameSystem"; }
  void LevelInitPreEntity() override {
    m_bAllowEntityCreationInScripts = true;
    StartServerScriptVM();
  }
  void LevelInitPostEntity() override { m_bAllowEntityCreationInScripts = false; }
  void LevelShutdownPostEntity() override {
    if (g_pScriptVM) {
      scriptmanager->DestroyMachine(g_pScriptVM);
      g_pScriptVM = nullptr;
    }
  }
  void FrameUpdatePostEntityThink() override {
    if (g_pScriptVM)
      g_pScriptVM->Advance(gpGlobals->frametime);
  }
  bool m_bAllowEntityCreationInScripts = false;
};

CScriptVMGameSystem g_ScriptVMGameSystem;

// The language asked for on the command line; SL_NONE when it names none
// the server knows.
ScriptLanguage_t CommandLineLanguage(const char **ppszName) {
  *ppszName = CommandLine()->ParmValue("-scriptlang");
  if (!*ppszName)
    return SL_DEFAULT;
  if (Q_stricmp(*ppszName, "gamemonkey") == 0)
    return SL_GAMEMONKEY;
  if (Q_stricmp(*ppszName, "squirrel") == 0)
    return SL_SQUIRREL;
  if (Q_stricmp(*ppszName, "python") == 0)
    return SL_PYTHON;
  return SL_NONE;
}

// The whole file from the "GAME" path, null when it cannot be read.
std::unique_ptr<std::string> ReadGameFile(const char *pszPath) {
  if (!filesystem)
    return nullptr;
  FileHandle_t file = filesystem->Open(pszPath, "rb", "GAME");
  if (!file)
    return nullptr;
  const unsigned int size = filesystem->Size(file);
  auto text = std::make_unique<std::string>(size, '\0');
  const int read = size ? filesystem->Read(text->data(), int(size), file) : 0;
  filesystem->Close(file);
  if (read != int(size))
    return nullptr;
  return text;
}

} // namespace

ScriptClassDesc_t *ScriptClassDescList() { return s_pScriptClassDescs; }

void ScriptClassDescList_Link(ScriptClassDesc_t *pDesc) {
  pDesc->m_pNextDesc = s_pScriptClassDescs;
  s_pScriptClassDescs = pDesc;
}

bool ScriptEntityCreationAllowed() { return g_ScriptVMGameSystem.m_bAllowEntityCreationInScripts; }
int ScriptIncludeDepth() { return s_nIncludeDepth; }

bool StartServerScriptVM() {
  if (!scriptmanager) {
    LoggingSystem_Log(LOG_VScript, LS_MESSAGE, "\nSCRIPTVM: Scripting is disabled.\n");
    g_pScriptVM = nullptr;
    return false;
  }
  const char *pszLanguage = nullptr;
  const ScriptLanguage_t language = CommandLineLanguage(&pszLanguage);
  if (language == SL_NONE) {
    DevWarning("-server_script does not recognize a language named '%s'. virtual machine did NOT start.\n",
               pszLanguage);
    g_pScriptVM = nullptr;
    return false;
  }
  if (!g_pScriptVM) {
    g_pScriptVM = scriptmanager->CreateMachine(language);
    if (!g_pScriptVM) {
      DevWarning("VM Did not start!\n");
      return false;
    }
  }
  LoggingSystem_Log(LOG_VScript, LS_MESSAGE,
                    "SCRIPTVM: Started ScriptVM virtual machine using script language '%s'\n",
                    g_pScriptVM->LanguageLabel());

  RegisterServerScriptFunctions(g_pScriptVM);
  for (ScriptClassDesc_t *pDesc = s_pScriptClassDescs; pDesc; pDesc = pDesc->m_pNextDesc)
    g_pScriptVM->AddClass(pDesc);
  GameRules_RegisterScriptFunctions();
  RegisterEntitiesValue(g_pScriptVM);

  if (g_pScriptVM->LanguageId() == SL_SQUIRREL)
    g_pScriptVM->RunScriptText(g_Script_vscript_server, true);
  RunScriptFileInScope("mapspawn", nullptr);
  if (script_connect_debugger_on_mapspawn.GetBool())
    g_pScriptVM->AttachDebugger();
  return true;
}

HSCRIPT CompileScriptFile(const char *pszScriptName) {
  if (!g_pScriptVM)
    return nullptr;
  const ScriptLanguage_t language = g_pScriptVM->LanguageId();
  const char *pszExtension = language >= 0 && language < SL_NUM ? kScriptExtensions[language] : "";
  const char *pszDot = strrchr(pszScriptName, '.');
  if (pszDot && strcmp(pszDot, pszExtension) != 0) {
    LoggingSystem_Log(LOG_VScript, LS_WARNING, "Script file type does not match VM type\n");
    return nullptr;
  }
  char path[256];
  if (pszDot)
    Q_snprintf(path, sizeof(path), "scripts/scriptvms/%s", pszScriptName);
  else
    Q_snprintf(path, sizeof(path), "scripts/scriptvms/%s%s", pszScriptName, pszExtension);

  std::unique_ptr<std::string> text;
  if (language != SL_PYTHON) {
    text = ReadGameFile(path);
    if (!text)
      LoggingSystem_Log(LOG_VScript, LS_WARNING, "Script not found (%s) \n", path);
    if (!text || text->empty())
      return nullptr;
  }
  const char *pszDebugName = strrchr(path, '/');
  pszDebugName = pszDebugName ? pszDebugName + 1 : path;
  HSCRIPT hScript = g_pScriptVM->CompileText(text ? text->c_str() : nullptr, pszDebugName);
  if (!hScript)
    LoggingSystem_Log(LOG_VScript, LS_WARNING, "FAILED to compile and execute script file named %s\n", path);
  return hScript;
}

bool RunScriptFileInScope(const char *pszScriptName, HSCRIPT hScope, bool) {
  if (!g_pScriptVM)
    return false;
  if (!pszScriptName || !*pszScriptName) {
    LoggingSystem_Log(LOG_VScript, LS_WARNING, "Cannot run script: NULL script name\n");
    return false;
  }
  if (s_nIncludeDepth > MAX_INCLUDE_DEPTH) {
    LoggingSystem_Log(LOG_VScript, LS_WARNING, "IncludeScript stack overflow\n");
    return false;
  }
  ++s_nIncludeDepth;
  HSCRIPT hScript = CompileScriptFile(pszScriptName);
  if (!hScript) {
    --s_nIncludeDepth;
    return false;
  }
  if (gpGlobals && gpGlobals->maxClients == 1) {
    if (CBaseEntity *pPlayer = UTIL_PlayerByIndex(1))
      g_pScriptVM->PutValue(nullptr, "player", ScriptVariant_t(ToHScript(pPlayer)));
  }
  const bool bSuccess = g_pScriptVM->RunCompiled(hScript, hScope, true) != SCRIPT_ERROR;
  if (!bSuccess)
    LoggingSystem_Log(LOG_VScript, LS_WARNING, "Error running script named %s\n", pszScriptName);
  --s_nIncludeDepth;
  return bSuccess;
}

bool ReplaceClosuresFromFile(const char *pszScriptName, HSCRIPT hScope, bool) {
  if (!g_pScriptVM)
    return false;
  HSCRIPT hReplaceClosures = g_pScriptVM->FindFunction("__ReplaceClosures");
  if (!hReplaceClosures)
    return false;
  HSCRIPT hNewScript = CompileScriptFile(pszScriptName);
  if (!hNewScript) {
    g_pScriptVM->FreeFunction(hReplaceClosures);
    return false;
  }
  ScriptVariant_t args[2] = {ScriptVariant_t(hNewScript), ScriptVariant_t(hScope)};
  g_pScriptVM->CallFunction(hReplaceClosures, args, 2, nullptr, nullptr, true);
  g_pScriptVM->FreeFunction(hReplaceClosures);
  g_pScriptVM->FreeCompiled(hNewScript);
  return true;
}
