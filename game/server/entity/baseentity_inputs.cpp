// Inputs: the dispatch of a named input through the class chain's
// description (a handler, or a keyed field), keyed fields read as values,
// outputs fired by name, and the inputs every entity accepts.
#include "entity/baseentity.h"

#include "entityio/eventqueue.h"
#include "entityio/variant_t.h"
#include "entitylist/entitylist.h"
#include "gameinterface/engineinterfaces.h"
#include "gameinterface/gameinterface.h"
#include "seams/engine_server_seam.h"
#include "strings/gamestringpool.h"
#include "util/util.h"

#include "basis0/dbg.h"
#include "basis1/convar.h"
#include "basis1/strtools.h"
#include "eiface.h"
#include "globalvars.h"
#include "igameevents.h"

#include <cstdio>
#include <cstring>

namespace {

ConVar ent_messages_draw("ent_messages_draw", "0", FCVAR_CHEAT,
                         "Visualizes all entity input/output activity.");

float CurTime() { return gpGlobals ? gpGlobals->curtime : 0.0f; }

// The first input entry of the chain named szInputName (ASCII case ignored).
const typedescription_t *FindInput(const datamap_t *pMap, const char *szInputName) {
  for (; pMap; pMap = pMap->baseMap) {
    for (int i = 0; i < pMap->dataNumFields; ++i) {
      const typedescription_t &td = pMap->dataDesc[i];
      if ((td.flags & FTYPEDESC_INPUT) && td.externalName && Q_stricmp(td.externalName, szInputName) == 0)
        return &td;
    }
  }
  return nullptr;
}

// Three floats as "[x y z]", else as "x y z"; components not given are 0.
Vector ParseVectorText(const char *pText) {
  variant_t value;
  value.SetString(MAKE_STRING(pText));
  value.Convert(FIELD_VECTOR);
  Vector vec;
  value.GetVector(vec);
  return vec;
}

} // namespace

bool CBaseEntity::AcceptInput(const char *szInputName, CBaseEntity *pActivator, CBaseEntity *pCaller,
                              const variant_t &valueIn, int outputID) {
  // The drawing of input traffic comes with the debug overlays.
  const typedescription_t *pInput = szInputName ? FindInput(GetDataDescMap(), szInputName) : nullptr;
  if (!pInput) {
    DevMsg(2, "unhandled input: (%s) -> (%s,%s)\n", szInputName ? szInputName : "", GetClassname(),
           GetDebugName());
    return false;
  }

  variant_t value = valueIn;
  if (ServerDeveloperOn()) {
    if (pCaller)
      DevMsg(2, "(%0.2f) input %s: %s.%s(%s)\n", double(CurTime()), STRING(pCaller->GetEntityName()),
             GetDebugName(), szInputName, value.String());
    else
      DevMsg(2, "(%0.2f) input <NULL>: %s.%s(%s)\n", double(CurTime()), GetDebugName(), szInputName,
             value.String());

    if (m_debugOverlays & OVERLAY_MESSAGE_BIT) {
      // The timed overlay line comes with the debug overlays; the message
      // goes out now.
      const char *pCallerName = pCaller ? pCaller->GetDebugName() : "";
      if (value.FieldType() == FIELD_INTEGER)
        DevMsg(2, "input: (%s,%d) -> (%s,%s), from (%s)\n", szInputName, value.Int(), GetClassname(),
               GetDebugName(), pCallerName);
      else if (value.FieldType() == FIELD_STRING)
        DevMsg(2, "input: (%s,%s) -> (%s,%s), from (%s)\n", szInputName, value.String(), GetClassname(),
               GetDebugName(), pCallerName);
      else
        DevMsg(2, "input: (%s) -> (%s,%s), from (%s)\n", szInputName, GetClassname(), GetDebugName(),
               pCallerName);
    }
  }

  const auto declared = static_cast<fieldtype_t>(pInput->fieldType);
  if (value.FieldType() != declared && !(value.FieldType() == FIELD_VOID && declared == FIELD_STRING)) {
    if (!value.Convert(declared)) {
      Warning("!! ERROR: bad input/output link:\n!! %s(%s,%s) doesn't match type from %s(%s)\n",
              GetClassname(), GetDebugName(), szInputName, pCaller ? pCaller->GetClassname() : "<null>",
              pCaller ? STRING(pCaller->GetEntityName()) : "<null>");
      return false;
    }
  }

  if (pInput->inputFunc) {
    inputdata_t data;
    data.pActivator = pActivator;
    data.pCaller = pCaller;
    data.value = value;
    data.nOutputID = outputID;
    // Script hooks ("Input" + the name) come with the script VM: without a
    // scope the handler runs directly.
    (this->*pInput->inputFunc)(data);
  } else if (pInput->flags & FTYPEDESC_KEY) {
    value.StoreInField(reinterpret_cast<char *>(this) + pInput->fieldOffset);
    m_Network.NetworkStateChanged();
  }
  return true;
}

