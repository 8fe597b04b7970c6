#include "mgui/slideshowdisplay.h"

#include "entityfactory/entityfactory.h"
#include "entityio/variant_t.h"
#include "entitylist/entitylist.h"
#include "gameinterface/engineinterfaces.h"
#include "gameinterface/precache.h"
#include "sendtables/dt_send_builders.h"
#include "sendtables/sendprop_server.h"
#include "serverclass/serverclasslist.h"
#include "strings/gamestringpool.h"
#include "util/util.h"

#include "basis0/dbg.h"
#include "basis1/keyvalues.h"
#include "basis1/strtools.h"
#include "checktransmitinfo.h"
#include "edict.h"
#include "filesystem.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char *kScreenType = "slideshow_display_screen";

} // namespace

LINK_ENTITY_TO_CLASS(mgui_slideshow_display, CSlideshowDisplay);

BEGIN_DATADESC(CSlideshowDisplay)
DEFINE_FIELD(m_bEnabled, FIELD_BOOLEAN), DEFINE_AUTO_ARRAY(m_szDisplayText, FIELD_CHARACTER),
    DEFINE_AUTO_ARRAY(m_szSlideshowDirectory, FIELD_CHARACTER),
    DEFINE_KEYFIELD(m_String_tSlideshowDirectory, FIELD_STRING, "directory"),
    DEFINE_AUTO_ARRAY(m_chCurrentSlideLists, FIELD_CHARACTER),
    DEFINE_KEYFIELD(m_fMinSlideTime, FIELD_FLOAT, "minslidetime"),
    DEFINE_KEYFIELD(m_fMaxSlideTime, FIELD_FLOAT, "maxslidetime"),
    DEFINE_KEYFIELD(m_iCycleType, FIELD_INTEGER, "cycletype"),
    DEFINE_KEYFIELD(m_bNoListRepeats, FIELD_BOOLEAN, "nolistrepeats"),
    DEFINE_KEYFIELD(m_iScreenWidth, FIELD_INTEGER, "width"),
    DEFINE_KEYFIELD(m_iScreenHeight, FIELD_INTEGER, "height"),
    DEFINE_INPUTFUNC(FIELD_VOID, "Enable", InputEnable), DEFINE_INPUTFUNC(FIELD_VOID, "Disable", InputDisable),
    DEFINE_INPUTFUNC(FIELD_STRING, "SetDisplayText", InputSetDisplayText),
    DEFINE_INPUTFUNC(FIELD_VOID, "RemoveAllSlides", InputRemoveAllSlides),
    DEFINE_INPUTFUNC(FIELD_STRING, "AddSlides", InputAddSlides),
    DEFINE_INPUTFUNC(FIELD_FLOAT, "SetMinSlideTime", InputSetMinSlideTime),
    DEFINE_INPUTFUNC(FIELD_FLOAT, "SetMaxSlideTime", InputSetMaxSlideTime),
    DEFINE_INPUTFUNC(FIELD_INTEGER, "SetCycleType", InputSetCycleType),
    DEFINE_INPUTFUNC(FIELD_BOOLEAN, "SetNoListRepeats", InputSetNoListRepeats),
    END_DATADESC()

