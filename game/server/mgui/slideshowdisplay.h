// A map entity that owns one in-world screen of type
// "slideshow_display_screen" and networks a slideshow: a folder of
// materials below "materials/mgui/" grouped by the keywords their files
// name, the keyword lists to show, timing, cycling and a caption. The
// client draws it. Main (server) thread only.
#pragma once

#include "entity/baseentity.h"

#include <string>
#include <vector>

#include "mgui/mguiscreen.h"

class CSlideshowDisplay : public CBaseEntity {
public:
  DECLARE_CLASS(CSlideshowDisplay, CBaseEntity);
  DECLARE_DATADESC();

  static constexpr int SLIDESHOW_LIST_COUNT = 16;
  static constexpr unsigned char SLIDESHOW_LIST_EMPTY = 255;
  static constexpr int KEYWORD_LENGTH = 64; // each keyword's text, terminator included

  ~CSlideshowDisplay() override;

  ServerClass *GetServerClass() override;
  bool KeyValue(const char *szKeyName, const char *szValue) override;
  using CBaseEntity::KeyValue;
  void Precache() override;
  void Spawn() override;
  void UpdateOnRemove() override;
  int UpdateTransmitState() override;
  void SetTransmit(CCheckTransmitInfo *pInfo, bool bAlways) override;
  int Restore(IRestore &restore) override;

  void InputEnable(inputdata_t &inputdata);
  void InputDisable(inputdata_t &inputdata);
  void InputSetDisplayText(inputdata_t &inputdata);
  void InputRemoveAllSlides(inputdata_t &inputdata);
  void InputAddSlides(inputdata_t &inputdata);
  void InputSetMinSlideTime(inputdata_t &inputdata);
  void InputSetMaxSlideTime(inputdata_t &inputdata);
  void InputSetCycleType(inputdata_t &inputdata);
  void InputSetNoListRepeats(inputdata_t &inputdata);

  const std::vector<std::string> &Keywords() const { return m_SlideKeywords; }
  int ScreenCount() const { return int(m_hScreens.size()); }
  CMGuiScreen *Screen(int i) const;

  // The networked fields, as the client reads them.
  bool m_bEnabled = false;
  char m_szDisplayText[128] = {};
  char m_szSlideshowDirectory[128] = {};
  unsigned char m_chCurrentSlideLists[SLIDESHOW_LIST_COUNT] = {};
  float m_fMinSlideTime = 0.0f;
  float m_fMaxSlideTime = 0.0f;
  int m_iCycleType = 0;
  bool m_bNoListRepeats = false;
  string_t m_String_tSlideshowDirectory = NULL_STRING;
  int m_iScreenWidth = 0;
  int m_iScreenHeight = 0;

private:
  void BuildSlideShowImagesList();
  void AddKeywords(const char *pKeywords);
  void SpawnControlPanels();
  void RestoreControlPanels();
  void UpdateControlPanels();
  void SetEnabled(bool bEnabled);
  void NetworkChanged() { NetworkProp()->NetworkStateChanged(); }

  // Not saved: rebuilt after a restore.
  std::vector<std::string> m_SlideKeywords; // index 0 is the empty keyword
  std::vector<CHandle<CMGuiScreen>> m_hScreens;
  bool m_bTransmitToAllOnce = false;
};
