// Stands in for the engine UI layer, the client library's key input, the loading plaque and the redirect question.
#include "ui/enginemgui.h"

namespace {

class CEngineMGuiStandIn final : public IEngineMGui {
public:
  bool IsInitialized() override { return false; }
  void UpdateButtonState(const KeyEvent_t &) override {}
  bool IsMenuShellVisible() override { return false; }
  void HideMenuShell() override {}
  bool Key_Event(const KeyEvent_t &) override { return false; }
  bool IsAppModalPanelOpen() override { return false; }
  void ShowConsole() override {}
  bool IsConsoleVisible() override { return false; }
  void HideConsole() override {}
  void ClearConsole() override {}
  void SetMGUIDirectories() override {}
  // No loading display exists to move.
  void UpdateProgressBar(int) override {}
};

CEngineMGuiStandIn s_EngineMGuiStandIn;
IEngineMGui *s_pEngineMGui = &s_EngineMGuiStandIn;
IClientKeyInput *s_pClientKeyInput = nullptr;
int s_nActiveSlot = 0;

} // namespace

IEngineMGui *EngineMGui() { return s_pEngineMGui; }
void SetEngineMGui(IEngineMGui *pUI) { s_pEngineMGui = pUI ? pUI : &s_EngineMGuiStandIn; }
IClientKeyInput *ClientKeyInput() { return s_pClientKeyInput; }
void SetClientKeyInput(IClientKeyInput *pClient) { s_pClientKeyInput = pClient; }

bool SCR_IsLoadingPlaqueUp() { return false; }
void SCR_EndLoadingPlaque() {}

bool AskConnect_PanelAddress(char *, int) { return false; }
void AskConnect_ClosePanel() {}
void AskConnect_ShowPanel(const char *, float) {}

int GetActiveSplitScreenSlot() { return s_nActiveSlot; }
void SetActiveSplitScreenSlot(int nSlot) { s_nActiveSlot = nSlot; }
