// "exec" and "execifexists": running a configuration file from the "cfg"
// folder at the point of the command, before the commands that follow it.
#include "basis0/dbg.h"
#include "basis1/commandbuffer.h"
#include "basis1/convar.h"
#include "basis1/pathtools.h"
#include "basis1/strtools.h"
#include "cmd.h"
#include "cmd_local.h"
#include "host/common.h"
#include "filecompletion.h"
#include "basis1/interface_connect.h"
#include "filesystem.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr unsigned int kMaxConfigSize = 1024 * 1024;
// A file that runs itself would otherwise nest without end on the stack.
constexpr int kMaxExecDepth = 32;
int g_nExecDepth = 0;

bool HasBlockedFileType(const char *pPath) {
  static const char *const s_Blocked[] = {".exe", ".vbs", ".com", ".bat", ".dll", ".ini", ".gcf", ".sys", ".blob"};
  for (const char *pType : s_Blocked)
    if (strstr(pPath, pType))
      return true;
  return false;
}

bool IsQuietWhenMissing(const char *pName) {
  return Q_stristr(pName, "autoexec.cfg") || Q_stristr(pName, "joystick.cfg") || Q_stristr(pName, "game.cfg");
}

void ExecConfig(const CCommand &args, bool bOnlyIfExists) {
  CCmdLockGuard lock;
  // The arguments are copied: running the file replaces the buffer's
  // current command.
  char command[64], name[260];
  Q_strncpy(command, args[0], sizeof(command));
  if (args.ArgC() < 2) {
    ConMsg("%s <filename> [path id]: execute a script file\n", command);
    return;
  }
  Q_strncpy(name, args[1], sizeof(name));
  DevMsg("Execing config: %s\n", name);

  char path[260];
  const char *pPathID = args.ArgC() >= 3 ? args[2] : "*";
  // The path id leads the path; an empty one, or one that starts with a
  // separator, would make "//%s/" an absolute name outside every search path.
  const bool bRootedID = !pPathID[0] || pPathID[0] == '/' || pPathID[0] == '\\';
  if (!Q_stricmp(pPathID, "T")) {
    snprintf(path, sizeof(path), "T:/cfg/%s", name);
    // The name is still read from the game folder: it must stay inside it.
    if (!COM_IsValidPath(name)) {
      ConMsg("%s %s: invalid path.\n", command, path);
      return;
    }
  } else {
    snprintf(path, sizeof(path), "//%s/cfg/%s", pPathID, name);
    V_DefaultExtension(path, ".cfg", sizeof(path));
    if (bRootedID || !COM_IsValidPath(path)) {
      ConMsg("%s %s: invalid path.\n", command, path);
      return;
    }
  }
  if (HasBlockedFileType(path)) {
    ConMsg("%s %s: invalid file type.\n", command, path);
    return;
  }

  // The file system reads the path's "//ID/" prefix as the path id ("*" is
  // every search path). "T" names a drive this system does not have: its
  // name is read from the game's search paths instead.
  char file[260];
  if (Q_stricmp(pPathID, "T"))
    Q_strncpy(file, path, sizeof(file));
  else
    snprintf(file, sizeof(file), "cfg/%s", name);
  if (g_pFullFileSystem && g_pFullFileSystem->FileExists(file) &&
      g_pFullFileSystem->Size(file) > kMaxConfigSize) {
    ConMsg("%s %s: file size larger than 1 MB!\n", command, name);
    return;
  }

  static byte s_StackArea[16 * 1024];
  byte *pText = COM_LoadFileToBuffer(file, s_StackArea, sizeof(s_StackArea), nullptr);
  if (!pText) {
    if (!bOnlyIfExists && !IsQuietWhenMissing(name))
      ConMsg("%s: couldn't exec %s\n", command, name);
    return;
  }
  if (g_nExecDepth >= kMaxExecDepth) {
    ConMsg("%s: exec nesting too deep, %s skipped\n", command, name);
    if (pText != s_StackArea)
      COM_FreeFile(pText);
    return;
  }
  ConDMsg("execing %s\n", name);

  // The text is ours for the whole run: a nested exec reuses the shared
  // area, so the file is copied out of it first.
  const size_t nLength = strlen(reinterpret_cast<char *>(pText));
  char *pCopy = new char[nLength + 1];
  memcpy(pCopy, pText, nLength + 1);
  if (pText != s_StackArea)
    COM_FreeFile(pText);

  const int nSlot = Cmd_ExecutingSlot();

  ++g_nExecDepth;
  CCommandBuffer &buffer = Cbuf_GetBuffer(nSlot);
  const char *pPos = pCopy;
  for (;;) {
    pPos = COM_TakeLine(pPos);
    const char *pLine = COM_GetToken();
    if (!*pLine)
      break;
    const int nBefore = buffer.GetCommandCount();
    Cbuf_AddText(nSlot, pLine);
    Cbuf_ExecuteUntil(nSlot, nBefore);
    if (!pPos)
      break;
  }
  --g_nExecDepth;
  delete[] pCopy;
}

CFileAutoCompleteList g_ExecCompletion("exec", "cfg", "cfg");
CFileAutoCompleteList g_ExecIfExistsCompletion("execifexists", "cfg", "cfg");

int ExecComplete(const char *partial, char commands[COMMAND_COMPLETION_MAXITEMS][COMMAND_COMPLETION_ITEM_LENGTH]) {
  return g_ExecCompletion.AutoComplete(partial, commands);
}
int ExecIfExistsComplete(const char *partial,
                         char commands[COMMAND_COMPLETION_MAXITEMS][COMMAND_COMPLETION_ITEM_LENGTH]) {
  return g_ExecIfExistsCompletion.AutoComplete(partial, commands);
}

void Exec_f(const CCommand &args) { ExecConfig(args, false); }
void ExecIfExists_f(const CCommand &args) { ExecConfig(args, true); }

ConCommand s_Exec("exec", Exec_f, "Execute script file.", 0, ExecComplete);
ConCommand s_ExecIfExists("execifexists", ExecIfExists_f, "Execute script file if file exists.", 0,
                          ExecIfExistsComplete);

} // namespace

int Cmd_ExecutingSlot() {
  int nSlot = Cmd_ActiveSlot();
  if (!Cbuf_GetBuffer(nSlot).IsProcessingCommands())
    for (int i = 0; i < CMD_BUFFER_SLOTS; ++i)
      if (Cbuf_GetBuffer(i).IsProcessingCommands()) {
        nSlot = i;
        break;
      }
  return nSlot;
}
