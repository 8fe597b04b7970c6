// The panel core and the engine's controls, headless.
#include "ui_controls/controls.h"

#include "basis1/strtools.h"
#include <algorithm>
#include <cstring>

namespace mgui {

Panel::Panel(Panel *pParent, const char *pName) : m_Name(pName ? pName : ""), m_pParent(pParent) {
  if (m_pParent)
    m_pParent->AddChild(this);
}

Panel::~Panel() {
  // Children unhook themselves as they go.
  while (!m_Children.empty())
    delete m_Children.back();
  if (m_pParent)
    m_pParent->RemoveChild(this);
}

void Panel::RemoveChild(Panel *pChild) {
  m_Children.erase(std::remove(m_Children.begin(), m_Children.end(), pChild), m_Children.end());
}

void Panel::SetBounds(int x, int y, int w, int h) {
  SetPos(x, y);
  SetSize(w, h);
}

void Panel::GetBounds(int &x, int &y, int &w, int &h) const {
  GetPos(x, y);
  GetSize(w, h);
}

void Panel::SetPos(int x, int y) {
  m_x = x;
  m_y = y;
}

void Panel::GetPos(int &x, int &y) const {
  x = m_x;
  y = m_y;
}

void Panel::SetSize(int w, int h) {
  w = std::max(w, m_nMinWidth);
  h = std::max(h, m_nMinHeight);
  const bool bChanged = w != m_w || h != m_h;
  m_w = w;
  m_h = h;
  if (bChanged)
    OnSizeChanged(w, h);
}

void Panel::GetSize(int &w, int &h) const {
  w = m_w;
  h = m_h;
}

void Panel::SetMinimumSize(int w, int h) {
  m_nMinWidth = w;
  m_nMinHeight = h;
  SetSize(m_w, m_h);
}

Panel *Panel::GetChild(int nIndex) const {
  return nIndex >= 0 && nIndex < GetChildCount() ? m_Children[size_t(nIndex)] : nullptr;
}

Panel *Panel::FindChildByName(const char *pName, bool bRecurse) const {
  for (Panel *pChild : m_Children)
    if (!Q_stricmp(pChild->GetName(), pName))
      return pChild;
  if (bRecurse)
    for (Panel *pChild : m_Children)
      if (Panel *pFound = pChild->FindChildByName(pName, true))
        return pFound;
  return nullptr;
}

void Panel::OnCommand(const char *pCommand) {
  if (m_pParent)
    m_pParent->OnCommand(pCommand);
}

Label::Label(Panel *pParent, const char *pName, const char *pText) : Panel(pParent, pName) { SetText(pText); }

void Label::GetContentSize(int &w, int &h) const {
  w = int(m_Text.size()) * 8;
  h = 16;
}

void Button::DoClick() {
  if (!GetCommand()[0])
    return;
  if (Panel *pParent = GetParent())
    pParent->OnCommand(GetCommand());
}

void TextEntry::GetText(char *pOut, int nSize) const {
  if (nSize <= 0)
    return;
  const size_t nCopied = std::min(m_Text.size(), size_t(nSize - 1));
  memcpy(pOut, m_Text.data(), nCopied);
  pOut[nCopied] = '\0';
}

Frame::Frame(Panel *pParent, const char *pName) : EditablePanel(pParent, pName) { SetVisible(false); }

void Frame::OnCommand(const char *pCommand) {
  if (!Q_stricmp(pCommand, "Close")) {
    Close();
    return;
  }
  EditablePanel::OnCommand(pCommand);
}

} // namespace mgui
