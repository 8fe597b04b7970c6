// The launcher's changes to the process command line, all made through
// basis0's command-line object so that every module sees them.
#pragma once

#include <string>

// The executable's name (no folder, no extension, lower-cased) becomes the
// game folder unless it is empty or "gv2" or the command line names a game.
void LauncherCmdLine_GameFromExecutable(const char *pExecutableName);
// "-game ferrule2" becomes the motion-controller variant when its
// "ferrule2_sixense/gameinfo.txt" exists below the working folder, unless
// -nosixense is given.
void LauncherCmdLine_MotionControllerVariant();
// "-game a -game b" ends as one -game with the last value, quoted.
void LauncherCmdLine_RemoveDuplicateGame();
// A file argument's console command: ".dem" plays it, ".sav" loads it,
// ".bsp" maps it, unless the command line already holds that command.
// False when the argument is not such a file.
bool LauncherCmdLine_ConvertFileArgument(const char *pArg, char *pOut, int nOutSize);
// The text a second instance forwards to the running one.
std::string LauncherCmdLine_BuildForwardedCommand();
// The video-mode switches dropped before a restart.
void LauncherCmdLine_RemoveVideoSwitches();
// The executable's file name without folder and extension, lower-cased.
std::string LauncherCmdLine_ExecutableName(const char *pExecutablePath);
