#include "mgui/mguiscreen.h"

#include "entityfactory/entityfactory.h"
#include "gameinterface/gameinterface.h"
#include "gameinterface/precache.h"
#include "lifecycle/entitycreation.h"
#include "sendtables/dt_send_builders.h"
#include "sendtables/sendprop_server.h"
#include "serverclass/serverclasslist.h"
#include "strings/gamestringpool.h"
#include "util/util.h"

#include "basis1/resourceprecacher.h"
#include "basis1/strtools.h"
#include "edict.h"
#include "mathlib/mathlib.h"
#include "networkstringtabledefs.h"
#include "trace.h"

#include <algorithm>
#include <cstdio>

LINK_ENTITY_TO_CLASS(mgui_screen, CMGuiScreen);
LINK_ENTITY_TO_CLASS(mgui_screen_team, CMGuiScreen);

// Lets the precache system load the screen class with the library's
// resources.
namespace mgui_screenPrecache {
class CResourcePrecacher final : public CBaseResourcePrecacher {
public:
  CResourcePrecacher() : CBaseResourcePrecacher(1, "mgui_screen") {}
  void Cache(IPrecacheHandler *pPrecacheHandler, bool bPrecache, ResourceList_t hResourceList,
             bool) override {
    pPrecacheHandler->CacheResource(PRECACHE_ENTITY, "mgui_screen", bPrecache, hResourceList);
  }
};
CResourcePrecacher s_Precacher;
} // namespace mgui_screenPrecache

BEGIN_DATADESC(CMGuiScreen)
DEFINE_FIELD(m_nPanelName, FIELD_INTEGER), DEFINE_FIELD(m_nAttachmentIndex, FIELD_INTEGER),
    DEFINE_FIELD(m_fScreenFlags, FIELD_INTEGER), DEFINE_KEYFIELD(m_flWidth, FIELD_FLOAT, "width"),
    DEFINE_KEYFIELD(m_flHeight, FIELD_FLOAT, "height"),
    DEFINE_KEYFIELD(m_strOverlayMaterial, FIELD_STRING, "overlaymaterial"),
    DEFINE_KEYFIELD(m_bIsTransparent, FIELD_BOOLEAN, "IsTransparent"),
    DEFINE_FIELD(m_hPlayerOwner, FIELD_EHANDLE), DEFINE_INPUTFUNC(FIELD_VOID, "SetActive", InputSetActive),
    DEFINE_INPUTFUNC(FIELD_VOID, "SetInactive", InputSetInactive),
    END_DATADESC()

#define SCREEN_OFFSET(member) int(offsetof(CMGuiScreen, member))
#define SCREEN_SIZE(member) int(sizeof(CMGuiScreen::member))

        BEGIN_SEND_TABLE(CMGuiScreen, DT_MGuiScreen, DT_BaseEntity)
            SendPropFloat("m_flWidth", SCREEN_OFFSET(m_flWidth), SCREEN_SIZE(m_flWidth), 0, SPROP_RAWBITS),
    SendPropFloat("m_flHeight", SCREEN_OFFSET(m_flHeight), SCREEN_SIZE(m_flHeight), 0, SPROP_RAWBITS),
    SendPropIntPlusOne("m_nAttachmentIndex", SCREEN_OFFSET(m_nAttachmentIndex),
                       SCREEN_SIZE(m_nAttachmentIndex), 6),
    SendPropInt("m_nPanelName", SCREEN_OFFSET(m_nPanelName), SCREEN_SIZE(m_nPanelName), 8, SPROP_UNSIGNED),
    SendPropInt("m_fScreenFlags", SCREEN_OFFSET(m_fScreenFlags), SCREEN_SIZE(m_fScreenFlags), 5,
                SPROP_UNSIGNED),
    SendPropInt("m_nOverlayMaterial", SCREEN_OFFSET(m_nOverlayMaterial), SCREEN_SIZE(m_nOverlayMaterial), 10,
                SPROP_UNSIGNED),
    SendPropEHandle("m_hPlayerOwner", SCREEN_OFFSET(m_hPlayerOwner), 0, SCREEN_SIZE(m_hPlayerOwner)),
    END_SEND_TABLE()

        static CServerClassRecord g_CMGuiScreen_ClassReg("CMGuiScreen", &DT_MGuiScreen::g_SendTable);

ServerClass *CMGuiScreen::GetServerClass() { return &g_CMGuiScreen_ClassReg; }

CMGuiScreen::CMGuiScreen() {
  m_nOverlayMaterial = OVERLAY_MATERIAL_INVALID_STRING;
  m_nAttachmentIndex = 0;
}

bool CMGuiScreen::KeyValue(const char *szKeyName, const char *szValue) {
  // "key#n" names the same key as "key".
  char szKey[256];
  Q_strncpy(szKey, szKeyName ? szKeyName : "", sizeof(szKey));
  if (char *pHash = strchr(szKey, '#'))
    *pHash = '\0';
  if (!Q_stricmp(szKey, "panelname")) {
    SetPanelName(szValue);
    return true;
  }
  if (!Q_stricmp(szKey, "angles")) {
    SetAbsAngles(MGuiScreenAngles(szValue));
    return true;
  }
  return BaseClass::KeyValue(szKey, szValue);
}

void CMGuiScreen::Precache() {
  if (m_strOverlayMaterial != NULL_STRING)
    PrecacheMaterial(STRING(m_strOverlayMaterial));
  BaseClass::Precache();
}

