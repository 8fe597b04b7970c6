// Server plugin messages: the manager, the dialog with its menu, and the
// corner notification.
#include "client/cl_pluginhelpers.h"

#include "console/cmd.h"
#include "ui/enginemgui.h"

#include "basis0/dbg.h"
#include "basis0/platform.h"
#include "basis1/convar.h"
#include "basis1/keyvalues.h"
#include "basis1/strtools.h"

#include <algorithm>
#include <cmath>

ConVar cl_showpluginmessages("cl_showpluginmessages", "1", FCVAR_ARCHIVE,
                             "Allow plugins to display messages to you");

namespace {

constexpr double kShowSeconds = 10.0;
constexpr int kMinTime = 10;
constexpr int kMaxTime = 200;
constexpr float kAskConnectSeconds = 4.0f;
const Color kWhite(255, 255, 255, 255);

std::unique_ptr<CPluginUIManager> s_pManager;

} // namespace

CPluginMenu::CPluginMenu(mgui::Panel *pParent) : mgui::EditablePanel(pParent, "PluginMenu") {
  LoadControlSettings("Resource/UI/PluginMenu.res");
  new mgui::Label(this, "Text", "");
}

void CPluginMenu::Show(KeyValues *pTree) {
  if (auto *pText = static_cast<mgui::Label *>(FindChildByName("Text")))
    pText->SetText(pTree->GetString("msg"));
  for (int i = 0; i < GetChildCount(); ++i)
    if (Panel *pChild = GetChild(i); Q_strncmp(pChild->GetName(), "option", 6) == 0)
      pChild->SetVisible(false);
  int nOption = 1;
  for (KeyValues *pOption = pTree->GetFirstTrueSubKey(); pOption;
       pOption = pOption->GetNextTrueSubKey(), ++nOption) {
    char name[32];
    Q_snprintf(name, sizeof(name), "option%i", nOption);
    auto *pButton = static_cast<mgui::Button *>(FindChildByName(name, true));
    // The layout file is not read headless: its buttons are made as needed.
    if (!pButton)
      pButton = new mgui::Button(this, name, "");
    pButton->SetText(pOption->GetString("msg"));
    pButton->SetCommand(pOption->GetString("command"));
    pButton->SetVisible(true);
    DevMsg("  %s: %s\n", name, pButton->GetText());
  }
}

void CPluginMenu::OnCommand(const char *pCommand) {
  char line[512];
  Q_snprintf(line, sizeof(line), "%s\n", pCommand);
  Cbuf_AddText(GetActiveSplitScreenSlot(), line);
  if (Panel *pDialog = GetParent())
    pDialog->OnCommand("close");
}

CPluginMenuShellDialog::CPluginMenuShellDialog(CPluginUIManager *pManager)
    : mgui::Frame(nullptr, "Plugins"), m_pManager(pManager) {
  SetScheme("Tracker");
  SetTitle("Plugins");
  LoadControlSettings("Resource/UI/Plugin.res");
  m_pMenu = new CPluginMenu(this);
  m_pText = new mgui::RichText(this, "Rich");
  m_pLabel = new mgui::Label(this, "Label", "");
  m_pEntry = new mgui::TextEntry(this, "Entry");
  m_pEntryLabel = new mgui::Label(this, "EntryLabel", "");
  m_pClose = new mgui::Button(this, "Close", "Close");
  m_pClose->SetCommand("close");
}

