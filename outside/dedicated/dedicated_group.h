// CDedicatedAppSystemGroup: the dedicated-server program's group, run inside
// the platform application (which serves the console-variable service and
// the file system). It loads the engine's dedicated-server entry and the
// outside modules a server needs, adds the program's console, mounts the
// game folder's content and runs the server through the engine's entry.
#pragma once

#include "appframework/plexoapplication.h"

class CDedicatedAppSystemGroup final : public CPlexoAppSystemGroup {
public:
  // Main's result when the server ran to its end; anything else means it did
  // not start.
  static constexpr int kServerRan = 0;
  static constexpr int kServerFailed = 1;

  // The base folder and the game folder outlive the group.
  CDedicatedAppSystemGroup(const char *pBaseDirectory, const char *pGame, const char *pDefaultGame);

  bool Create() override;
  bool PreInit() override;
  bool PostInit() override { return true; }
  int Main() override;
  void PreShutdown() override {}
  void PostShutdown() override;
  void Destroy() override {}

private:
  const char *m_pBaseDirectory;
  const char *m_pGame;
  const char *m_pDefaultGame;
};
