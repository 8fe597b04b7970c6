// The server library's side of the in-process development tools
// ("VSERVERTOOLS001"): the tools see and change the server's entities and
// the local player's view, and the in-engine editing mode queues entities
// for re-creation from edited key values. One static object of the server
// library serves it for the library's whole life. Entities are passed as
// opaque pointers (the tools never see the entity classes); a "client
// entity" is the tools' handle of an entity, and where a player is taken
// from one, a handle that does not resolve means the local player. Main
// (server) thread only.
#pragma once

#include "basehandle.h"
#include "basis1/interface.h"
#include "mathlib/qangle.h"
#include "mathlib/vector.h"

#define VSERVERTOOLS_INTERFACE_VERSION "VSERVERTOOLS001"

// One entity to re-create: its editor id and its whole key-value text.
struct CastworkRespawnInfo_t {
  int m_nForgelID;
  const char *m_pKeyValues;
};

class IServerTools {
public:
  virtual ~IServerTools() = default;

  // The entity the handle names (index below 2048, serial number matching).
  virtual void *EntityFromClientEntity(const CBaseHandle &clientEntity) = 0;

  // The player's eye placed at the position with its eye angles snapped;
  // false without a player.
  virtual bool MovePlayerTo(const Vector &eyePosition, const QAngle &eyeAngles,
                            const CBaseHandle &clientEntity) = 0;
  virtual bool PlayerEyePosition(Vector &position, QAngle &angles, const CBaseHandle &clientEntity) = 0;
  virtual bool ChangePlayerFov(int nFov, const CBaseHandle &clientEntity) = 0;
  // 0 without a player.
  virtual int PlayerFov(const CBaseHandle &clientEntity) = 0;
  // True without a player.
  virtual bool PlayerIsNoclipping(const CBaseHandle &clientEntity) = 0;

  // The entity list, first to last (null starts; null ends).
  virtual void *FirstEntity() = 0;
  virtual void *NextEntity(void *pEntity) = 0;
  // The first entity in list order with the editor id.
  virtual void *EntityByEditorId(int nForgelID) = 0;

  virtual bool ReadKeyValue(void *pEntity, const char *pKey, char *pValue, int nMaxLength) = 0;
  virtual bool WriteKeyValueVector(void *pEntity, const char *pKey, const Vector &value) = 0;
  virtual bool WriteKeyValueFloat(void *pEntity, const char *pKey, float flValue) = 0;
  virtual bool WriteKeyValueText(void *pEntity, const char *pKey, const char *pValue) = 0;

  virtual void *CreateEntity(const char *pClassName) = 0;
  virtual int SpawnEntity(void *pEntity) = 0;
  // Removed at the end of the frame; false when no entity has the id.
  virtual bool RemoveEntityByEditorId(int nForgelID) = 0;

  // Queues each entity for re-creation in the next server frame, removing
  // the one that has its editor id now; always true.
  virtual bool QueueCastworkRespawns(const CastworkRespawnInfo_t *pInfos, int nCount) = 0;

  virtual void ReloadParticleDefinitions(const char *pFileName, const void *pData, int nLength) = 0;
  virtual void AddOriginToVisibility(const Vector &origin) = 0;
  virtual void MoveEngineView(const Vector &position, const QAngle &angles) = 0;
  virtual void RemoveEntityByEditorIdSilently(int nForgelID) = 0;
};
