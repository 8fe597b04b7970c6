// The game's file-system set-up for one launcher pass: finds the game
// folder's GameInfo.txt, mounts its search paths and the executable path.
#pragma once

class IFileSystem;

// False when the game folder cannot be set up.
bool Launcher_SetupGameFileSystem(IFileSystem *pFileSystem, const char *pGameDirectory, bool bToolsMode);