void CPluginMenuShellDialog::Show(int nKind, KeyValues *pTree) {
  m_pMenu->SetVisible(false);
  m_pText->SetVisible(false);
  m_pLabel->SetVisible(false);
  m_pEntry->SetVisible(false);
  m_pEntryLabel->SetVisible(false);
  m_szEntryCommand[0] = '\0';
  SetTitle(pTree->GetString("title"));
  switch (nKind) {
  case PLUGIN_MESSAGE:
    SetVisible(false);
    return;
  case PLUGIN_MENU:
    DevMsg("Plugin menu \"%s\": %s\n", GetTitle(), pTree->GetString("msg"));
    m_pMenu->Show(pTree);
    m_pMenu->SetVisible(true);
    break;
  case PLUGIN_TEXT:
    DevMsg("Plugin text \"%s\": %s\n", GetTitle(), pTree->GetString("msg"));
    m_pText->InsertString(pTree->GetString("msg"));
    m_pText->SetVisible(true);
    break;
  case PLUGIN_ENTRY:
    DevMsg("Plugin entry \"%s\": %s\n", GetTitle(), pTree->GetString("msg"));
    m_pEntry->SetVisible(true);
    m_pEntryLabel->SetVisible(true);
    m_pEntryLabel->SetText(pTree->GetString("msg"));
    Q_strncpy(m_szEntryCommand, pTree->GetString("command"), sizeof(m_szEntryCommand));
    m_pClose->SetText("#menushell_OK");
    break;
  default:
    Msg("Invalid menu type (%i)\n", nKind);
    break;
  }
  Activate();
}

void CPluginMenuShellDialog::OnCommand(const char *pCommand) {
  if (Q_stricmp(pCommand, "close") != 0) {
    mgui::Frame::OnCommand(pCommand);
    return;
  }
  if (m_szEntryCommand[0]) {
    char text[256];
    m_pEntry->GetText(text, sizeof(text));
    char line[600];
    Q_snprintf(line, sizeof(line), "%s %s\n", m_szEntryCommand, text);
    const int nSlot = GetActiveSplitScreenSlot();
    Cbuf_AddExecutionMarker(nSlot, 'c');
    Cbuf_AddText(nSlot, line);
    Cbuf_AddExecutionMarker(nSlot, 'd');
  }
  Close();
  m_pManager->HideAll();
}

CPluginHudMessage::CPluginHudMessage() : mgui::Frame(nullptr, "PluginHudMessage") {
  SetScheme("ClientScheme");
  m_pIcon = new mgui::ImagePanel(this, "ExtraPanelIcon");
  m_pIcon->SetImage("plugin/message_waiting");
  m_pMessage = new CMessage(this, "Msg");
  m_pAnimations = new mgui::AnimationController(this);
  m_pAnimations->SetScriptFile("scripts/plugin_animations.txt");
  SetVisible(false);
  SetMinimumSize(10, 10);
  SetMoveable(false);
  SetSizeable(false);
  SetTitleBarVisible(false);
  SetKeyBoardInputEnabled(false);
  SetMouseInputEnabled(false);
  LoadControlSettings("Resource/UI/PluginHud.res");
  // The scheme's colours: the plugin background, else translucent black.
  SetBgColor(Color(0, 0, 0, 192));
  SetPaintBackgroundType(2);
}

void CPluginHudMessage::LayOutMessage() {
  int w, h;
  GetSize(w, h);
  m_pMessage->SetBounds(40, 5, w - 50, h - 10);
}

void CPluginHudMessage::ShowMessage(const char *pText, Color color, bool bShowIcon) {
  m_pMessage->SetVisible(true);
  LayOutMessage();
  m_pMessage->SetText(pText);
  m_pMessage->SetFgColor(color);
  m_bIconHidden = !bShowIcon;
  if (bShowIcon)
    m_pIcon->SetVisible(true);
  m_pAnimations->StartAnimationSequence("PluginMessageShow");
  SetVisible(true);
  SetPos(0, 0);
  int nContentWide, nContentTall;
  m_pMessage->GetContentSize(nContentWide, nContentTall);
  int w, h;
  GetSize(w, h);
  w = nContentWide + 50;
  if (w > 399)
    w = 400;
  SetSize(w, h);
}

void CPluginHudMessage::OnTick() { m_pAnimations->UpdateAnimations(Plat_FloatTime()); }

void CPluginHudMessage::OnSizeChanged(int, int) {
  if (m_pMessage)
    LayOutMessage();
}

CPluginUIManager::CPluginUIManager()
    : mgui::Panel(nullptr, "PluginManager"), m_pDialog(std::make_unique<CPluginMenuShellDialog>(this)),
      m_pHudMessage(std::make_unique<CPluginHudMessage>()) {}

CPluginUIManager::~CPluginUIManager() = default;

