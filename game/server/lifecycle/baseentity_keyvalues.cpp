// Map keys: the keys the base entity handles itself (render colour, shadow
// and reflection switches, box corners, angles, origin, name), the rest
// through the data descriptions, and reading them back.
#include "entity/baseentity.h"

#include "mapentities/mapdata.h"
#include "saverestore/datadesc_keys.h"
#include "strings/gamestringpool.h"

#include "basis0/dbg.h"
#include "basis1/convar.h"
#include "basis1/strtools.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Up to count integers separated by single blanks; the rest are 0.
void ParseIntList(int *pValues, int count, const char *pText) {
  char buffer[128];
  Q_strncpy(buffer, pText, sizeof(buffer));
  const char *p = buffer;
  for (int i = 0; i < count; ++i) {
    pValues[i] = 0;
    if (*p) {
      pValues[i] = atoi(p);
      while (*p && *p != ' ')
        ++p;
      if (*p == ' ')
        ++p;
    }
  }
}

void ParseVector(const char *pText, Vector &out) {
  float v[3] = {0, 0, 0};
  sscanf(pText, "%f %f %f", &v[0], &v[1], &v[2]);
  out.Init(v[0], v[1], v[2]);
}

ConVar ent_debugkeys("ent_debugkeys", "", 0);

bool KeyIs(const char *pKey, const char *pName) { return Q_stricmp(pKey, pName) == 0; }

// The class name "ent_debugkeys" names: the entity's own or one of its
// description chain's; null when keys of this entity are not traced.
const char *TracedClassName(CBaseEntity *pEntity) {
  const char *pTraced = ent_debugkeys.GetString();
  if (!pTraced[0])
    return nullptr;
  if (Q_stricmp(pTraced, pEntity->GetClassname()) == 0)
    return pEntity->GetClassname();
  for (const datamap_t *pMap = pEntity->GetDataDescMap(); pMap; pMap = pMap->baseMap)
    if (pMap->dataClassName && Q_stricmp(pTraced, pMap->dataClassName) == 0)
      return pMap->dataClassName;
  return nullptr;
}

} // namespace

void CBaseEntity::ParseMapData(CEntityMapData *mapData) {
  char keyName[MAPKEY_MAXLENGTH];
  char value[MAPKEY_MAXLENGTH];
  for (bool bGot = mapData->GetFirstKey(keyName, value); bGot; bGot = mapData->GetNextKey(keyName, value))
    KeyValue(keyName, value);
  OnParsedMapData();
}

bool CBaseEntity::KeyValue(const char *szKeyName, const char *szValue) {
  // Editors number repeated keys "key#2"; the number is not part of it.
  char key[MAPKEY_MAXLENGTH];
  Q_strncpy(key, szKeyName, sizeof(key));
  if (char *pHash = strchr(key, '#'))
    *pHash = '\0';

  if (KeyIs(key, "rendercolor") || KeyIs(key, "rendercolor32")) {
    int rgba[4];
    ParseIntList(rgba, 4, szValue);
    SetNetworked(m_clrRender, color32{static_cast<unsigned char>(rgba[0]), static_cast<unsigned char>(rgba[1]),
                                      static_cast<unsigned char>(rgba[2]), static_cast<unsigned char>(rgba[3])});
    return true;
  }
  if (KeyIs(key, "renderamt")) {
    color32 color = m_clrRender;
    color.a = static_cast<unsigned char>(atoi(szValue));
    SetNetworked(m_clrRender, color);
    return true;
  }
  struct EffectKey {
    const char *pName;
    int effects;
  };
  static const EffectKey kEffectKeys[] = {
      {"disableshadows", EF_NOSHADOW},
      {"drawinfastreflection", EF_DRAW_IN_FAST_REFLECTION},
      {"drawinfastreflectionsonly", EF_DRAW_IN_FAST_REFLECTION | EF_FAST_REFLECTION_ONLY},
      {"disableshadowdepth", EF_NOSHADOWDEPTH},
      {"disablereceiveshadows", EF_NORECEIVESHADOW},
      {"disableflashlight", EF_NOFLASHLIGHT},
  };
  for (const EffectKey &effectKey : kEffectKeys) {
    if (KeyIs(key, effectKey.pName)) {
      if (atoi(szValue))
        AddEffects(effectKey.effects);
      return true;
    }
  }
  if (KeyIs(key, "shadowdepthnocache")) {
    const int mode = atoi(szValue);
    if (mode == 1)
      AddEffects(EF_SHADOWDEPTH_NOCACHE);
    else if (mode == 2)
      RemoveEffects(EF_SHADOWDEPTH_NOCACHE);
    return true;
  }
  if (KeyIs(key, "mins") || KeyIs(key, "maxs")) {
    Vector corner;
    ParseVector(szValue, corner);
    if (KeyIs(key, "mins"))
      m_Collision.SetCollisionBounds(corner, m_Collision.OBBMaxs());
    else
      m_Collision.SetCollisionBounds(m_Collision.OBBMins(), corner);
    return true;
  }
  if (KeyIs(key, "nodamageforces")) {
    if (atoi(szValue))
      AddEFlags(EFL_NO_DAMAGE_FORCES);
    return true;
  }
  if (KeyIs(key, "angle")) {
    // A single yaw; -1 means up, other negative values down.
    const float yaw = float(atof(szValue));
    char angles[64];
    if (yaw >= 0)
      Q_snprintf(angles, sizeof(angles), "%f %f %f", m_angRotation.x, yaw, m_angRotation.z);
    else if (int(yaw) == -1)
      Q_strncpy(angles, "-90 0 0", sizeof(angles));
    else
      Q_strncpy(angles, "90 0 0", sizeof(angles));
    return KeyValue("angles", angles);
  }
  if (KeyIs(key, "angles")) {
    Vector v;
    ParseVector(szValue, v);
    SetAbsAngles(QAngle(v.x, v.y, v.z));
    return true;
  }
  if (KeyIs(key, "origin")) {
    Vector v;
    ParseVector(szValue, v);
    SetAbsOrigin(v);
    return true;
  }
  if (KeyIs(key, "targetname")) {
    SetName(AllocPooledString(szValue));
    return true;
  }
  const bool bHandled = ParseKeyIntoDataMap(this, GetDataDescMap(), key, szValue);
  if (const char *pTraced = TracedClassName(this)) {
    if (bHandled)
      Msg("(%s) key: %-16s value: %s\n", pTraced, key, szValue);
    else
      Msg("!! (%s) key not handled: \"%s\" \"%s\"\n", GetClassname(), key, szValue);
  }
  return bHandled;
}

