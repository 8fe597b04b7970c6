// In-world UI screens: a flat panel layout that the client draws on a
// rectangle attached to an entity. The server carries the panel's type
// (by its index in the "MguiScreen" string table), size, attachment, flags
// and overlay material (by its index in "Materials") to the client.
// Main (server) thread only.
#pragma once

#include "entity/baseentity.h"

// Screen flags.
constexpr int MGUISCREEN_ACTIVE = 0x1;
constexpr int MGUISCREEN_VISIBLE_TO_TEAMMATES = 0x2;
constexpr int MGUISCREEN_ATTACHED_TO_VIEWMODEL = 0x4; // sent by its owner's per-client test
constexpr int MGUISCREEN_TRANSPARENT = 0x8;

// An overlay material index of no material.
constexpr int OVERLAY_MATERIAL_INVALID_STRING = 1023;

class CMGuiScreen : public CBaseEntity {
public:
  DECLARE_CLASS(CMGuiScreen, CBaseEntity);
  DECLARE_DATADESC();

  CMGuiScreen();

  ServerClass *GetServerClass() override;
  bool KeyValue(const char *szKeyName, const char *szValue) override;
  using CBaseEntity::KeyValue;
  void Precache() override;
  void Spawn() override;
  void Activate() override;
  int UpdateTransmitState() override;
  int ShouldTransmit(const CCheckTransmitInfo *pInfo) override;
  int Restore(IRestore &restore) override;

  const char *GetPanelName() const;
  void SetPanelName(const char *pPanelName);
  void SetActualSize(float flWidth, float flHeight);
  void SetActive(bool bActive) { SetFlag(MGUISCREEN_ACTIVE, bActive); }
  void MakeTransparent(bool bTransparent) { SetFlag(MGUISCREEN_TRANSPARENT, bTransparent); }
  void SetTeamOnly(bool bTeamOnly) { SetFlag(MGUISCREEN_VISIBLE_TO_TEAMMATES, bTeamOnly); }
  void SetOverlayMaterial(const char *pMaterialName);
  void SetAttachmentIndex(int iAttachment);
  void SetPlayerOwner(CBaseEntity *pPlayer) { m_hPlayerOwner = pPlayer; }

  void InputSetActive(inputdata_t &inputdata) { SetActive(true); }
  void InputSetInactive(inputdata_t &inputdata) { SetActive(false); }

  // The networked fields, as the client reads them.
  float m_flWidth;
  float m_flHeight;
  int m_nPanelName;
  int m_nAttachmentIndex;
  int m_fScreenFlags;
  int m_nOverlayMaterial;
  EHANDLE m_hPlayerOwner;
  bool m_bIsTransparent;
  string_t m_strOverlayMaterial;

private:
  void SetFlag(int flag, bool bOn);
  void NetworkChanged() { NetworkProp()->NetworkStateChanged(); }
};

// The absolute angles of a screen keyed with the map's "angles" text.
QAngle MGuiScreenAngles(const char *pValue);
// Adds the screen type to the "MguiScreen" table; its index (-1 without
// the table).
int PrecacheMGuiScreen(const char *pScreenType);
// A screen of the class following the attached entity (bone-merged), owned
// by the owner, showing the screen type.
CMGuiScreen *CreateMGuiScreen(const char *pClassName, const char *pScreenType, CBaseEntity *pAttachedTo,
                              CBaseEntity *pOwner, int iAttachment);
void DestroyMGuiScreen(CMGuiScreen *pScreen);
