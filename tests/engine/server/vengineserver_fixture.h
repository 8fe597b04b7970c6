// The local game server sv running a map's worth of state for the
// engine-server interface: edicts, a fake server library, and players
// fully signed on, whose channels record what the server sends them. The interface is taken by name, as the
// server library takes it. Time moves only through NET_SetTime.
#pragma once

#include "engine/console/console_fixture.h"
#include "engine/net/net_diag_test_channel.h"
#include "engine/server/fake_servergamedll.h"
#include "engine/server/game_server_reset.h"

#include "audio/soundinfo.h"
#include "basis1/interface.h"
#include "eiface.h"
#include "host/sys.h"
#include "net/net.h"
#include "net/netmessages_net.h"
#include "net/netmessages_svc.h"
#include "networktables/networkstringtablecontainer.h"
#include "server/framesnapshot.h"
#include "server/precache.h"
#include "server/server.h"
#include "server/sv_client.h"
#include "server/sv_edict.h"

#include <memory>
#include <string>
#include <vector>

// A player's channel that keeps what the server sent it, read from the
// message objects themselves; never deleted by shutting down.
class RecordingPlayerChannel final : public FakeNetChannel {
public:
  RecordingPlayerChannel() : FakeNetChannel(NS_SERVER, LoopbackAddress()) {}
  static netadr_t LoopbackAddress() {
    netadr_t adr;
    adr.SetType(NA_LOOPBACK);
    return adr;
  }
  void Shutdown(const char *) override {}
  bool SendNetMsg(INetMessage &msg, bool bForceReliable, bool bVoice) override {
    Sent sent;
    sent.type = msg.GetType();
    sent.bReliable = bForceReliable || msg.IsReliable();
    sent.bVoice = bVoice;
    switch (sent.type) {
    case svc_UserMessage: {
      auto &user = static_cast<SVC_UserMessage &>(msg);
      sent.number = user.m_nMsgType;
      sent.bytes = (user.m_DataOut.GetNumBitsWritten() + 7) / 8;
      break;
    }
    case svc_EntityMessage:
      sent.bytes = (static_cast<SVC_EntityMessage &>(msg).m_DataOut.GetNumBitsWritten() + 7) / 8;
      break;
    case svc_CrosshairAngle:
      sent.angle = static_cast<SVC_CrosshairAngle &>(msg).m_Angle;
      break;
    case svc_GetCvarValue: {
      auto &query = static_cast<SVC_GetCvarValue &>(msg);
      sent.number = query.m_iCookie;
      sent.text = query.m_szCvarName;
      break;
    }
    case net_StringCmd:
      sent.text = static_cast<NET_StringCmd &>(msg).m_szCommand;
      break;
    case svc_VoiceData: {
      auto &voice = static_cast<SVC_VoiceData &>(msg);
      sent.bits = voice.m_DataOut.GetNumBitsWritten();
      sent.bHearing = voice.m_bHearing;
      sent.number = voice.m_nFromClient;
      break;
    }
    case svc_Sounds: {
      auto &sounds = static_cast<SVC_Sounds &>(msg);
      bf_read data(sounds.m_DataOut.GetBasePointer(), sounds.m_DataOut.GetNumBytesWritten(),
                   sounds.m_DataOut.GetNumBitsWritten());
      SoundInfo_t base;
      sent.sound.ReadDelta(base, data);
      sent.bReliable = sent.bReliable || sounds.m_bReliableSound;
      break;
    }
    default:
      break;
    }
    m_Sent.push_back(sent);
    return true;
  }

  struct Sent {
    int type = -1;
    bool bReliable = false;
    bool bVoice = false;
    bool bHearing = false;
    int number = 0;
    int bytes = 0;
    int bits = 0;
    QAngle angle{0, 0, 0};
    std::string text;
    SoundInfo_t sound;
  };
  std::vector<Sent> OfType(int type) const {
    std::vector<Sent> found;
    for (const Sent &sent : m_Sent)
      if (sent.type == type)
        found.push_back(sent);
    return found;
  }
  std::vector<Sent> m_Sent;
};

