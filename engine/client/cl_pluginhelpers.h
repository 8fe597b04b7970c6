// What a server plugin shows the player: a message in the corner, a menu of
// choices, a text page or a request for a line of text (a dialog), or a
// question whether to connect elsewhere. The server sends them as SVC_Menu
// (a kind and a KeyValues tree); the manager decides by priority which may
// show and hides them on time. A chosen option or an entered line runs as a
// console command. Main thread only.
#pragma once

#include "ui_controls/controls.h"

#include <memory>

class KeyValues;

enum PluginMessageKind {
  PLUGIN_MESSAGE = 0,
  PLUGIN_MENU = 1,
  PLUGIN_TEXT = 2,
  PLUGIN_ENTRY = 3,
  PLUGIN_ASKCONNECT = 4, // DIALOG_ASKCONNECT
};

constexpr int kPluginNoPriority = 2147483647;

// The menu of choices: a caption and buttons "option1", "option2", ...
class CPluginMenu : public mgui::EditablePanel {
public:
  explicit CPluginMenu(mgui::Panel *pParent);
  void Show(KeyValues *pTree);
  // A clicked option's command runs; the dialog closes.
  void OnCommand(const char *pCommand) override;
};

class CPluginUIManager;

class CPluginMenuShellDialog : public mgui::Frame {
public:
  explicit CPluginMenuShellDialog(CPluginUIManager *pManager);
  virtual void Show(int nKind, KeyValues *pTree);
  // "close" runs a pending entry command with the entered text.
  void OnCommand(const char *pCommand) override;

  CPluginMenu *Menu() const { return m_pMenu; }
  mgui::RichText *Text() const { return m_pText; }
  mgui::TextEntry *Entry() const { return m_pEntry; }
  mgui::Label *EntryLabel() const { return m_pEntryLabel; }
  mgui::Button *CloseButton() const { return m_pClose; }

private:
  CPluginUIManager *m_pManager;
  CPluginMenu *m_pMenu;
  mgui::RichText *m_pText;
  mgui::Label *m_pLabel;
  mgui::TextEntry *m_pEntry;
  mgui::Label *m_pEntryLabel;
  mgui::Button *m_pClose;
  char m_szEntryCommand[256] = {};
};

// The notification's text label.
class CMessage : public mgui::Label {
public:
  CMessage(mgui::Panel *pParent, const char *pName) : mgui::Label(pParent, pName, "") {
    SetFont("PluginText");
  }
};

class CPluginHudMessage : public mgui::Frame {
public:
  CPluginHudMessage();
  void ShowMessage(const char *pText, Color color, bool bShowIcon);
  void StartAnimation(const char *pSequence) { m_pAnimations->StartAnimationSequence(pSequence); }
  void HideIcon() { m_pIcon->SetVisible(false); }
  bool IsIconVisible() const { return m_pIcon->IsVisible(); }
  void OnTick() override;
  void OnSizeChanged(int w, int h) override;

  CMessage *Message() const { return m_pMessage; }
  const mgui::AnimationController *Animations() const { return m_pAnimations; }

private:
  void LayOutMessage();

  mgui::ImagePanel *m_pIcon;
  CMessage *m_pMessage;
  mgui::AnimationController *m_pAnimations;
  bool m_bIconHidden = false;
};

class CPluginUIManager : public mgui::Panel {
public:
  CPluginUIManager();
  ~CPluginUIManager() override;
  // Now is the platform clock's time in seconds.
  void Show(int nKind, KeyValues *pTree, double flNow);
  void HideAll();
  void Tick(double flNow);
  void Shutdown();
  void GetHudMessagePosition(int &x, int &y, int &w, int &h) const;

  int Threshold() const { return m_nThreshold; }
  CPluginMenuShellDialog *Dialog() const { return m_pDialog.get(); }
  CPluginHudMessage *HudMessage() const { return m_pHudMessage.get(); }

private:
  int m_nThreshold = kPluginNoPriority;
  bool m_bShowing = false;
  double m_flHideTime = 0.0;
  double m_flShrinkTime = 0.0;
  bool m_bShuttingDown = false;
  std::unique_ptr<CPluginMenuShellDialog> m_pDialog;
  std::unique_ptr<CPluginHudMessage> m_pHudMessage;
};

// The SVC_Menu handler's entry: nothing without a tree or while
// "cl_showpluginmessages" is 0; the manager is made on first use.
void CL_ShowPluginMessage(int nKind, KeyValues *pTree);
// The toolkit's tick and the engine UI's shutdown reach the manager here.
void CL_PluginUITick();
void CL_ShutdownPluginUI();
// Null until the first message.
CPluginUIManager *CL_PluginUIManager();
