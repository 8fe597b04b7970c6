// CServerTools: the tools' view of the server's entities and of the local
// player, and "ent_keyvalue", which applies key values to an entity chosen
// by its editor id.
#include "servertools/servertools.h"

#include "entity/baseentity.h"
#include "entitylist/entitylist.h"
#include "gameinterface/engineinterfaces.h"
#include "lifecycle/entitycreation.h"
#include "seams/library_systems_seam.h"
#include "util/util.h"

#include "basis0/dbg.h"
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "basis1/strtools.h"
#include "eiface.h"

#include <cstdio>

namespace {

// Entity handles name slots below this.
constexpr int kMaxToolsEntityIndex = 2048;

// The player a tools call means: the entity its handle names, else the
// local player. Players are not built yet, so every such call takes its
// no-player answer.
CBaseEntity *ToolsPlayer(const CBaseHandle &) { return nullptr; }

class CServerTools final : public IServerTools {
public:
  void *EntityFromClientEntity(const CBaseHandle &clientEntity) override {
    if (!clientEntity.IsValid() || clientEntity.GetEntryIndex() >= kMaxToolsEntityIndex)
      return nullptr;
    return ToBaseEntity(gEntList.LookupEntity(clientEntity));
  }

  bool MovePlayerTo(const Vector &, const QAngle &, const CBaseHandle &clientEntity) override {
    return ToolsPlayer(clientEntity) != nullptr;
  }
  bool PlayerEyePosition(Vector &, QAngle &, const CBaseHandle &clientEntity) override {
    return ToolsPlayer(clientEntity) != nullptr;
  }
  bool ChangePlayerFov(int, const CBaseHandle &clientEntity) override {
    return ToolsPlayer(clientEntity) != nullptr;
  }
  int PlayerFov(const CBaseHandle &) override { return 0; }
  bool PlayerIsNoclipping(const CBaseHandle &) override { return true; }

  void *FirstEntity() override { return ToBaseEntity(gEntList.NextEnt(nullptr)); }
  void *NextEntity(void *pEntity) override {
    return pEntity ? ToBaseEntity(gEntList.NextEnt(static_cast<CBaseEntity *>(pEntity))) : nullptr;
  }
  void *EntityByEditorId(int nForgelID) override { return EntityByForgelID(nForgelID); }

  bool ReadKeyValue(void *pEntity, const char *pKey, char *pValue, int nMaxLength) override {
    return pEntity && static_cast<CBaseEntity *>(pEntity)->GetKeyValue(pKey, pValue, nMaxLength);
  }
  bool WriteKeyValueVector(void *pEntity, const char *pKey, const Vector &value) override {
    char text[256];
    snprintf(text, sizeof(text), "%f %f %f", value.x, value.y, value.z);
    return WriteKeyValueText(pEntity, pKey, text);
  }
  bool WriteKeyValueFloat(void *pEntity, const char *pKey, float flValue) override {
    char text[256];
    snprintf(text, sizeof(text), "%f", flValue);
    return WriteKeyValueText(pEntity, pKey, text);
  }
  bool WriteKeyValueText(void *pEntity, const char *pKey, const char *pValue) override {
    return pEntity && static_cast<CBaseEntity *>(pEntity)->KeyValue(pKey, pValue);
  }

  void *CreateEntity(const char *pClassName) override { return CreateEntityByName(pClassName, -1); }
  int SpawnEntity(void *pEntity) override {
    return pEntity ? DispatchSpawn(static_cast<CBaseEntity *>(pEntity), true) : -1;
  }
  bool RemoveEntityByEditorId(int nForgelID) override {
    CBaseEntity *pEntity = EntityByForgelID(nForgelID);
    if (!pEntity)
      return false;
    UTIL_Remove(pEntity);
    return true;
  }

  bool QueueCastworkRespawns(const CastworkRespawnInfo_t *pInfos, int nCount) override {
    ::QueueCastworkRespawns(pInfos, nCount);
    return true;
  }

  void ReloadParticleDefinitions(const char *, const void *pData, int nLength) override {
    ParticleSystemMgr_ReadParticleDefinitions(pData, nLength, true, false);
  }
  void AddOriginToVisibility(const Vector &origin) override {
    if (engine)
      engine->AddOriginToPVS(origin);
  }
  // The listen-server host is a player; none exists yet.
  void MoveEngineView(const Vector &, const QAngle &) override {}
  void RemoveEntityByEditorIdSilently(int nForgelID) override { RemoveEntityByEditorId(nForgelID); }
};

EXPOSE_SINGLE_INTERFACE(CServerTools, IServerTools, VSERVERTOOLS_INTERFACE_VERSION);

// ent_keyvalue <editor id> <key> <value> [<key> <value> ...]
void EntKeyValue(const CCommand &args) {
  if (args.ArgC() < 4 || (args.ArgC() - 2) % 2 != 0) {
    Msg("Format: ent_keyvalue <entity id> \"key1\"=\"value1\" \"key2\" \"value2\" ... \"keyN\" \"valueN\"\n");
    return;
  }
  const int nForgelID = Q_atoi(args.Arg(1));
  CBaseEntity *pEntity = EntityByForgelID(nForgelID);
  if (!pEntity) {
    Msg("Entity ID %d not found.\n", nForgelID);
    return;
  }
  for (int i = 2; i + 1 < args.ArgC(); i += 2)
    pEntity->KeyValue(args.Arg(i), args.Arg(i + 1));
}

ConCommand
    ent_keyvalue_command("ent_keyvalue", EntKeyValue,
                         "Applies the comma delimited key=value pairs to the entity with the given Forgel "
                         "ID.\n\tFormat: ent_keyvalue <entity id> <key1>=<value1>,<key2>=<value2>,...,<keyN>="
                         "<valueN>\n",
                         FCVAR_CHEAT);

} // namespace