#define SLIDESHOW_OFFSET(member) int(offsetof(CSlideshowDisplay, member))
#define SLIDESHOW_SIZE(member) int(sizeof(CSlideshowDisplay::member))

        BEGIN_SEND_TABLE(CSlideshowDisplay, DT_SlideshowDisplay, DT_BaseEntity)
            SendPropBool("m_bEnabled", SLIDESHOW_OFFSET(m_bEnabled), SLIDESHOW_SIZE(m_bEnabled)),
    SendPropString("m_szDisplayText", SLIDESHOW_OFFSET(m_szDisplayText), SLIDESHOW_SIZE(m_szDisplayText)),
    SendPropString("m_szSlideshowDirectory", SLIDESHOW_OFFSET(m_szSlideshowDirectory),
                   SLIDESHOW_SIZE(m_szSlideshowDirectory)),
    SendPropArray3("m_chCurrentSlideLists", SLIDESHOW_OFFSET(m_chCurrentSlideLists), 1,
                   CSlideshowDisplay::SLIDESHOW_LIST_COUNT,
                   SendPropInt("m_chCurrentSlideLists", 0, 1, 8, SPROP_UNSIGNED)),
    SendPropFloat("m_fMinSlideTime", SLIDESHOW_OFFSET(m_fMinSlideTime), SLIDESHOW_SIZE(m_fMinSlideTime), 11, 0,
                  0.0f, 20.0f),
    SendPropFloat("m_fMaxSlideTime", SLIDESHOW_OFFSET(m_fMaxSlideTime), SLIDESHOW_SIZE(m_fMaxSlideTime), 11, 0,
                  0.0f, 20.0f),
    SendPropInt("m_iCycleType", SLIDESHOW_OFFSET(m_iCycleType), SLIDESHOW_SIZE(m_iCycleType), 2, SPROP_UNSIGNED),
    SendPropBool("m_bNoListRepeats", SLIDESHOW_OFFSET(m_bNoListRepeats), SLIDESHOW_SIZE(m_bNoListRepeats)),
    END_SEND_TABLE()

        static CServerClassRecord g_CSlideshowDisplay_ClassReg("CSlideshowDisplay",
                                                               &DT_SlideshowDisplay::g_SendTable);

ServerClass *CSlideshowDisplay::GetServerClass() { return &g_CSlideshowDisplay_ClassReg; }

CSlideshowDisplay::~CSlideshowDisplay() = default;

CMGuiScreen *CSlideshowDisplay::Screen(int i) const {
  return i >= 0 && i < ScreenCount() ? m_hScreens[size_t(i)].Get() : nullptr;
}

bool CSlideshowDisplay::KeyValue(const char *szKeyName, const char *szValue) {
  // "key#n" names the same key as "key"; angles turn as a screen's do.
  char szKey[256];
  Q_strncpy(szKey, szKeyName ? szKeyName : "", sizeof(szKey));
  if (char *pHash = strchr(szKey, '#'))
    *pHash = '\0';
  if (!Q_stricmp(szKey, "angles")) {
    SetAbsAngles(MGuiScreenAngles(szValue));
    return true;
  }
  if (!Q_stricmp(szKey, "displaytext")) {
    // A longer caption is cut to the field.
    Q_strncpy(m_szDisplayText, szValue ? szValue : "", sizeof(m_szDisplayText));
    return true;
  }
  return BaseClass::KeyValue(szKey, szValue);
}

void CSlideshowDisplay::Precache() {
  BuildSlideShowImagesList();
  PrecacheMGuiScreen(kScreenType);
  BaseClass::Precache();
}

void CSlideshowDisplay::Spawn() {
  Q_strncpy(m_szSlideshowDirectory, STRING(m_String_tSlideshowDirectory), sizeof(m_szSlideshowDirectory));
  NetworkChanged();
  Precache();
  BaseClass::Spawn();
  m_bEnabled = false;
  m_chCurrentSlideLists[0] = 0;
  std::fill(std::begin(m_chCurrentSlideLists) + 1, std::end(m_chCurrentSlideLists), SLIDESHOW_LIST_EMPTY);
  NetworkChanged();
  SpawnControlPanels();
  UpdateControlPanels();
  m_bTransmitToAllOnce = true;
  DispatchUpdateTransmitState();
}

void CSlideshowDisplay::UpdateOnRemove() {
  for (auto &hScreen : m_hScreens)
    DestroyMGuiScreen(hScreen.Get());
  m_hScreens.clear();
  BaseClass::UpdateOnRemove();
}

int CSlideshowDisplay::UpdateTransmitState() {
  // Everyone learns of the slideshow once; after that it goes with its
  // screens' per-client tests.
  if (m_bTransmitToAllOnce) {
    m_bTransmitToAllOnce = false;
    return SetTransmitState(FL_EDICT_ALWAYS);
  }
  return SetTransmitState(FL_EDICT_FULLCHECK);
}

