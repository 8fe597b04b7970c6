// The fixture of the game client tests: a base server whose slots hold game
// clients, connected to the peer over the loopback queues, with a server
// library client interface that records what reaches it. Time moves only
// through NET_SetTime.
#pragma once

#include "server_test_util.h"

#include "audio/soundinfo.h"
#include "host/host_cvars.h"
#include "host/sys.h"
#include "net/netmessages_clc.h"
#include "server/framesnapshot.h"
#include "server/sv_client.h"
#include "server/sv_cvars.h"

#include "edict.h"
#include "iservergamedll.h"
#include "playerstate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>


class CGameTestServer : public CTestServer {
public:
  CBaseClient *CreateNewClient(int nSlot) override { return new CGameClient(nSlot, this); }
};

// The server library's client interface: records the calls that reach it,
// counts the movement messages and reads as many of their bits as told.
class LibraryRecorder final : public IServerGameClients {
public:
  void GetPlayerLimits(int &nMin, int &nMax, int &nDefault) const override { nMin = nMax = nDefault = 4; }
  bool ClientConnect(edict_t *, const char *, const char *, char *pReject, int nMax) override {
    if (m_pReject)
      snprintf(pReject, size_t(nMax), "%s", m_pReject);
    return !m_pReject;
  }
  void ClientActive(edict_t *, bool) override { m_Calls.push_back("active"); }
  void ClientFullyConnect(edict_t *) override { m_Calls.push_back("fullyconnect"); }
  void ClientDisconnect(edict_t *) override {}
  void ClientPutInServer(edict_t *, const char *pName) override { m_Calls.push_back(std::string("put:") + pName); }
  void ClientCommand(edict_t *, const CCommand &args) override { m_Calls.push_back(std::string("cmd:") + args[0]); }
  void SetCommandClient(int) override {}
  void ClientSettingsChanged(edict_t *) override {}
  float ProcessUsercmds(edict_t *, bf_read *buf, int numCmds, int totalCmds, int, bool, bool) override {
    m_Moves.push_back(numCmds * 100 + totalCmds);
    const int nBits = m_nShortRead < 0 ? buf->GetNumBitsLeft() : m_nShortRead;
    for (int i = 0; i < nBits; ++i)
      buf->ReadOneBit();
    return 0.0f;
  }
  void ClientSetupVisibility(edict_t *, edict_t *, unsigned char *, int) override {}
  void ClientVoice(edict_t *) override {}
  void ClientCommandKeyValues(edict_t *, KeyValues *) override {}
  CPlayerState *GetPlayerState(edict_t *) override { return &m_State; }
  int GetReplayDelay(edict_t *, int &nEntity) override { return nEntity = 0; }
  void PostClientMessagesSent() override { m_Calls.push_back("sent"); }
  void ClientEarPosition(edict_t *, Vector *) override {}
  void GetBugReportInfo(char *, int) override {}
  void ReservedTwoArguments(int, int) override {}
  int GetMaxSplitScreenPlayers() override { return 1; }
  int GetMaxHumanPlayers() override { return -1; }

  const char *m_pReject = nullptr;
  int m_nShortRead = -1; // bits to read; -1 all
  std::vector<int> m_Moves;
  std::vector<std::string> m_Calls;
  CPlayerState m_State;
};

class GameClientTest : public ServerClientTest {
protected:
  void SetUp() override {
    ServerClientTest::SetUp();
    m_pServer = std::make_unique<CGameTestServer>();
    m_pServer->SetMaxClients(4);
    m_pServer->m_nSpawnCount = 7;
    m_pServer->m_flTickInterval = 1.0f / 60.0f;
    sv.edicts = m_Edicts;
    sv.max_edicts = kEdicts;
    m_pSavedGameClients = serverGameClients;
    serverGameClients = &m_Library;
  }
  void TearDown() override {
    serverGameClients = m_pSavedGameClients;
    sv.edicts = nullptr;
    sv.max_edicts = 0;
    ServerClientTest::TearDown();
  }

  // A player connected to the peer over loopback the way the server admits one.
  CGameClient *Connect() {
    const netadr_t adr = Loopback();
    CBaseClient *pSlot = m_pServer->GetFreeClient(adr);
    if (!pSlot)
      return nullptr;
    INetChannel *pChannel = NET_CreateNetChannel(NS_SERVER, &adr, adr.ToString(), pSlot);
    m_pServer->m_nUserID = m_pServer->GetNextUserID();
    pSlot->Connect("Ann", m_pServer->m_nUserID, pChannel, false, 1, nullptr);
    m_pPeerChannel = static_cast<CNetChan *>(NET_CreateNetChannel(NS_CLIENT, &adr, "server", &m_Peer, true));
    Mirror();
    return static_cast<CGameClient *>(pSlot);
  }

  // The peer reports a sign-on state; the server runs one frame.
  std::string Report(int nState, int nSpawnCount) {
    NET_SignonState msg(nState, nSpawnCount);
    std::string out = PeerSends(msg);
    testing::internal::CaptureStdout();
    m_pServer->RunFrame();
    Exchange();
    return out + testing::internal::GetCapturedStdout();
  }

  // What the peer received since the last call, in order.
  std::vector<std::string> Received() {
    std::vector<std::string> received = m_Peer.m_Other;
    m_Peer.m_Other.clear();
    return received;
  }

  // Signs the client on up to full.
  CGameClient *SignOn() {
    CGameClient *pClient = Connect();
    for (int nState = SIGNONSTATE_CONNECTED; nState <= SIGNONSTATE_SPAWN; ++nState)
      Report(nState, 7);
    Received();
    EXPECT_TRUE(pClient->IsActive()) << pClient->m_nSignonState;
    return pClient;
  }

  static constexpr int kEdicts = 8;
  edict_t m_Edicts[kEdicts];
  LibraryRecorder m_Library;
  IServerGameClients *m_pSavedGameClients = nullptr;
};
