// The console's variable commands: "toggle", "help", "differences",
// "findflags" and "cvarlist".
#include "basis0/dbg.h"
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "basis1/interface_connect.h"
#include "basis1/strtools.h"
#include "cmd_local.h"
#include "cvar.h"
#include "filesystem.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool IsHidden(const ConCommandBase *p) { return p->IsBitSet(FCVAR_NOCONSOLE | FCVAR_UNLISTED); }

// Every registered command and variable in the service's order.
template <class Fn> void ForEachCommandBase(Fn fn) {
  if (!g_pCVar)
    return;
  for (int i = 0; i < g_pCVar->GetCommandBaseCount(); ++i)
    fn(g_pCVar->GetCommandBase(i));
}

void Toggle_f(const CCommand &args) {
  if (args.ArgC() < 2) {
    ConMsg("Usage:  toggle <cvarname> [value1] [value2] [value3]...\n");
    return;
  }
  if (!Cvar_IsConsoleSettable(args[1]))
    return;
  ConVar *pVar = g_pCVar->FindVar(args[1]);
  if (args.ArgC() == 2) {
    pVar->SetValue(pVar->GetInt() ? 0 : 1);
  } else {
    const char *pCurrent = pVar->GetString();
    int nNext = 2;
    for (int i = 2; i < args.ArgC(); ++i) {
      if (!strcmp(pCurrent, args[i])) {
        nNext = i + 1 < args.ArgC() ? i + 1 : 2;
        break;
      }
    }
    Cvar_SetTypedValue(pVar, args[nNext]);
  }
  ConVar_PrintDescription(pVar);
}

void Help_f(const CCommand &args) {
  if (args.ArgC() != 2) {
    ConMsg("Usage:  help <cvarname>\n");
    return;
  }
  const ConCommandBase *pFound = g_pCVar ? g_pCVar->FindCommandBase(args[1]) : nullptr;
  if (pFound)
    ConVar_PrintDescription(pFound);
  else
    ConMsg("help:  no cvar or command named %s\n", args[1]);
}

void Differences_f(const CCommand &) {
  ForEachCommandBase([](ConCommandBase *p) {
    if (p->IsCommand() || IsHidden(p))
      return;
    if (Q_stricmp(p->GetString(), p->GetDefault()))
      ConVar_PrintDescription(p);
  });
}

void FindFlags_f(const CCommand &args) {
  if (args.ArgC() < 2) {
    ConMsg("Usage:  findflags <string>\n");
    ConMsg("Available flags to search for: \n");
    for (const ConVarFlagName_t &flag : g_ConVarFindFlags)
      ConMsg("   - %s\n", flag.desc);
    return;
  }
  int nBits = 0;
  for (const ConVarFlagName_t &flag : g_ConVarFindFlags)
    if (!Q_stricmp(flag.desc, args[1]))
      nBits |= flag.bit;
  ForEachCommandBase([nBits](ConCommandBase *p) {
    if (!IsHidden(p) && (p->GetFlags() & nBits))
      ConVar_PrintDescription(p);
  });
}

int FindFlagsComplete(const char *partial,
                      char commands[COMMAND_COMPLETION_MAXITEMS][COMMAND_COMPLETION_ITEM_LENGTH]) {
  static const char kPrefix[] = "findflags ";
  const int nPrefix = int(sizeof(kPrefix)) - 1;
  const char *pTyped = int(strlen(partial)) < nPrefix ? "" : partial + nPrefix;
  int nCount = 0;
  for (const ConVarFlagName_t &flag : g_ConVarFindFlags) {
    if (nCount >= COMMAND_COMPLETION_MAXITEMS)
      break;
    if (Q_strnicmp(flag.desc, pTyped, int(strlen(pTyped))))
      continue;
    snprintf(commands[nCount], COMMAND_COMPLETION_ITEM_LENGTH, "%s %s", kPrefix, flag.desc);
    Q_strlower(commands[nCount]);
    ++nCount;
  }
  return nCount;
}

// Sorting name: one leading "+" or "-" does not count.
const char *SortName(const ConCommandBase *p) {
  const char *pName = p->GetName();
  return (*pName == '+' || *pName == '-') ? pName + 1 : pName;
}

std::string ValueText(ConCommandBase *p) {
  if (p->IsCommand())
    return "cmd";
  const ConVar *pVar = p->AsConVar();
  char text[64];
  // Whole values print as integers; 2.5 must not show as 2.
  if (pVar->GetFloat() == float(pVar->GetInt()))
    snprintf(text, sizeof(text), "%-8i", pVar->GetInt());
  else
    snprintf(text, sizeof(text), "%-8.3f", pVar->GetFloat());
  return text;
}

