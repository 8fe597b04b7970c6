// Administration commands against a small client list in the game server
// "sv": three humans (one still spawning) and a bot, each human with a
// channel of fixed statistics from 10.0.0.9:27005 that records why it was
// shut down.
#pragma once

#include "engine/console/console_fixture.h"
#include "engine/server/game_server_reset.h"
#include "engine/server/server_test_util.h"
#include "host/host_cvars.h"
#include "server/server.h"

#include "basis1/strtools.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// One client as the fixture sets it up.
struct ClientSetup {
  const char *m_pName;
  int m_nUserId;
  uint32 m_nAccount; // the network id is PLEXO_1:<lowest bit>:<the rest>
  bool m_bActive;    // else still spawning
  bool m_bBot;
};

class HostAdminTest : public EngineCommandTest {
protected:
  void SetUp() override {
    EngineCommandTest::SetUp();
    sv.m_State = ss_active;
    sv.m_nMaxClients = 8;
    Q_strncpy(sv.m_szMapName, "harbour", sizeof(sv.m_szMapName));
    m_Server.SetMaxClients(8);
    hostname.SetValue("Fen Server");
    AddClient({"Alice", 2, 201, true, false});     // PLEXO_1:1:100
    AddClient({"Bob Smith", 3, 401, true, false}); // PLEXO_1:1:200
    AddClient({"Carl", 4, 600, false, false});     // PLEXO_1:0:300
    AddClient({"Botty", 5, 0, true, true});
  }
  void TearDown() override {
    ResetGameServer();
    hostname.SetValue("");
    EngineCommandTest::TearDown();
  }

  // A connected client of the test server, listed in sv for the commands;
  // a human has a channel with fixed statistics, a bot none.
  CTestClient &AddClient(const ClientSetup &setup) {
    CTestClient *pClient = m_Server.AddRecord();
    netadr_t remote;
    remote.SetFromString("10.0.0.9:27005");
    auto channel = std::make_unique<RecordingClientChannel>(remote);
    channel->m_flConnected = 75.0f;
    channel->m_Flow[FLOW_OUTGOING].latency = 0.0429f;
    channel->m_Flow[FLOW_INCOMING].loss = 0.015f;
    channel->m_nRate = 30000;
    m_Channels.push_back(std::move(channel));
    m_Setups.push_back(setup);
    sv.m_Clients.AddToTail(pClient);
    Reconnect(int(m_Setups.size()) - 1);
    return *pClient;
  }
  // Connects client nIndex again as it was set up.
  void Reconnect(int nIndex) {
    const ClientSetup &setup = m_Setups[size_t(nIndex)];
    CTestClient &client = Client(nIndex);
    client.Connect(setup.m_pName, setup.m_nUserId, setup.m_bBot ? nullptr : &Channel(nIndex), setup.m_bBot, 1,
                   nullptr);
    client.SetPlexoID(CPlexoID(setup.m_nAccount, 1, k_EUniversePublic, k_EAccountTypeIndividual));
    client.SetSignonState(setup.m_bActive ? SIGNONSTATE_FULL : SIGNONSTATE_SPAWN);
  }
  CTestClient &Client(int nIndex) { return *m_Server.Client(nIndex); }
  RecordingClientChannel &Channel(int nIndex) { return *m_Channels[size_t(nIndex)]; }
  // The reason the client was dropped with, "" while it was not.
  std::string DropReason(int nIndex) {
    const std::vector<std::string> &shutdowns = Channel(nIndex).m_Shutdowns;
    return shutdowns.empty() ? "" : shutdowns.back();
  }

  // Runs the line as the server does for a command from client nIndex.
  std::string RunFromClient(int nIndex, const char *pLine) {
    CCommand args;
    EXPECT_TRUE(args.Tokenize(pLine));
    testing::internal::CaptureStdout();
    Cmd_ExecuteCommand(0, args, src_client, nIndex);
    std::string out = testing::internal::GetCapturedStdout();
    Run(""); // back to the local origin
    return out;
  }

  std::vector<std::unique_ptr<RecordingClientChannel>> m_Channels; // outlive the clients
  std::vector<ClientSetup> m_Setups;
  CTestServer m_Server;
};

