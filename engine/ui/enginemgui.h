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
  PROGRESS_CHANGELEVEL = 1,      // a client follows the server to a new level
  PROGRESS_NEWGAME = 9,          // the host starts a new game on the local server
  PROGRESS_CONNECTING = 12,      // "connect" starts a connection
  PROGRESS_SIGNONCHALLENGE = 13, // the client asks for a challenge
  PROGRESS_SIGNONCONNECT = 14,   // the server accepted the connection
  PROGRESS_SIGNONCONNECTED = 15, // the client holds its channel
  PROGRESS_SERVERINFO = 16,      // the server's description arrived
  PROGRESS_STRINGTABLE = 17,     // a string table arrived
  PROGRESS_SIGNONNEW = 18,
  PROGRESS_SENDCLIENTINFO = 19,
  PROGRESS_SENDSIGNONDATA = 20,  // the server sends the sign-on data
  PROGRESS_SIGNONPRESPAWN = 20,  // the client's side of the same step
  PROGRESS_SIGNONSPAWN = 21,
  PROGRESS_CREATEENTITIES = 22,  // the first entities are created
  PROGRESS_SIGNONCOMPLETE = 23,  // the client is fully signed on
  PROGRESS_LEVELLOADED = 25,     // the level's set-up after the sign-on is done
  PROGRESS_DEFAULT = -1,         // a refresh without a new step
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
  // Moves the loading progress bar to a step of the level load (and
  // reports it to the server).
  virtual void UpdateProgressBar(int nStep) = 0;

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

// The server's redirect question: while it is shown and holds an address,
// copies the address and answers true; ClosePanel hides it.
bool AskConnect_PanelAddress(char *pAddress, int nSize);
// Asks whether to connect to the address; the question goes after the
// timeout in seconds.
void AskConnect_ShowPanel(const char *pAddress, float flTimeout);
void AskConnect_ClosePanel();

// The active split-screen slot (0 while split screen is not in use).
int GetActiveSplitScreenSlot();
void SetActiveSplitScreenSlot(int nSlot);