// Help text on one line, double quotes made apostrophes, cut to 127.
std::string HelpText(const ConCommandBase *p, bool bBlankControls) {
  std::string text = p->GetHelpText() ? p->GetHelpText() : "";
  for (char &c : text) {
    if (bBlankControls && (c == '\t' || c == '\r' || c == '\n'))
      c = ' ';
    if (c == '"')
      c = '\'';
  }
  if (text.size() > 127)
    text.resize(127);
  return text;
}

void CvarList_f(const CCommand &args) {
  if (args.ArgC() == 2 && !Q_stricmp(args[1], "?")) {
    ConMsg("cvarlist:  [log logfile] [ partial ]\n");
    return;
  }
  FileHandle_t log = nullptr;
  const char *pPartial = nullptr;
  if (!Q_stricmp(args[1], "log") && args.ArgC() >= 3) {
    char name[256];
    Q_strncpy(name, args[2], sizeof(name));
    log = g_pFullFileSystem ? g_pFullFileSystem->Open(name, "wb") : nullptr;
    if (!log) {
      ConMsg("Couldn't open '%s' for writing!\n", name);
      return;
    }
    if (args.ArgC() >= 4)
      pPartial = args[3];
  } else if (args.ArgC() >= 2) {
    pPartial = args[1];
  }
  auto logLine = [log](const std::string &line) {
    if (log)
      g_pFullFileSystem->Write(line.data(), int(line.size()), log);
  };

  ConMsg("cvar list\n--------------\n");
  std::vector<ConCommandBase *> list;
  const int nPartial = pPartial ? int(strlen(pPartial)) : 0;
  ForEachCommandBase([&](ConCommandBase *p) {
    if (!IsHidden(p) && (!pPartial || !Q_strnicmp(p->GetName(), pPartial, nPartial)))
      list.push_back(p);
  });
  std::stable_sort(list.begin(), list.end(),
                   [](const ConCommandBase *a, const ConCommandBase *b) { return Q_stricmp(SortName(a), SortName(b)) < 0; });

  if (log) {
    std::string header = "\"Name\",\"Value\",";
    for (const ConVarFlagName_t &flag : g_ConVarFindFlags)
      header += "\"" + std::string(flag.desc) + "\",";
    logLine(header + "\"Help Text\"\n");
  }
  for (ConCommandBase *p : list) {
    std::string flags;
    std::string logFlags;
    for (const ConVarFlagName_t &flag : g_ConVarFindFlags) {
      const bool bSet = !p->IsCommand() && p->IsBitSet(flag.bit);
      if (bSet)
        flags += std::string(", ") + flag.shortdesc;
      logFlags += bSet ? "\"" + std::string(flag.desc) + "\"," : ",";
    }
    if (flags.size() > 127)
      flags.resize(127);
    const std::string value = ValueText(p);
    ConMsg("%-40s : %-8s : %-16s : %s\n", p->GetName(), value.c_str(), flags.c_str(), HelpText(p, true).c_str());
    if (log) {
      std::string name = p->GetName();
      if (p->IsCommand() && (name[0] == '+' || name[0] == '-'))
        name = "'" + name + "'";
      logLine("\"" + name + "\",\"" + value + "\"," + logFlags + "\"" + HelpText(p, false) + "\"\n");
    }
  }
  if (pPartial)
    ConMsg("--------------\n%3i convars/concommands for [%s]\n", int(list.size()), pPartial);
  else
    ConMsg("--------------\n%3i total convars/concommands\n", int(list.size()));
  if (log)
    g_pFullFileSystem->Close(log);
}

ConCommand s_Toggle("toggle", Toggle_f, "Toggles a convar on or off, or cycles through a set of values.");
ConCommand s_Help("help", Help_f, "Find help about a convar/concommand.");
ConCommand s_Differences("differences", Differences_f, "Show all convars which are not at their default values.");
ConCommand s_FindFlags("findflags", FindFlags_f, "Find concommands by flags.", 0, FindFlagsComplete);
ConCommand s_CvarList("cvarlist", CvarList_f, "Show the list of convars/concommands.");
// Kept for configuration files that still name it; it resets nothing.
void ResetGameConVars_f(const CCommand &) {}
ConCommand s_ResetGameConVars("reset_gameconvars", ResetGameConVars_f,
                              "Reset a bunch of game convars to default values", FCVAR_CHEAT);

} // namespace