void CSlideshowDisplay::SetTransmit(CCheckTransmitInfo *pInfo, bool bAlways) {
  const int index = edict() ? entindex() : -1;
  if (index >= 0 && pInfo->m_pTransmitEdict->IsBitSet(index))
    return;
  BaseClass::SetTransmit(pInfo, bAlways);
  for (auto &hScreen : m_hScreens)
    if (CMGuiScreen *pScreen = hScreen.Get())
      pScreen->SetTransmit(pInfo, bAlways);
}

int CSlideshowDisplay::Restore(IRestore &restore) {
  const int result = BaseClass::Restore(restore);
  BuildSlideShowImagesList();
  RestoreControlPanels();
  UpdateControlPanels();
  return result;
}

void CSlideshowDisplay::InputEnable(inputdata_t &) {
  if (!m_bEnabled)
    SetEnabled(true);
}

void CSlideshowDisplay::InputDisable(inputdata_t &) {
  if (m_bEnabled)
    SetEnabled(false);
}

void CSlideshowDisplay::InputSetDisplayText(inputdata_t &inputdata) {
  const char *pText = inputdata.value.FieldType() == FIELD_STRING ? inputdata.value.String() : "";
  Q_strncpy(m_szDisplayText, pText ? pText : "", sizeof(m_szDisplayText));
  NetworkChanged();
}

void CSlideshowDisplay::InputRemoveAllSlides(inputdata_t &) {
  std::fill(std::begin(m_chCurrentSlideLists), std::end(m_chCurrentSlideLists), SLIDESHOW_LIST_EMPTY);
  NetworkChanged();
}

void CSlideshowDisplay::InputAddSlides(inputdata_t &inputdata) {
  const char *pKeyword = inputdata.value.FieldType() == FIELD_STRING ? inputdata.value.String() : "";
  if (!pKeyword)
    pKeyword = "";
  const auto found = std::find(m_SlideKeywords.begin(), m_SlideKeywords.end(), pKeyword);
  if (found == m_SlideKeywords.end())
    return;
  // Indices past 254 cannot be told from an empty entry.
  const auto index = found - m_SlideKeywords.begin();
  if (index >= SLIDESHOW_LIST_EMPTY)
    return;
  for (unsigned char &entry : m_chCurrentSlideLists) {
    if (entry == SLIDESHOW_LIST_EMPTY) {
      entry = static_cast<unsigned char>(index);
      NetworkChanged();
      return;
    }
  }
}

void CSlideshowDisplay::InputSetMinSlideTime(inputdata_t &inputdata) {
  m_fMinSlideTime = inputdata.value.Float();
  NetworkChanged();
}

void CSlideshowDisplay::InputSetMaxSlideTime(inputdata_t &inputdata) {
  m_fMaxSlideTime = inputdata.value.Float();
  NetworkChanged();
}

void CSlideshowDisplay::InputSetCycleType(inputdata_t &inputdata) {
  m_iCycleType = inputdata.value.Int();
  NetworkChanged();
}

void CSlideshowDisplay::InputSetNoListRepeats(inputdata_t &inputdata) {
  m_bNoListRepeats = inputdata.value.Bool();
  NetworkChanged();
}

