// The UI controls library's panel core and the few controls the engine's
// own panels use, without a drawing surface: a tree of named panels with
// visibility, bounds, colours and texts, commands passed up to the parent,
// and an animation controller that only records which sequences ran. What a
// panel would draw is kept as state, so a headless engine and the tests can
// read it. Main thread only; a parent owns its children.
#pragma once

#include "color.h"

#include <memory>
#include <string>
#include <vector>

namespace mgui {

class Panel {
public:
  Panel(Panel *pParent, const char *pName);
  virtual ~Panel();
  Panel(const Panel &) = delete;
  Panel &operator=(const Panel &) = delete;

  const char *GetName() const { return m_Name.c_str(); }
  Panel *GetParent() const { return m_pParent; }

  virtual void SetVisible(bool bVisible) { m_bVisible = bVisible; }
  bool IsVisible() const { return m_bVisible; }
  void SetBounds(int x, int y, int w, int h);
  void GetBounds(int &x, int &y, int &w, int &h) const;
  void SetPos(int x, int y);
  void GetPos(int &x, int &y) const;
  void SetSize(int w, int h);
  void GetSize(int &w, int &h) const;
  void SetMinimumSize(int w, int h);
  void SetFgColor(Color color) { m_FgColor = color; }
  Color GetFgColor() const { return m_FgColor; }
  void SetBgColor(Color color) { m_BgColor = color; }
  Color GetBgColor() const { return m_BgColor; }
  void SetPaintBackgroundType(int nType) { m_nPaintBackgroundType = nType; }
  void SetAlpha(int nAlpha) { m_nAlpha = nAlpha; }
  void SetKeyBoardInputEnabled(bool bEnabled) { m_bKeyboardInput = bEnabled; }
  void SetMouseInputEnabled(bool bEnabled) { m_bMouseInput = bEnabled; }
  void SetScheme(const char *pScheme) { m_Scheme = pScheme; }
  const char *GetScheme() const { return m_Scheme.c_str(); }

  int GetChildCount() const { return int(m_Children.size()); }
  Panel *GetChild(int nIndex) const;
  // The first child of that name; with bRecurse also grandchildren.
  Panel *FindChildByName(const char *pName, bool bRecurse = false) const;

  // A command from a child (a button, a menu): passed up by default.
  virtual void OnCommand(const char *pCommand);
  // The frame's periodic work, for panels that asked for ticks.
  virtual void OnTick() {}
  virtual void OnSizeChanged(int w, int h) {}
  void InvalidateLayout() {}
  // Deleted by its parent's next look (here: at once by the owner).
  void MarkForDeletion() { m_bMarkedForDeletion = true; }
  bool IsMarkedForDeletion() const { return m_bMarkedForDeletion; }

private:
  void AddChild(Panel *pChild) { m_Children.push_back(pChild); }
  void RemoveChild(Panel *pChild);

  std::string m_Name;
  Panel *m_pParent;
  std::vector<Panel *> m_Children; // deleted with this panel
  bool m_bVisible = true;
  int m_x = 0, m_y = 0, m_w = 64, m_h = 24;
  int m_nMinWidth = 0, m_nMinHeight = 0;
  Color m_FgColor{255, 255, 255, 255};
  Color m_BgColor{0, 0, 0, 0};
  int m_nPaintBackgroundType = 0;
  int m_nAlpha = 255;
  bool m_bKeyboardInput = true;
  bool m_bMouseInput = true;
  bool m_bMarkedForDeletion = false;
  std::string m_Scheme;
};

class EditablePanel : public Panel {
public:
  using Panel::Panel;
  // Layout files are not read headless; the name is kept.
  void LoadControlSettings(const char *pResourceName) { m_Settings = pResourceName; }
  const char *GetControlSettings() const { return m_Settings.c_str(); }

private:
  std::string m_Settings;
};

class Label : public Panel {
public:
  Label(Panel *pParent, const char *pName, const char *pText);
  void SetText(const char *pText) { m_Text = pText ? pText : ""; }
  const char *GetText() const { return m_Text.c_str(); }
  void SetFont(const char *pFont) { m_Font = pFont; }
  const char *GetFont() const { return m_Font.c_str(); }
  // Headless text is measured at a fixed 8 by 16 pixels a character.
  void GetContentSize(int &w, int &h) const;

private:
  std::string m_Text;
  std::string m_Font;
};

class Button : public Label {
public:
  Button(Panel *pParent, const char *pName, const char *pText) : Label(pParent, pName, pText) {}
  void SetCommand(const char *pCommand) { m_Command = pCommand ? pCommand : ""; }
  const char *GetCommand() const { return m_Command.c_str(); }
  // As a click would: its command goes to the parent.
  void DoClick();

private:
  std::string m_Command;
};

class TextEntry : public Panel {
public:
  using Panel::Panel;
  void SetText(const char *pText) { m_Text = pText ? pText : ""; }
  // The text cut to fit nSize bytes with its terminator.
  void GetText(char *pOut, int nSize) const;

private:
  std::string m_Text;
};

class RichText : public Panel {
public:
  using Panel::Panel;
  void InsertString(const char *pText) { m_Text += pText ? pText : ""; }
  void SetText(const char *pText) { m_Text = pText ? pText : ""; }
  const char *GetText() const { return m_Text.c_str(); }

private:
  std::string m_Text;
};

class ImagePanel : public Panel {
public:
  using Panel::Panel;
  void SetImage(const char *pImage) { m_Image = pImage ? pImage : ""; }
  const char *GetImage() const { return m_Image.c_str(); }

private:
  std::string m_Image;
};

class Frame : public EditablePanel {
public:
  Frame(Panel *pParent, const char *pName);
  void SetTitle(const char *pTitle) { m_Title = pTitle ? pTitle : ""; }
  const char *GetTitle() const { return m_Title.c_str(); }
  void SetTitleBarVisible(bool bVisible) { m_bTitleBar = bVisible; }
  void SetMenuButtonVisible(bool bVisible) {}
  void SetSizeable(bool bSizeable) {}
  void SetMoveable(bool bMoveable) {}
  // Shows the frame in front.
  virtual void Activate() { SetVisible(true); }
  virtual void Close() { SetVisible(false); }
  // "Close" closes; anything else goes up.
  void OnCommand(const char *pCommand) override;

private:
  std::string m_Title;
  bool m_bTitleBar = true;
};

// Runs the named sequences of an animation script on a panel's children.
// Headless, a sequence has no steps: it is recorded as started.
class AnimationController : public Panel {
public:
  explicit AnimationController(Panel *pParent) : Panel(pParent, "AnimationController") {}
  void SetScriptFile(const char *pFile) { m_Script = pFile; }
  void StartAnimationSequence(const char *pSequence) { m_Started.emplace_back(pSequence); }
  void UpdateAnimations(double flTime) { m_flTime = flTime; }
  const std::vector<std::string> &StartedSequences() const { return m_Started; }

private:
  std::string m_Script;
  std::vector<std::string> m_Started;
  double m_flTime = 0.0;
};

} // namespace mgui
