// Save and restore as the host calls it ("saverestore"). The implementation
// belongs to the save/restore code; until it lands the pointer is null and
// callers check it.
#pragma once

class ISaveRestore {
public:
  virtual bool Init() = 0;
  virtual void Shutdown() = 0;
  virtual bool SaveFileExists(const char *pName) = 0;
  virtual bool LoadGame(const char *pName, bool bLetToolsOverrideLoadGameEnts) = 0;
  // Empties the state folder before the next save.
  virtual void ClearSaveDir() = 0;
  // The most recent save's name, then forgets it.
  virtual const char *GetMostRecentlyLoadedFileName() = 0;
  virtual void ClearMostRecentlyLoadedFileName() = 0;
  virtual int GetMostRecentElapsedMinutes() = 0;
  virtual int GetMostRecentElapsedSeconds() = 0;
  virtual int GetMostRecentElapsedTimeSet() = 0;
  // The next save is a regular save, not to console storage.
  virtual void SetIsXSave(bool bIsXSave) = 0;
  // Saves the level for a transition (false when it failed); pfnAddResources
  // adds its resources.
  virtual bool SaveLevelForTransition(const char *pLevelName, void (*pfnAddResources)(const char *)) = 0;
  virtual void FinishAsyncSave() = 0;
  virtual void OnFrameRendered() = 0;

protected:
  ~ISaveRestore() = default;
};

extern ISaveRestore *saverestore;
