// The engine's map resource-list generator, seen from the host: switched on
// by -makereslists, told about level loads and driven once a frame. Writing
// the per-map lists belongs to the save/restore-and-content code; until it
// lands this holds only the switch and the level notices, and
// seams/mapreslistgenerator_seam.cpp answers for the writer.
#pragma once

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
