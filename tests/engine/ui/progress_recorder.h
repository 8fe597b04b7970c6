// An engine UI that keeps the loading steps it is told, answers the menu
// shell's visibility as the test sets it, and does nothing else; tests
// install it with SetEngineMGui.
#pragma once

#include "ui/enginemgui.h"

#include <algorithm>
#include <vector>

class ProgressRecorder final : public IEngineMGui {
public:
  bool IsInitialized() override { return true; }
  void UpdateButtonState(const KeyEvent_t &) override {}
  bool IsMenuShellVisible() override { return m_bMenuShell; }
  void HideMenuShell() override {}
  bool Key_Event(const KeyEvent_t &) override { return false; }
  bool IsAppModalPanelOpen() override { return false; }
  void ShowConsole() override {}
  bool IsConsoleVisible() override { return false; }
  void HideConsole() override {}
  void ClearConsole() override {}
  void SetMGUIDirectories() override {}
  void UpdateProgressBar(int nStage) override { m_Stages.push_back(nStage); }

  // Refreshes without a new step.
  int Refreshes() const { return int(std::count(m_Stages.begin(), m_Stages.end(), int(PROGRESS_DEFAULT))); }

  std::vector<int> m_Stages;
  bool m_bMenuShell = false;
};
