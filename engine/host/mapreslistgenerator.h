// The engine's map resource-list generator, seen from the host: switched on
// by -makereslists, told about level loads and driven once a frame. Writing
// the per-map lists belongs to the save/restore-and-content code; until it
// lands this holds only the switch and the level notices, and
// seams/mapreslistgenerator_seam.cpp answers for the writer.
#pragma once

#include <string>
#include <vector>

class CMapReslistGenerator {
public:
  void EnableReslistGeneration(bool bEnable) { m_bEnabled = bEnable; }
  bool IsEnabled() const { return m_bEnabled; }
  void RunFrame();
  void OnLevelLoadStart(const char *pchMapName);
  void OnLevelShutdown();
  // A model or sound the client precached goes into the level's list.
  void OnResourcePrecached(const char *pRelativePathFileName);
  // A player became active: while lists are generated, the next stage begins.
  void OnPlayerSpawn();
  const char *CurrentLevel() const { return m_szLevel; }

  // The maps to work through, shared with the dev-shots mode: from a list
  // file (its first word per line, when it names a valid map), else the
  // "+map" map (taken off the command line), else every map in "maps/".
  // *pStartIndex is 0, or the last entry named by "-startmap". False (with
  // "<label>: No maps found") when the list is empty; a missing or
  // unreadable list file is fatal.
  static bool BuildMapList(std::vector<std::string> &maps, bool bUseMapListFile, const char *pMapFile,
                           const char *pLabel, int *pStartIndex);

private:
  bool m_bEnabled = false;
  char m_szLevel[64] = {};
};

CMapReslistGenerator &MapReslistGenerator();

// Enabled when -makereslists is given.
void MapReslistGenerator_Init();
void MapReslistGenerator_Shutdown();
// At the authentication start-up step: keeps the generator on only while it
// can work.
void MapReslistGenerator_Start();

// The map's download list: begun at level load, ended with the level.
class CDownloadListGenerator {
public:
  void OnLevelLoadStart(const char *pchMapName) { m_bActive = pchMapName && pchMapName[0]; }
  void OnLevelLoadEnd() { m_bActive = false; }
  bool IsActive() const { return m_bActive; }

private:
  bool m_bActive = false;
};

CDownloadListGenerator &DownloadListGenerator();
