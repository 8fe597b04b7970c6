// The engine UI layer, the tools framework and the client library's key
// input as the console and key code see them. Until those systems exist,
// seams/enginemgui_seam.cpp stands in: each accessor gives an object with
// honest defaults (not initialised, nothing visible, no tool mode, no client
// library) that a test or the real system can replace.
#pragma once

#include "inputhub/buttoncode.h"
#include "ui/toolframework.h"

// A button event: pressed, released, double-clicked, or one of the two
// kinds that pass the handler chain without changing the down state.
enum KeyEventKind_t {
  KEY_EVENT_PRESSED = 0,
  KEY_EVENT_RELEASED = 1,
  KEY_EVENT_DOUBLECLICKED = 2,
  KEY_EVENT_CODE_TYPED = 202,
  KEY_EVENT_CODE_RELEASED = 203,
};

// Steps of a level load and of signing on, as the loading display counts
// them; the named ones are those the engine reports.
enum LevelLoadingProgress_e {
  PROGRESS_NONE = 0,
  PROGRESS_NEWGAME = 9,         // the host starts a new game on the local server
  PROGRESS_SIGNONCONNECT = 14,  // the server accepted the connection
  PROGRESS_SENDSIGNONDATA = 20, // the server sends the sign-on data
  PROGRESS_DEFAULT = -1,        // a refresh without a new step
};

struct KeyEvent_t {
  int m_nKind;
  ButtonCode_t m_nCode;
};

class IEngineMGui {
public:
  virtual bool IsInitialized() = 0;
  virtual void UpdateButtonState(const KeyEvent_t &event) = 0;
  virtual bool IsMenuShellVisible() = 0;
  virtual void HideMenuShell() = 0;
  // True when the UI layer took the event.
  virtual bool Key_Event(const KeyEvent_t &event) = 0;
  virtual bool IsAppModalPanelOpen() = 0;
  virtual void ShowConsole() = 0;
  virtual bool IsConsoleVisible() = 0;
  virtual void HideConsole() = 0;
  virtual void ClearConsole() = 0;
  // Picks up the folders the UI's skins and resources come from, once the
  // file system's search paths are in place.
  virtual void SetMGUIDirectories() = 0;
  // Moves the loading display to a step (LevelLoadingProgress_e); steps
  // below the last one are ignored.
  virtual void UpdateProgressBar(int nStage) = 0;

protected:
  ~IEngineMGui() = default;
};

// The client library's key operations; only while one is loaded.
class IClientKeyInput {
public:
  // 0 when the client library swallowed the key.
  virtual int IN_KeyEvent(bool bDown, ButtonCode_t code, const char *pBinding) = 0;
  virtual void OnKeyBindingChanged(ButtonCode_t code, const char *pKeyName, const char *pNewBinding) = 0;
  // True when the client library took the raw event.
  virtual bool KeyHook(const KeyEvent_t &event) = 0;

protected:
  ~IClientKeyInput() = default;
};

IEngineMGui *EngineMGui();
void SetEngineMGui(IEngineMGui *pUI); // null restores the stand-in
IClientKeyInput *ClientKeyInput();    // null while no client library is loaded
void SetClientKeyInput(IClientKeyInput *pClient);

// The loading plaque (world rendering).
bool SCR_IsLoadingPlaqueUp();
void SCR_EndLoadingPlaque();

// The active split-screen slot (0 while split screen is not in use).
int GetActiveSplitScreenSlot();
void SetActiveSplitScreenSlot(int nSlot);
