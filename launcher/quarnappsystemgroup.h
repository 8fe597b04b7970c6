// CQuarnAppSystemGroup: the launcher's inner group. Loads the engine and the
// outside modules in a fixed order, picks the rendering back end, prepares
// the file system for the game folder, hands the engine its start-up record
// and runs it. Its run result is the engine's.
#pragma once

#include "appframework/plexoapplication.h"

class CQuarnAppSystemGroup : public CPlexoAppSystemGroup {
public:
  bool Create() override;
  bool PreInit() override;
  bool PostInit() override { return true; }
  int Main() override;
  void PreShutdown() override {}
  void PostShutdown() override;
  void Destroy() override;

private:
  bool m_bEditMode = false;
};