void CPluginUIManager::Show(int nKind, KeyValues *pTree, double flNow) {
  if (nKind == PLUGIN_ASKCONNECT) {
    const float flTimeout = pTree->GetFloat("time", kAskConnectSeconds);
    const char *pAddress = pTree->GetString("title");
    if (*pAddress)
      AskConnect_ShowPanel(pAddress, flTimeout);
    else
      DevMsg("Ignoring DIALOG_ASKCONNECT message. No IP specified.");
    return;
  }
  const int nPriority = pTree->GetInt("level", kPluginNoPriority);
  // Lower numbers win. With nothing up any message shows, so one without a
  // level (the highest number) shows when the screen is free and then holds
  // it against every other message without one.
  if (m_bShowing && nPriority >= m_nThreshold) {
    DevMsg("Ignoring message %s, %i < %i\n", pTree->GetName(), nPriority, m_nThreshold);
    return;
  }
  m_nThreshold = nPriority;
  m_bShowing = true;
  const int nSeconds = nKind == PLUGIN_MESSAGE
                           ? int(kShowSeconds)
                           : std::clamp(pTree->GetInt("time", kMinTime), kMinTime, kMaxTime);
  // Whole seconds of the clock, compared later with its exact value.
  m_flHideTime = std::trunc(flNow + nSeconds);
  m_flShrinkTime = std::trunc(flNow + kShowSeconds);
  DevMsg("Plugin message \"%s\" stays %i seconds\n", pTree->GetString("title"), nSeconds);
  m_pDialog->Show(nKind, pTree);
  const Color color = pTree->FindKey("color") ? pTree->GetColor("color") : kWhite;
  m_pHudMessage->ShowMessage(pTree->GetString("title"), color, nKind != PLUGIN_MESSAGE);
}

void CPluginUIManager::HideAll() {
  m_nThreshold = kPluginNoPriority;
  m_bShowing = false;
  m_flHideTime = 0.0;
  m_flShrinkTime = 0.0;
  m_pDialog->SetVisible(false);
  m_pHudMessage->StartAnimation("PluginMessageHide");
  m_pHudMessage->HideIcon();
}

void CPluginUIManager::Tick(double flNow) {
  if (m_bShuttingDown)
    return;
  m_pHudMessage->OnTick();
  // An open menu shell holds a message that is due to go.
  if (m_flHideTime > 0.0 && !EngineMGui()->IsMenuShellVisible() && flNow > m_flHideTime) {
    m_pDialog->SetVisible(false);
    m_pHudMessage->StartAnimation("PluginMessageHide");
    m_pHudMessage->HideIcon();
    m_flHideTime = 0.0;
    m_nThreshold = kPluginNoPriority;
    m_bShowing = false;
  }
  if (m_flShrinkTime > 0.0 && flNow > m_flShrinkTime) {
    if (m_pHudMessage->IsIconVisible()) {
      m_pHudMessage->StartAnimation("PluginMessageSmall");
    } else {
      m_pHudMessage->StartAnimation("PluginMessageHide");
      m_pHudMessage->HideIcon();
    }
    m_flShrinkTime = 0.0;
  }
}

void CPluginUIManager::Shutdown() {
  m_pHudMessage->SetVisible(false);
  m_pHudMessage->HideIcon();
  m_pDialog->SetVisible(false);
  MarkForDeletion();
  m_bShuttingDown = true;
}

void CPluginUIManager::GetHudMessagePosition(int &x, int &y, int &w, int &h) const {
  m_pHudMessage->GetBounds(x, y, w, h);
}

void CL_ShowPluginMessage(int nKind, KeyValues *pTree) {
  if (!pTree || !cl_showpluginmessages.GetBool())
    return;
  if (!s_pManager)
    s_pManager = std::make_unique<CPluginUIManager>();
  s_pManager->Show(nKind, pTree, Plat_FloatTime());
}

void CL_PluginUITick() {
  if (s_pManager)
    s_pManager->Tick(Plat_FloatTime());
}

void CL_ShutdownPluginUI() {
  if (s_pManager)
    s_pManager->Shutdown();
}

CPluginUIManager *CL_PluginUIManager() { return s_pManager.get(); }