void CMGuiScreen::Spawn() {
  Precache();
  AddEFlags(EFL_FORCE_CHECK_TRANSMIT);
  DispatchUpdateTransmitState();
  SetAttachmentIndex(0);
  CollisionProp()->SetSolid(SOLID_OBB);
  CollisionProp()->AddSolidFlags(FSOLID_NOT_SOLID);
  SetActualSize(m_flWidth, m_flHeight);
  m_fScreenFlags = MGUISCREEN_ACTIVE;
  NetworkChanged();
  AddFlag(0x8000);
  MakeTransparent(m_bIsTransparent);
}

void CMGuiScreen::Activate() {
  BaseClass::Activate();
  if (m_nOverlayMaterial == OVERLAY_MATERIAL_INVALID_STRING && m_strOverlayMaterial != NULL_STRING)
    SetOverlayMaterial(STRING(m_strOverlayMaterial));
}

int CMGuiScreen::UpdateTransmitState() {
  if (m_fScreenFlags & MGUISCREEN_ATTACHED_TO_VIEWMODEL)
    return SetTransmitState(FL_EDICT_FULLCHECK);
  if (GetMoveParent())
    return SetTransmitState(FL_EDICT_PVSCHECK);
  return BaseClass::UpdateTransmitState();
}

int CMGuiScreen::ShouldTransmit(const CCheckTransmitInfo *pInfo) {
  if (CBaseEntity *pOwner = GetOwnerEntity())
    return pOwner->ShouldTransmit(pInfo);
  return BaseClass::ShouldTransmit(pInfo);
}

int CMGuiScreen::Restore(IRestore &restore) {
  DispatchUpdateTransmitState();
  return BaseClass::Restore(restore);
}

const char *CMGuiScreen::GetPanelName() const {
  return g_pStringTableMguiScreen ? g_pStringTableMguiScreen->GetString(m_nPanelName) : nullptr;
}

void CMGuiScreen::SetPanelName(const char *pPanelName) {
  const int index = PrecacheMGuiScreen(pPanelName);
  if (index != m_nPanelName) {
    m_nPanelName = index;
    NetworkChanged();
  }
}

void CMGuiScreen::SetActualSize(float flWidth, float flHeight) {
  if (m_flWidth != flWidth || m_flHeight != flHeight) {
    m_flWidth = flWidth;
    m_flHeight = flHeight;
    NetworkChanged();
  }
  const Vector mins(std::min(flWidth, 0.0f), std::min(flHeight, 0.0f), -0.1f);
  const Vector maxs(std::max(flWidth, 0.0f), std::max(flHeight, 0.0f), 0.1f);
  CollisionProp()->SetCollisionBounds(mins, maxs);
}

void CMGuiScreen::SetOverlayMaterial(const char *pMaterialName) {
  const int index = pMaterialName ? GetMaterialIndex(pMaterialName) : 0;
  const int networked = index == 0 ? OVERLAY_MATERIAL_INVALID_STRING : index;
  if (networked != m_nOverlayMaterial) {
    m_nOverlayMaterial = networked;
    NetworkChanged();
  }
}

void CMGuiScreen::SetAttachmentIndex(int iAttachment) {
  if (iAttachment != m_nAttachmentIndex) {
    m_nAttachmentIndex = iAttachment;
    NetworkChanged();
  }
}

void CMGuiScreen::SetFlag(int flag, bool bOn) {
  const int flags = bOn ? (m_fScreenFlags | flag) : (m_fScreenFlags & ~flag);
  if (flags != m_fScreenFlags) {
    m_fScreenFlags = flags;
    NetworkChanged();
  }
}

QAngle MGuiScreenAngles(const char *pValue) {
  // The panel faces along the entity's x axis: turned 90 degrees about y,
  // then 90 about z, from the map's angles.
  QAngle angles(0, 0, 0);
  if (pValue)
    sscanf(pValue, "%f %f %f", &angles.x, &angles.y, &angles.z);
  matrix3x4_t orientation, aboutY, aboutZ, turned, final;
  AnglesToMatrix(angles, orientation);
  MatrixBuildRotationAboutAxis(Vector(0, 1, 0), 90.0f, aboutY);
  MatrixBuildRotationAboutAxis(Vector(0, 0, 1), 90.0f, aboutZ);
  ConcatenateTransforms(orientation, aboutY, turned);
  ConcatenateTransforms(turned, aboutZ, final);
  QAngle result;
  MatrixToAngles(final, result);
  return result;
}

int PrecacheMGuiScreen(const char *pScreenType) {
  if (!g_pStringTableMguiScreen || !pScreenType)
    return -1;
  return g_pStringTableMguiScreen->AddString(true, pScreenType);
}

CMGuiScreen *CreateMGuiScreen(const char *pClassName, const char *pScreenType, CBaseEntity *pAttachedTo,
                              CBaseEntity *pOwner, int iAttachment) {
  auto *pScreen = static_cast<CMGuiScreen *>(CreateEntityByName(pClassName));
  if (!pScreen)
    return nullptr;
  pScreen->SetAbsOrigin(Vector(0, 0, 0));
  pScreen->SetAbsAngles(QAngle(0, 0, 0));
  pScreen->SetOwnerEntity(pAttachedTo);
  pScreen->SetPanelName(pScreenType);
  if (pAttachedTo)
    pScreen->FollowEntity(pAttachedTo);
  pScreen->SetOwnerEntity(pOwner);
  pScreen->SetAttachmentIndex(iAttachment);
  return pScreen;
}

void DestroyMGuiScreen(CMGuiScreen *pScreen) {
  if (pScreen)
    UTIL_Remove(pScreen);
}