bool CBaseEntity::KeyValue(const char *szKeyName, float flValue) {
  char text[256];
  Q_snprintf(text, sizeof(text), "%f", flValue);
  return KeyValue(szKeyName, text);
}

bool CBaseEntity::KeyValue(const char *szKeyName, int nValue) {
  char text[256];
  Q_snprintf(text, sizeof(text), "%d", nValue);
  return KeyValue(szKeyName, text);
}

bool CBaseEntity::KeyValue(const char *szKeyName, const Vector &vecValue) {
  char text[256];
  Q_snprintf(text, sizeof(text), "%f %f %f", vecValue.x, vecValue.y, vecValue.z);
  return KeyValue(szKeyName, text);
}

bool CBaseEntity::GetKeyValue(const char *szKeyName, char *szValue, int iMaxLen) {
  auto flag = [&](bool bSet) {
    Q_snprintf(szValue, iMaxLen, "%d", bSet ? 1 : 0);
    return true;
  };
  if (KeyIs(szKeyName, "rendercolor") || KeyIs(szKeyName, "rendercolor32")) {
    Q_snprintf(szValue, iMaxLen, "%d %d %d %d", m_clrRender.r, m_clrRender.g, m_clrRender.b, m_clrRender.a);
    return true;
  }
  if (KeyIs(szKeyName, "renderamt")) {
    Q_snprintf(szValue, iMaxLen, "%d", m_clrRender.a);
    return true;
  }
  if (KeyIs(szKeyName, "disableshadows"))
    return flag(IsEffectActive(EF_NOSHADOW));
  if (KeyIs(szKeyName, "mins") || KeyIs(szKeyName, "maxs") || KeyIs(szKeyName, "angle"))
    return false;
  if (KeyIs(szKeyName, "disablereceiveshadows"))
    return flag(IsEffectActive(EF_NORECEIVESHADOW));
  if (KeyIs(szKeyName, "disableflashlight"))
    return flag(IsEffectActive(EF_NOFLASHLIGHT));
  if (KeyIs(szKeyName, "nodamageforces"))
    return flag(IsEFlagSet(EFL_NO_DAMAGE_FORCES));
  if (KeyIs(szKeyName, "angles")) {
    Q_snprintf(szValue, iMaxLen, "%f %f %f", m_angRotation.x, m_angRotation.y, m_angRotation.z);
    return true;
  }
  if (KeyIs(szKeyName, "origin")) {
    Q_snprintf(szValue, iMaxLen, "%f %f %f", m_vecOrigin.x, m_vecOrigin.y, m_vecOrigin.z);
    return true;
  }
  if (KeyIs(szKeyName, "targetname")) {
    Q_snprintf(szValue, iMaxLen, "%s", STRING(m_iName));
    return true;
  }
  if (KeyIs(szKeyName, "classname")) {
    Q_snprintf(szValue, iMaxLen, "%s", STRING(m_iClassname));
    return true;
  }
  return ReadKeyFromDataMap(this, GetDataDescMap(), szKeyName, szValue, iMaxLen);
}
