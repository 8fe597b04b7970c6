// Edict allocation: the slot array, the free-time reuse rule and the
// per-slot change information.
#include "sv_edict.h"

#include "framesnapshot.h"
#include "server.h"

#include "basis0/dbg.h"
#include "basis1/convar.h"
#include "host/sys.h"
#include "iservergamedll.h"
#include "iservernetworkable.h"
#include "iserverunknown.h"
#include "trace.h"

#include <memory>

ConVar sv_useexplicitdelete("sv_useexplicitdelete", "1", FCVAR_NOCONSOLE,
                            "Explicitly delete dormant client entities caused by AllowImmediateReuse()");

namespace {

// A slot freed this long ago (server seconds) may take a new entity: by then
// every client has dropped the old one.
constexpr float EDICT_REUSE_DELAY = 1.0f;
// Slots freed in the level's first seconds are reused at once: no client
// can have seen them yet.
constexpr float EDICT_REUSE_GRACE = 2.0f;

std::unique_ptr<edict_t[]> s_pEdicts;
std::unique_ptr<IChangeInfoAccessor[]> s_pChangeInfos;
float s_FreeTimes[MAX_EDICTS];
int s_nLowestFreeEdict = 0;
CSharedEdictChangeInfo s_SharedChangeInfo;

void FreeContainingEntity(edict_t *ed) {
  if (serverGameEnts)
    serverGameEnts->FreeContainingEntity(ed);
}

} // namespace

void SV_AllocateEdicts(int maxEdicts, int maxClients) {
  Assert(maxEdicts > 0 && maxEdicts <= MAX_EDICTS && maxClients >= 0 && maxClients < maxEdicts);
  // All zero: the world and player slots below num_edicts are taken (the
  // spawn and the library fill them); the rest are made as they are needed.
  s_pEdicts.reset(new edict_t[size_t(maxEdicts)]);
  for (int i = 0; i < maxEdicts; ++i)
    s_pEdicts[i].m_fStateFlags = 0;
  s_pChangeInfos.reset(new IChangeInfoAccessor[size_t(maxEdicts)]());
  sv.edicts = s_pEdicts.get();
  sv.edictchangeinfo = s_pChangeInfos.get();
  sv.max_edicts = maxEdicts;
  sv.num_edicts = maxClients + 1;
  ED_ClearFreeTimes();
}

void SV_FreeEdicts() {
  sv.edicts = nullptr;
  sv.edictchangeinfo = nullptr;
  sv.num_edicts = 0;
  sv.max_edicts = 0;
  s_pEdicts.reset();
  s_pChangeInfos.reset();
}

void ED_ClearFreeTimes() {
  for (float &freeTime : s_FreeTimes)
    freeTime = 0.0f;
  s_nLowestFreeEdict = 0;
}

void InitializeEntityDLLFields(edict_t *pEdict) { s_FreeTimes[NUM_FOR_EDICT(pEdict)] = 0.0f; }

float ED_GetFreeTime(int index) { return index >= 0 && index < MAX_EDICTS ? s_FreeTimes[index] : 0.0f; }

void ED_ResetEdict(edict_t *ed) {
  ed->m_fStateFlags &= ~(FL_EDICT_FREE | FL_EDICT_CHANGED | FL_FULL_EDICT_CHANGED);
  ChangeInfoOf(ed)->SetChangeInfoSerialNumber(0);
  FreeContainingEntity(ed);
  InitializeEntityDLLFields(ed);
  ed->m_NetworkSerialNumber = -1;
}

