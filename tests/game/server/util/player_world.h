// A small server world for the player utilities: the library's globals
// with an edict array, players and other entities in slots, and an engine
// that records every user message (its name, recipients, reliability and
// bytes) and answers the multicast, user-id and dedicated questions.
#pragma once

#include "stub_vengineserver.h"

#include "entity/baseentity.h"
#include "entitylist/entitylist.h"
#include "gameinterface/engineinterfaces.h"
#include "gameinterface/gameinterface.h"
#include "player/player.h"
#include "usermessages/usermessages.h"

#include "basis1/bitbuf.h"
#include "globalvars.h"
#include "irecipientfilter.h"

#include <map>
#include <string>
#include <vector>

struct SentUserMessage {
  int type = -1;
  std::string name;
  std::vector<int> recipients;
  bool reliable = false;
  std::vector<uint8_t> bytes;

  // A little-endian reader of the body, as the client's handler reads it.
  bf_read Reader() const { return bf_read(bytes.data(), int(bytes.size())); }
};

class RecordingEngine : public StubVEngineServer {
public:
  bf_write *UserMessageBegin(IRecipientFilter *pFilter, int msgType, const char *pName) override {
    m_pFilter = pFilter;
    m_Current = SentUserMessage{};
    m_Current.type = msgType;
    m_Current.name = pName;
    m_Buffer = bf_write(m_Data, sizeof(m_Data));
    return &m_Buffer;
  }
  void MessageEnd() override {
    for (int i = 0; i < m_pFilter->GetRecipientCount(); ++i)
      m_Current.recipients.push_back(m_pFilter->GetRecipientIndex(i));
    m_Current.reliable = m_pFilter->IsReliable();
    m_Current.bytes.assign(m_Data, m_Data + m_Buffer.GetNumBytesWritten());
    m_Sent.push_back(m_Current);
  }
  void Message_DetermineMulticastRecipients(bool bUsePAS, const Vector &,
                                            CPlayerBitVec &playerBits) override {
    m_LastMulticastPAS = bUsePAS;
    playerBits.m_Words[0] = uint32_t(m_MulticastMask);
    playerBits.m_Words[1] = uint32_t(m_MulticastMask >> 32);
  }
  bool IsDedicatedServer() override { return m_bDedicated; }
  int GetPlayerUserId(const edict_t *pEdict) override {
    auto it = m_UserIds.find(pEdict);
    return it == m_UserIds.end() ? -1 : it->second;
  }

  std::vector<SentUserMessage> m_Sent;
  uint64_t m_MulticastMask = 0;
  bool m_LastMulticastPAS = false;
  bool m_bDedicated = false;
  std::map<const edict_t *, int> m_UserIds;

private:
  IRecipientFilter *m_pFilter = nullptr;
  SentUserMessage m_Current;
  uint8_t m_Data[MAX_USER_MSG_DATA + 1] = {};
  bf_write m_Buffer;
};

class PlayerWorld {
public:
  explicit PlayerWorld(int maxClients) : m_Edicts(64) {
    m_pOldGlobals = gpGlobals;
    m_pOldEngine = engine;
    m_Globals.maxClients = maxClients;
    m_Globals.maxEntities = int(m_Edicts.size());
    m_Globals.pEdicts = m_Edicts.data();
    m_Globals.interval_per_tick = 0.015f;
    for (edict_t &edict : m_Edicts)
      edict.m_fStateFlags = FL_EDICT_FREE;
    gpGlobals = &m_Globals;
    engine = &m_Engine;
  }
  ~PlayerWorld() {
    for (const CBaseHandle &handle : m_Handles)
      if (CBaseEntity *pEntity = ToBaseEntity(gEntList.LookupEntity(handle)))
        pEntity->NetworkProp()->Release();
    CBaseEntity::SetPredictionPlayer(nullptr);
    gpGlobals = m_pOldGlobals;
    engine = m_pOldEngine;
  }
  PlayerWorld(const PlayerWorld &) = delete;
  PlayerWorld &operator=(const PlayerWorld &) = delete;

  // A player in the given client slot (1-based), on the ground at origin.
  CBasePlayer *AddPlayer(int index, const Vector &origin = Vector(0, 0, 0)) {
    auto *pPlayer = Place(new CBasePlayer, index);
    pPlayer->SetAbsOrigin(origin);
    pPlayer->AddFlag(FL_ONGROUND);
    return pPlayer;
  }
  template <class T> T *Place(T *pEntity, int index) {
    pEntity->NetworkProp()->AttachEdict(&m_Edicts[size_t(index)]);
    m_Handles.push_back(gEntList.AddNetworkableEntity(pEntity, index));
    return pEntity;
  }

  RecordingEngine m_Engine;
  CGlobalVars m_Globals;

private:
  std::vector<edict_t> m_Edicts;
  std::vector<CBaseHandle> m_Handles;
  CGlobalVars *m_pOldGlobals;
  IVEngineServer *m_pOldEngine;
};
