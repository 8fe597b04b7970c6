// The engine's file-system start for a launcher pass: the search paths of the
// initial game folder. Called from CEngineAPI::SetStartupInfo.
#pragma once

struct StartupInfo_t;

// False stops the pass.
bool EngineSearchPaths_InitFromStartupInfo(const StartupInfo_t &info);