bool CBaseEntity::GetKeyFieldValue(const char *szKeyName, variant_t *pValue) {
  if (!szKeyName)
    return false;
  for (const datamap_t *pMap = GetDataDescMap(); pMap; pMap = pMap->baseMap) {
    for (int i = 0; i < pMap->dataNumFields; ++i) {
      const typedescription_t &td = pMap->dataDesc[i];
      if (!(td.flags & (FTYPEDESC_KEY | FTYPEDESC_OUTPUT)) || !td.externalName ||
          Q_stricmp(td.externalName, szKeyName) != 0)
        continue;
      pValue->Set(static_cast<fieldtype_t>(td.fieldType), reinterpret_cast<char *>(this) + td.fieldOffset);
      return true;
    }
  }
  return false;
}

void CBaseEntity::FireNamedOutput(const char *pszOutput, variant_t variant, CBaseEntity *pActivator,
                                  CBaseEntity *pCaller, float flDelay) {
  if (CBaseEntityOutput *pOutput = pszOutput ? FindNamedOutput(pszOutput) : nullptr)
    pOutput->FireOutput(variant, pActivator, pCaller, flDelay);
}

// --- The inputs of every entity

void CBaseEntity::InputSetTeam(inputdata_t &inputdata) {
  if (!IsPlayer())
    ChangeTeam(inputdata.value.Int());
}

// The owner hears of the death first and lets go.
static void NotifyOwnerOfDeath(CBaseEntity *pEntity) {
  CBaseEntity *pOwner = pEntity->GetOwnerEntity();
  if (!pOwner)
    return;
  pOwner->DeathNotice(pEntity);
  pEntity->SetOwnerEntity(nullptr);
}

void CBaseEntity::InputKill(inputdata_t &) {
  NotifyOwnerOfDeath(this);
  if (IsPlayer()) {
    // A player leaves through the engine, never by removal here.
    if (engine && edict()) {
      char command[128];
      snprintf(command, sizeof(command), "kickid %d CBaseEntity::InputKill()\n",
               engine->GetPlayerUserId(edict()));
      EngineServer_ServerCommand(command);
    }
    return;
  }
  UTIL_Remove(this);
}

void CBaseEntity::InputKillHierarchy(inputdata_t &inputdata) {
  CBaseEntity *pChild = FirstMoveChild();
  while (pChild) {
    CBaseEntity *pNext = pChild->NextMovePeer();
    pChild->InputKillHierarchy(inputdata);
    pChild = pNext;
  }
  NotifyOwnerOfDeath(this);
  UTIL_Remove(this);
}

void CBaseEntity::InputUse(inputdata_t &inputdata) {
  Use(inputdata.pActivator, inputdata.pCaller, static_cast<USE_TYPE>(inputdata.nOutputID), 0);
  if (!gameeventmanager)
    return;
  if (IGameEvent *pEvent = gameeventmanager->CreateEvent("player_use")) {
    CBaseEntity *pActivator = inputdata.pActivator;
    const bool bPlayer = pActivator && pActivator->IsPlayer() && pActivator->edict() && engine;
    pEvent->SetInt("userid", bPlayer ? engine->GetPlayerUserId(pActivator->edict()) : 0);
    pEvent->SetInt("entity", entindex() > 0 ? entindex() : 0);
    gameeventmanager->FireEvent(pEvent);
  }
}