class VEngineServerTest : public EngineCommandTest {
protected:
  static constexpr int kPlayers = 2;

  void SetUp() override {
    EngineCommandTest::SetUp();
    CommandLine()->CreateCmdLine("test -nogvtv");
    NET_Init(false);
    NET_SetTime(0.0);
    ResetGameServer();
    sv.m_State = ss_active;
    sv.m_nMaxClients = kPlayers;
    SV_AllocateEdicts(MAX_EDICTS, kPlayers);
    m_pOldGameDLL = serverGameDLL;
    serverGameDLL = &m_GameDLL;
    m_pEngine =
        static_cast<IVEngineServer *>(CreateInterfaceInternal(INTERFACEVERSION_VENGINESERVER, nullptr));
    ASSERT_NE(m_pEngine, nullptr);
    for (int slot = 0; slot < kPlayers; ++slot)
      AddPlayer(slot);
    CreatePrecacheTables();
  }
  void TearDown() override {
    for (CBaseClient *pClient : sv.m_Clients) {
      pClient->Clear();
      delete pClient;
    }
    sv.m_Clients.RemoveAll();
    serverGameDLL = m_pOldGameDLL;
    framesnapshotmanager.LevelChanged();
    SV_FreeEdicts();
    ResetGameServer();
    NET_Shutdown();
    CommandLine()->CreateCmdLine("");
    EngineCommandTest::TearDown();
  }

  // A fully signed-on player in the slot, bound to its edict, with a
  // recording channel.
  void AddPlayer(int slot) {
    auto *pClient = new CGameClient(slot, &sv);
    sv.m_Clients.AddToTail(pClient);
    m_Channels.push_back(std::make_unique<RecordingPlayerChannel>());
    pClient->m_NetChannel = m_Channels.back().get();
    pClient->m_nSignonState = SIGNONSTATE_FULL;
    pClient->m_pEdict = EDICT_NUM(slot + 1);
    pClient->m_UserID = 10 + slot;
    Q_strncpy(pClient->m_Name, ("player" + std::to_string(slot)).c_str(), sizeof(pClient->m_Name));
  }

  CGameClient *Player(int slot) { return static_cast<CGameClient *>(sv.GetClient(slot)); }
  edict_t *PlayerEdict(int slot) { return EDICT_NUM(slot + 1); }

  RecordingPlayerChannel &Channel(int slot) { return *m_Channels[slot]; }

  // The four precache tables a spawn creates, each seeded with the empty
  // name so that real entries start at 1.
  void CreatePrecacheTables() {
    m_Tables.AllowCreation(true);
    INetworkStringTable **tables[] = {&sv.m_pModelPrecacheTable, &sv.m_pSoundPrecacheTable,
                                      &sv.m_pGenericPrecacheTable, &sv.m_pDecalPrecacheTable};
    const char *names[] = {"modelprecache", "soundprecache", "genericprecache", "decalprecache"};
    const int sizes[] = {MAX_MODELS, MAX_SOUNDS, MAX_GENERIC, MAX_BASE_DECALS};
    for (int i = 0; i < 4; ++i) {
      *tables[i] = m_Tables.CreateStringTable(names[i], sizes[i], 1, 2, true);
      (*tables[i])->AddString(true, "");
    }
  }

  // Runs the call and answers everything printed meanwhile.
  template <class F> std::string Printed(F &&call) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    call();
    std::string out = testing::internal::GetCapturedStdout();
    return out + testing::internal::GetCapturedStderr();
  }

  CNetworkStringTableContainer m_Tables{false};
  IVEngineServer *m_pEngine = nullptr;
  FakeServerGameDLL m_GameDLL;
  IServerGameDLL *m_pOldGameDLL = nullptr;
  std::vector<std::unique_ptr<RecordingPlayerChannel>> m_Channels;
};