void CSlideshowDisplay::BuildSlideShowImagesList() {
  if (!filesystem)
    return;
  const char *pDirectory = STRING(m_String_tSlideshowDirectory);
  // The folder comes from the map: it stays below "materials/mgui/".
  if (!pDirectory || strstr(pDirectory, "..") || strchr(pDirectory, ':') || pDirectory[0] == '/' ||
      pDirectory[0] == '\\') {
    Warning("mgui_slideshow_display: slideshow folder \"%s\" is outside materials/mgui/\n",
            pDirectory ? pDirectory : "");
    return;
  }
  char szWildcard[MAX_PATH];
  snprintf(szWildcard, sizeof(szWildcard), "materials/mgui/%s/*.mmt", pDirectory);
  FileFindHandle_t hFind = 0;
  for (const char *pFile = filesystem->FindFirst(szWildcard, &hFind); pFile; pFile = filesystem->FindNext(hFind)) {
    const size_t length = strlen(pFile);
    if (length >= 4) {
      char szMaterial[MAX_PATH];
      snprintf(szMaterial, sizeof(szMaterial), "mgui/%s/%.*s", pDirectory, int(length - 4), pFile);
      PrecacheMaterial(szMaterial);
    }
    char szPath[MAX_PATH];
    snprintf(szPath, sizeof(szPath), "materials/mgui/%s/%s", pDirectory, pFile);
    KeyValues *pMaterial = new KeyValues("material");
    if (pMaterial->LoadFromFile(filesystem, szPath, "GAME")) {
      char szKeywords[256];
      Q_strncpy(szKeywords, pMaterial->GetString("%keywords", ""), sizeof(szKeywords));
      AddKeywords(szKeywords);
    }
    pMaterial->deleteThis();
    if (std::find(m_SlideKeywords.begin(), m_SlideKeywords.end(), "") == m_SlideKeywords.end())
      m_SlideKeywords.insert(m_SlideKeywords.begin(), std::string());
  }
  filesystem->FindClose(hFind);
}

void CSlideshowDisplay::AddKeywords(const char *pKeywords) {
  const char *p = pKeywords;
  while (true) {
    const char *pComma = strchr(p, ',');
    const size_t length = pComma ? size_t(pComma - p) : strlen(p);
    // Each keyword is kept as its list entry holds it.
    std::string keyword(p, std::min(length, size_t(KEYWORD_LENGTH - 1)));
    if (std::find(m_SlideKeywords.begin(), m_SlideKeywords.end(), keyword) == m_SlideKeywords.end())
      m_SlideKeywords.push_back(std::move(keyword));
    if (!pComma)
      break;
    p = pComma;
    while (*p == ',' || *p == ' ')
      ++p;
  }
}

void CSlideshowDisplay::SpawnControlPanels() {
  CMGuiScreen *pScreen = CreateMGuiScreen("mgui_screen", kScreenType, this, this, 0);
  if (!pScreen)
    return;
  pScreen->ChangeTeam(GetTeamNumber());
  pScreen->SetActualSize(float(m_iScreenWidth), float(m_iScreenHeight));
  pScreen->SetActive(true);
  pScreen->SetTeamOnly(false);
  pScreen->MakeTransparent(true);
  m_hScreens.emplace_back(pScreen);
}

void CSlideshowDisplay::RestoreControlPanels() {
  for (CBaseEntity *pEntity = gEntList.FindEntityByClassname(nullptr, "mgui_screen"); pEntity;
       pEntity = gEntList.FindEntityByClassname(pEntity, "mgui_screen")) {
    auto *pScreen = static_cast<CMGuiScreen *>(pEntity);
    const char *pPanelName = pScreen->GetPanelName();
    if (pScreen->GetOwnerEntity() == this && pPanelName && !strcmp(pPanelName, kScreenType)) {
      m_hScreens.emplace_back(pScreen);
      pScreen->SetActive(true);
      break;
    }
  }
}

void CSlideshowDisplay::UpdateControlPanels() {
  for (auto &hScreen : m_hScreens) {
    CMGuiScreen *pScreen = hScreen.Get();
    if (!pScreen)
      continue;
    if (!m_bEnabled) {
      pScreen->AddEffects(EF_NODRAW);
      continue;
    }
    pScreen->RemoveEffects(EF_NODRAW);
    pScreen->NetworkProp()->NetworkStateChanged();
    if (edict_t *pEdict = pScreen->edict())
      pEdict->StateChanged();
    pScreen->DispatchUpdateTransmitState();
  }
}

void CSlideshowDisplay::SetEnabled(bool bEnabled) {
  m_bEnabled = bEnabled;
  NetworkChanged();
  UpdateControlPanels();
}