void CBaseEntity::InputAlpha(inputdata_t &inputdata) {
  const int alpha = inputdata.value.Int();
  color32 color = m_clrRender;
  color.a = static_cast<uint8_t>(alpha < 0 ? 0 : alpha > 255 ? 255 : alpha);
  SetNetworked(m_clrRender, color);
}

void CBaseEntity::InputAlternativeSorting(inputdata_t &inputdata) {
  SetNetworked(m_bAlternateSorting, inputdata.value.Bool());
}

void CBaseEntity::InputColor(inputdata_t &inputdata) {
  const color32 given = inputdata.value.Color32();
  SetNetworked(m_clrRender, color32{given.r, given.g, given.b, m_clrRender.a});
}

void CBaseEntity::InputSetParent(inputdata_t &inputdata) {
  SetNetworked(m_iParentAttachment, static_cast<unsigned char>(0));
  const char *pName = inputdata.value.String();
  if (!*pName) {
    SetParent(nullptr);
    return;
  }
  CBaseEntity *pParent = gEntList.FindEntityByName(nullptr, pName, nullptr, inputdata.pActivator);
  if (!pParent) {
    Warning("Entity %s(%s) has bad parent %s\n", GetClassname(), GetDebugName(), pName);
    return;
  }
  if (gEntList.FindEntityByName(pParent, pName, nullptr, inputdata.pActivator))
    Warning(
        "Entity %s(%s) is ambiguously parented to %s, because there is more than one entity by that name.\n",
        GetClassname(), GetDebugName(), pName);
  SetParent(pParent, -1);
}

void CBaseEntity::InputSetParentAttachment(inputdata_t &inputdata) {
  SetParentAttachment("SetParentAttachment", inputdata.value.String(), false);
}

void CBaseEntity::InputSetParentAttachmentMaintainOffset(inputdata_t &inputdata) {
  SetParentAttachment("SetParentAttachmentMaintainOffset", inputdata.value.String(), true);
}

void CBaseEntity::InputClearParent(inputdata_t &) { SetParent(nullptr); }

void CBaseEntity::InputSetLocalOrigin(inputdata_t &inputdata) {
  SetLocalOrigin(ParseVectorText(inputdata.value.String()));
}

void CBaseEntity::InputSetLocalAngles(inputdata_t &inputdata) {
  const Vector v = ParseVectorText(inputdata.value.String());
  SetLocalAngles(QAngle(v.x, v.y, v.z));
}

void CBaseEntity::InputSetDamageFilter(inputdata_t &inputdata) {
  m_iszDamageFilterName = inputdata.value.StringID();
  m_hDamageFilter = m_iszDamageFilterName.ToCStr()
                        ? gEntList.FindEntityByName(nullptr, STRING(m_iszDamageFilterName))
                        : nullptr;
}

void CBaseEntity::InputAddOutput(inputdata_t &inputdata) {
  char text[260];
  Q_strncpy(text, inputdata.value.String(), sizeof(text));
  char *pSpace = strchr(text, ' ');
  if (!pSpace) {
    Warning("AddOutput input fired with bad string. Format: <output name> "
            "<targetname>,<inputname>,<parameter>,<delay>,<max times to fire (-1 == infinite)>\n");
    return;
  }
  *pSpace = '\0';
  for (char *p = pSpace + 1; *p; ++p)
    if (*p == ':')
      *p = ',';
  KeyValue(text, pSpace + 1);
}

void CBaseEntity::InputFireUser1(inputdata_t &inputdata) { m_OnUser1.FireOutput(inputdata.pActivator, this); }
void CBaseEntity::InputFireUser2(inputdata_t &inputdata) { m_OnUser2.FireOutput(inputdata.pActivator, this); }
void CBaseEntity::InputFireUser3(inputdata_t &inputdata) { m_OnUser3.FireOutput(inputdata.pActivator, this); }
void CBaseEntity::InputFireUser4(inputdata_t &inputdata) { m_OnUser4.FireOutput(inputdata.pActivator, this); }
