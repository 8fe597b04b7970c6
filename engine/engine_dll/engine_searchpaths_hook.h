// The engine's file-system start for a launcher pass (COM_InitFilesystem for
// the initial game folder, relative to the base folder or absolute). Called
// from CEngineAPI::SetStartupInfo.
#pragma once

struct StartupInfo_t;

// False stops the pass.
bool EngineSearchPaths_InitFromStartupInfo(const StartupInfo_t &info);
