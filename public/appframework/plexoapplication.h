// The launcher's two outer groups:
//
// CPlexoAppSystemGroup: a group whose modules live beside a file system
// handed to it before it runs (CPlexoAppSystemGroup::Setup).
//
// CPlexoApplication: the platform application. Its own systems are the
// console-variable service (mstdlib) and the file system (diskfs_stdio); its
// Main hands that file system to the inner group and runs it, so the inner
// group's systems find both through their factory. Main thread only.
#pragma once

#include "appframework/appframework.h"

class IFileSystem;

class CPlexoAppSystemGroup : public CAppSystemGroup {
public:
  CPlexoAppSystemGroup() = default;
  // Gives the group its file system and its parent before it runs.
  void Setup(IFileSystem *pFileSystem, CAppSystemGroup *pParentAppSystem);
  IFileSystem *FileSystem() const { return m_pFileSystem; }

protected:
  IFileSystem *m_pFileSystem = nullptr;
  bool m_bPlatformContent = false; // stays false: no platform-content file system here
};

class CPlexoApplication : public CAppSystemGroup {
public:
  explicit CPlexoApplication(CPlexoAppSystemGroup *pAppSystemGroup);
  ~CPlexoApplication() override;

  bool Create() override;
  bool PreInit() override { return true; }
  int Main() override;
  void PostShutdown() override {}
  void Destroy() override;

  int Startup() override;
  void Shutdown() override;

  // The file-system module to load; false when the bin folder is unknown.
  // The flag tells whether the platform-content variant was chosen (never).
  virtual bool GetFileSystemDLLName(char *pOut, int nMaxLen, bool &bIsPlatformContent);

private:
  bool SetupExecutablePath();

  CPlexoAppSystemGroup *m_pChildAppSystemGroup;
  IFileSystem *m_pFileSystem = nullptr;
  bool m_bPlatformContentFileSystem = false;
};
