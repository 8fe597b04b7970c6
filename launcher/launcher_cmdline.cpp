#include "launcher_cmdline.h"

#include "basis0/icommandline.h"
#include "basis1/strtools.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

struct FileArgumentCommand {
  const char *m_pExtension;
  const char *m_pCommand;
};
constexpr FileArgumentCommand kFileArgumentCommands[] = {
    {".dem", "playdemo"},
    {".sav", "load"},
    {".bsp", "map"},
};

constexpr const char *kVideoSwitches[] = {
    "-w",        "-h",      "-width", "-height",     "-sw",         "-startwindowed",
    "-windowed", "-window", "-full",  "-fullscreen", "-autoconfig", "+mat_hdr_level",
};

} // namespace

std::string LauncherCmdLine_ExecutableName(const char *pExecutablePath) {
  std::string name = pExecutablePath ? pExecutablePath : "";
  size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos)
    name.erase(0, slash + 1);
  size_t dot = name.rfind('.');
  if (dot != std::string::npos)
    name.erase(dot);
  for (char &c : name)
    c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return name;
}

void LauncherCmdLine_GameFromExecutable(const char *pExecutableName) {
  if (!pExecutableName || !*pExecutableName || !Q_stricmp(pExecutableName, "gv2") ||
      CommandLine()->CheckParm("-game"))
    return;
  CommandLine()->RemoveParm("-game");
  CommandLine()->AppendParm("-game", pExecutableName);
}

void LauncherCmdLine_MotionControllerVariant() {
  const char *pGame = CommandLine()->ParmValue("-game");
  if (!pGame || Q_strcmp(pGame, "ferrule2") || CommandLine()->CheckParm("-nosixense"))
    return;
  FILE *fp = fopen("ferrule2_sixense/gameinfo.txt", "rb");
  if (!fp)
    return;
  fclose(fp);
  CommandLine()->RemoveParm("-game");
  CommandLine()->AppendParm("-game", "ferrule2_sixense");
}

void LauncherCmdLine_RemoveDuplicateGame() {
  int nGameParms = 0;
  char lastGame[260] = {};
  for (int i = 0; i < CommandLine()->ParmCount() - 1; ++i) {
    if (Q_stricmp(CommandLine()->GetParm(i), "-game"))
      continue;
    ++nGameParms;
    Q_snprintf(lastGame, sizeof(lastGame), "\"%s\"", CommandLine()->GetParm(i + 1));
  }
  if (nGameParms > 1) {
    CommandLine()->RemoveParm("-game");
    CommandLine()->AppendParm("-game", lastGame);
  }
}

bool LauncherCmdLine_ConvertFileArgument(const char *pArg, char *pOut, int nOutSize) {
  char file[512];
  Q_strncpy(file, pArg, sizeof(file));
  for (char *p = file; *p; ++p)
    *p = *p == '/' ? '\\' : static_cast<char>(tolower(static_cast<unsigned char>(*p)));
  // The extension starts at the last dot, unless that dot opens the name or
  // is followed by a separator.
  char *pDot = strrchr(file, '.');
  if (!pDot || pDot == file || pDot[1] == '\\')
    return false;
  for (const FileArgumentCommand &row : kFileArgumentCommands) {
    char plusCommand[32];
    Q_snprintf(plusCommand, sizeof(plusCommand), "+%s", row.m_pCommand);
    if (Q_strcmp(pDot, row.m_pExtension) || CommandLine()->CheckParm(plusCommand))
      continue;
    *pDot = '\0';
    Q_snprintf(pOut, nOutSize, "%s %s", row.m_pCommand, file);
    return true;
  }
  return false;
}

std::string LauncherCmdLine_BuildForwardedCommand() {
  std::string text;
  int nCount = CommandLine()->ParmCount();
  for (int i = 1; i < nCount; ++i) {
    const char *pArg = CommandLine()->GetParm(i);
    const char *pValue = nullptr;
    if (pArg[0] == '-') {
      if (CommandLine()->CheckParm(pArg, &pValue) && pValue)
        ++i;
    } else if (pArg[0] == '+') {
      if (CommandLine()->CheckParm(pArg, &pValue) && pValue) {
        text += pArg + 1;
        text += ' ';
        text += pValue;
        text += ';';
        ++i;
      } else {
        text += pArg + 1;
        text += ';';
      }
    } else {
      char command[512];
      if (LauncherCmdLine_ConvertFileArgument(pArg, command, sizeof(command))) {
        text += command;
        text += ';';
      }
    }
  }
  return text;
}

void LauncherCmdLine_RemoveVideoSwitches() {
  for (const char *pSwitch : kVideoSwitches)
    CommandLine()->RemoveParm(pSwitch);
}
