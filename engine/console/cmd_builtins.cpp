// Aliases and the small built-in commands of the command system.
#include "basis0/dbg.h"
#include "basis0/icommandline.h"
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "basis1/pathtools.h"
#include "basis1/strtools.h"
#include "cmd.h"
#include "cmd_local.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

struct Alias_t {
  char name[32];
  char *pText;
  Alias_t *pNext;
};
// Newest first.
Alias_t *g_pAliases = nullptr;

constexpr int kMaxAliasText = 1023;

} // namespace

const char *Cmd_FindAlias(const char *pName) {
  for (const Alias_t *p = g_pAliases; p; p = p->pNext)
    if (!Q_stricmp(p->name, pName))
      return p->pText;
  return nullptr;
}

void Cmd_Shutdown() {
  CCmdLockGuard lock;
  while (Alias_t *p = g_pAliases) {
    g_pAliases = p->pNext;
    delete[] p->pText;
    delete p;
  }
}

static void Cmd_echo_f(const CCommand &args);
static ConCommand s_echo_command("echo", Cmd_echo_f, "Echo text to console.", FCVAR_SERVER_CAN_EXECUTE);
static void Cmd_echo_f(const CCommand &args) {
  for (int i = 1; i < args.ArgC(); ++i)
    ConMsg("%s ", args[i]);
  ConMsg("\n");
}

static void Cmd_alias_f(const CCommand &args);
static ConCommand s_alias_command("alias", Cmd_alias_f, "Alias a command.", 0);
static void Cmd_alias_f(const CCommand &args) {
  if (args.ArgC() == 1) {
    ConMsg("Current alias commands:\n");
    for (const Alias_t *p = g_pAliases; p; p = p->pNext)
      ConMsg("%s : %s\n", p->name, p->pText);
    return;
  }
  const char *pName = args[1];
  if (strlen(pName) >= sizeof(Alias_t::name)) {
    ConMsg("Alias name is too long\n");
    return;
  }
  // Every argument followed by one blank, then a newline; cut to fit.
  std::string text;
  for (int i = 2; i < args.ArgC(); ++i) {
    text += args[i];
    text += ' ';
  }
  if (text.size() > kMaxAliasText - 1)
    text.resize(kMaxAliasText - 1);
  text += '\n';

  CCmdLockGuard lock;
  for (Alias_t *p = g_pAliases; p; p = p->pNext) {
    if (!strcmp(p->name, pName)) {
      if (strcmp(p->pText, text.c_str())) {
        char *pNew = new char[text.size() + 1];
        memcpy(pNew, text.c_str(), text.size() + 1);
        delete[] p->pText;
        p->pText = pNew;
      }
      return;
    }
  }
  Alias_t *pAlias = new Alias_t;
  Q_strncpy(pAlias->name, pName, sizeof(pAlias->name));
  pAlias->pText = new char[text.size() + 1];
  memcpy(pAlias->pText, text.c_str(), text.size() + 1);
  pAlias->pNext = g_pAliases;
  g_pAliases = pAlias;
}

static void Cmd_cmd_f(const CCommand &args);
static ConCommand s_cmd_command("cmd", Cmd_cmd_f, "Forward command to server.", 0);
static void Cmd_cmd_f(const CCommand &args) { Cmd_ForwardToServer(args); }

namespace {
void AddToSlot(int nSlot, const CCommand &args) {
  // This engine runs one slot; text for another one is ignored.
  if (nSlot >= 1) {
    DevMsg(1, "ignore:  %d '%s'\n", nSlot, args.ArgS());
    return;
  }
  Cbuf_AddText(nSlot, args.ArgS());
}
} // namespace