edict_t *ED_Alloc(int iForceEdictIndex) {
  if (iForceEdictIndex >= 0) {
    if (iForceEdictIndex >= sv.num_edicts) {
      Warning("ED_Alloc( %d ) - invalid edict index specified.", iForceEdictIndex);
      return nullptr;
    }
    edict_t *e = &sv.edicts[iForceEdictIndex];
    if (!e->IsFree())
      return nullptr;
    ED_ResetEdict(e);
    return e;
  }

  // The search never hands out a player slot: the spawn gives those out.
  int first = sv.GetMaxClients() + 1;
  if (s_nLowestFreeEdict > first)
    first = s_nLowestFreeEdict;
  s_nLowestFreeEdict = sv.num_edicts;
  const float now = sv.GetTime();
  for (int i = first; i < sv.num_edicts; ++i) {
    edict_t *e = &sv.edicts[i];
    if (!e->IsFree())
      continue;
    if (i < s_nLowestFreeEdict)
      s_nLowestFreeEdict = i;
    const float freeTime = s_FreeTimes[i];
    if (freeTime < EDICT_REUSE_GRACE || now - freeTime >= EDICT_REUSE_DELAY) {
      // Freed for immediate reuse: clients may still hold the old entity
      // in this slot, so the next snapshot deletes it explicitly.
      if (freeTime == 0.0f && sv_useexplicitdelete.GetBool())
        framesnapshotmanager.QueueExplicitDelete(i);
      ED_ResetEdict(e);
      return e;
    }
  }

  if (sv.num_edicts >= sv.max_edicts) {
    if (sv.max_edicts == 0)
      Sys_Error("ED_Alloc: No edicts yet");
    Sys_Error("ED_Alloc: no free edicts");
  }
  edict_t *e = &sv.edicts[sv.num_edicts++];
  ED_ResetEdict(e);
  return e;
}

void ED_Free(edict_t *ed) {
  if (!sv.edicts)
    Sys_Error("ED_Free(0x%p) called after sv.edicts == NULL\n", static_cast<void *>(ed));
  if (ed->IsFree())
    return;
  const int index = NUM_FOR_EDICT(ed);
  if (index >= 1 && index <= sv.GetMaxClients())
    return;
  if (index < s_nLowestFreeEdict)
    s_nLowestFreeEdict = index;
  FreeContainingEntity(ed);
  ed->m_fStateFlags |= FL_EDICT_FREE;
  s_FreeTimes[index] = sv.GetTime();
  ++ed->m_NetworkSerialNumber;
}

void ED_AllowImmediateReuse() {
  for (int i = sv.GetMaxClients() + 1; i < sv.num_edicts; ++i) {
    if (sv.edicts[i].IsFree())
      s_FreeTimes[i] = 0.0f;
  }
}

edict_t *EDICT_NUM(int n) {
  Assert(n >= 0 && n < sv.max_edicts);
  return &sv.edicts[n];
}

int NUM_FOR_EDICT(const edict_t *e) {
  const int n = int(e - sv.edicts);
  Assert(n >= 0 && n < sv.max_edicts);
  return n;
}

edict_t *TraceHitEdict(const trace_t *pTrace) {
  if (!pTrace->entity || !serverGameEnts)
    return nullptr;
  // On the server every entity a trace can hit is a server entity.
  IServerUnknown *pUnk = static_cast<IServerUnknown *>(pTrace->entity);
  return serverGameEnts->BaseEntityToEdict(pUnk->GetBaseEntity());
}

IChangeInfoAccessor *ChangeInfoOf(const edict_t *e) { return &sv.edictchangeinfo[NUM_FOR_EDICT(e)]; }

const char *EdictClassName(int n) {
  if (n < 0 || n >= sv.num_edicts)
    return "[unknown]";
  IServerNetworkable *pNetworkable = sv.edicts[n].m_pNetworkable;
  return pNetworkable ? pNetworkable->GetClassName() : "";
}

CSharedEdictChangeInfo *SV_GetSharedEdictChangeInfo() { return &s_SharedChangeInfo; }

void SV_InvalidateSharedEdictChangeInfos() {
  if (s_SharedChangeInfo.m_iSerialNumber == 0xFFFF) {
    // The serial wraps: no accessor may keep an old serial that could match.
    s_SharedChangeInfo.m_iSerialNumber = 1;
    for (int i = 0; i < sv.num_edicts; ++i)
      sv.edictchangeinfo[i].SetChangeInfoSerialNumber(0);
  } else {
    ++s_SharedChangeInfo.m_iSerialNumber;
  }
  s_SharedChangeInfo.m_nChangeInfos = 0;
}