static void Cmd_cmd1_f(const CCommand &args);
static ConCommand s_cmd1_command("cmd1", Cmd_cmd1_f, "Run a command for the split-screen player in slot 1.", 0);
static void Cmd_cmd1_f(const CCommand &args) { AddToSlot(0, args); }
static void Cmd_cmd2_f(const CCommand &args);
static ConCommand s_cmd2_command("cmd2", Cmd_cmd2_f, "Run a command for the split-screen player in slot 2.", 0);
static void Cmd_cmd2_f(const CCommand &args) { AddToSlot(1, args); }
static void Cmd_cmd3_f(const CCommand &args);
static ConCommand s_cmd3_command("cmd3", Cmd_cmd3_f, "Run a command for the split-screen player in slot 3.", 0);
static void Cmd_cmd3_f(const CCommand &args) { AddToSlot(2, args); }
static void Cmd_cmd4_f(const CCommand &args);
static ConCommand s_cmd4_command("cmd4", Cmd_cmd4_f, "Run a command for the split-screen player in slot 4.", 0);
static void Cmd_cmd4_f(const CCommand &args) { AddToSlot(3, args); }

static void Cmd_BindToggle_f(const CCommand &args);
static ConCommand s_BindToggle_command("BindToggle", Cmd_BindToggle_f, "Performs a bind <key> \"increment var <cvar> 0 1 1\"", 0);
static void Cmd_BindToggle_f(const CCommand &args) {
  if (args.ArgC() < 3) {
    ConMsg("BindToggle <key> <cvar>: invalid syntax specified\n");
    return;
  }
  char text[512];
  snprintf(text, sizeof(text), "bind %s \"incrementvar %s 0 1 1\"\n", args[1], args[2]);
  Cbuf_AddText(Cmd_ActiveSlot(), text);
}

namespace {

// A bare file argument of the command line as a command: a demo plays, a
// save loads, a map starts. False when the file type means nothing.
bool ConvertFileArgument(const char *pParm, char *pOut, int nOutSize) {
  static const struct {
    const char *ext, *command;
  } s_Table[] = {{".dem", "playdemo"}, {".sav", "load"}, {".bsp", "map"}};
  char path[512];
  Q_strncpy(path, pParm, sizeof(path));
  Q_FixSlashes(path, '\\');
  Q_strlower(path);
  const char *pExt = V_GetFileExtension(path);
  if (!pExt || !*pExt)
    return false;
  for (const auto &row : s_Table) {
    if (strcmp(row.ext + 1, pExt))
      continue;
    char plus[64];
    snprintf(plus, sizeof(plus), "+%s", row.command);
    if (CommandLine()->FindParm(plus))
      return false;
    char base[512];
    Q_FileBase(path, base, sizeof(base));
    snprintf(pOut, size_t(nOutSize), "%s %s", row.command, base);
    return true;
  }
  return false;
}

} // namespace

static void Cmd_stuffcmds_f(const CCommand &args);
static ConCommand s_stuffcmds_command("stuffcmds", Cmd_stuffcmds_f, "Parses and stuffs command line + commands to command buffer.", 0);
static void Cmd_stuffcmds_f(const CCommand &args) {
  if (args.ArgC() != 1) {
    ConMsg("stuffcmds : execute command line parameters\n");
    return;
  }
  ICommandLine *pCommandLine = CommandLine();
  const int nCount = pCommandLine->ParmCount();
  std::string text;
  for (int i = 1; i < nCount; ++i) {
    const char *pParm = pCommandLine->GetParm(i);
    // A value is the next parameter unless that is itself a switch.
    const char *pNext = i + 1 < nCount ? pCommandLine->GetParm(i + 1) : nullptr;
    const bool bHasValue = pNext && *pNext != '-' && *pNext != '+';
    if (*pParm == '-') {
      if (bHasValue)
        ++i;
      continue;
    }
    if (*pParm == '+') {
      text += pParm + 1;
      if (bHasValue) {
        text += ' ';
        text += pNext;
        ++i;
      }
      text += '\n';
      continue;
    }
    char converted[512];
    if (ConvertFileArgument(pParm, converted, sizeof(converted))) {
      text += converted;
      text += '\n';
    }
  }
  if (!text.empty() && text.back() == '\n')
    text.pop_back();
  if (!text.empty())
    Cbuf_AddText(Cmd_ActiveSlot(), text.c_str());
}
