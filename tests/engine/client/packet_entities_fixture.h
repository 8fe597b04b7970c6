// The local client state signed on to the fixture game libraries: the
// server library's classes encode entities, the client library (loaded by
// name) receives them, and every call the engine makes on it is logged.
// Messages are built with the server's encoder and CEntityPacketWriter.
#pragma once

#include "engine/client/local_client.h"
#include "engine/console/console_fixture.h"
#include "engine/networktables/dt_test_util.h"
#include "engine/networktables/fixture_class_list.h"
#include "fixtures/entity_encode.h"
#include "fixtures/entity_packet_writer.h"
#include "fixtures/fixture_clientlog.h"

#include "basis1/convar.h"
#include "client/cl_dll.h"
#include "client/cl_ents_parse.h"
#include "client/client.h"
#include "icliententitylist.h"
#include "iprediction.h"
#include "net/netmessages_svc.h"
#include "networktables/dt_delta.h"
#include "networktables/dt_recv_eng.h"
#include "networktables/networkstringtablecontainer.h"
#include "networktables/packed_entity.h"

#include <memory>
#include <string>
#include <vector>

// Class indexes of the fixture server library, in its list order.
enum FixtureClassIndex { CLASS_BASE = 0, CLASS_PLAYER = 1, CLASS_LIGHT = 2 };

// The fixture client library's interfaces, taken from the loaded module.
struct FixtureClientLibrary {
  IBaseClientDLL *m_pClientDLL = nullptr;
  IClientEntityList *m_pEntityList = nullptr;
  IPrediction *m_pPrediction = nullptr;
  IFixtureClientLog *m_pLog = nullptr;
};

inline const FixtureClientLibrary &LoadFixtureClientLibrary() {
  static FixtureClientLibrary s_Library = [] {
    FixtureClientLibrary library;
    const std::string path = std::string(QUARN_FIXTURE_BIN) + "/testclient";
    CSysModule *pModule = Sys_LoadModule(path.c_str());
    if (!pModule)
      return library;
    CreateInterfaceFn factory = Sys_GetFactory(pModule);
    library.m_pClientDLL = static_cast<IBaseClientDLL *>(factory(CLIENT_DLL_INTERFACE_VERSION, nullptr));
    library.m_pEntityList =
        static_cast<IClientEntityList *>(factory(VCLIENTENTITYLIST_INTERFACE_VERSION, nullptr));
    library.m_pPrediction =
        static_cast<IPrediction *>(factory(VCLIENT_PREDICTION_INTERFACE_VERSION, nullptr));
    library.m_pLog = static_cast<IFixtureClientLog *>(factory(FIXTURE_CLIENTLOG_VERSION, nullptr));
    return library;
  }();
  return s_Library;
}


class PacketEntitiesTest : public EngineCommandTest, protected FixtureClassList {
protected:
  void SetUp() override {
    EngineCommandTest::SetUp();
    const FixtureGameLibraries &games = LoadFixtureGameLibraries();
    m_Client = LoadFixtureClientLibrary();
    ASSERT_NE(games.m_pServer, nullptr);
    ASSERT_NE(m_Client.m_pLog, nullptr);
    g_ClientDLL = m_Client.m_pClientDLL;
    entitylist = m_Client.m_pEntityList;
    g_pClientSidePrediction = m_Client.m_pPrediction;

    ASSERT_TRUE(RegisterClasses(games.m_pServer->GetAllServerClasses()));
    std::vector<RecvTable *> recvTables;
    for (ClientClass *pClass = m_Client.m_pClientDLL->GetAllClasses(); pClass; pClass = pClass->m_pNext)
      recvTables.push_back(pClass->m_pRecvTable);
    ASSERT_TRUE(RecvTable_Init(recvTables.data(), int(recvTables.size())));

    SignOn();
    Log().Clear();
  }

  void TearDown() override {
    Log().ReleaseAll();
    Log().Clear();
    ResetLocalClient();
    networkStringTableContainerClient->RemoveAllTables();
    RecvTable_Term(true);
    SendTable_Term();
    g_ClientDLL = nullptr;
    entitylist = nullptr;
    g_pClientSidePrediction = nullptr;
    EngineCommandTest::TearDown();
  }

  // What the sign-on leaves: the class table linked to the client's
  // classes, decoders, and the class baselines in their string table. A
  // dropped connection clears all of it; a test signs on again with this.
  void SignOn() {
    CClientState &cl = GetBaseLocalClient();
    cl.Disconnect(false);
    DataTable_CreateClientTablesFromServerTables(m_pServerClasses);
    DataTable_CreateClientClassInfosFromServerClasses(&cl.m_ServerClassInfo, m_pServerClasses);
    cl.m_nServerClassBits = 2;
    ASSERT_TRUE(cl.LinkClasses());
    ASSERT_TRUE(CreateDecoders());
    cl.m_StringTableContainer = networkStringTableContainerClient;
    networkStringTableContainerClient->AllowCreation(true);
    INetworkStringTable *pBaselines =
        networkStringTableContainerClient->CreateStringTable("instancebaseline", 1024);
    networkStringTableContainerClient->AllowCreation(false);
    ASSERT_NE(pBaselines, nullptr);
    AddBaselines(pBaselines);
    cl.m_nSignonState = SIGNONSTATE_SPAWN;
    cl.m_nMaxClients = 4;
    cl.m_nPlayerSlot = 0;
  }

  IFixtureClientLog &Log() { return *m_Client.m_pLog; }
  std::vector<std::string> TakeLog() {
    std::vector<std::string> lines;
    for (int i = 0; i < Log().LineCount(); ++i)
      lines.emplace_back(Log().Line(i));
    Log().Clear();
    return lines;
  }

  // A message over the writer's data; it stays valid while the writer lives.
  static std::unique_ptr<SVC_PacketEntities> Message(const CEntityPacketWriter &writer, bool bDelta,
                                                     int nDeltaFrom, bool bUpdateBaseline = false,
                                                     int nBaseline = 0) {
    auto pMessage = std::make_unique<SVC_PacketEntities>();
    pMessage->m_bIsDelta = bDelta;
    pMessage->m_nDeltaFrom = bDelta ? nDeltaFrom : -1;
    pMessage->m_nUpdatedEntries = writer.Headers();
    pMessage->m_bUpdateBaseline = bUpdateBaseline;
    pMessage->m_nBaseline = nBaseline;
    pMessage->m_nLength = writer.Bits();
    pMessage->m_DataIn.StartReading(writer.Data(), writer.Bytes(), 0, writer.Bits());
    return pMessage;
  }

  // Applies a message at a server tick; answers whether it was applied and
  // what was printed.
  bool Apply(const CEntityPacketWriter &writer, int nServerTick, bool bDelta, int nDeltaFrom,
             std::string *pPrinted = nullptr, bool bUpdateBaseline = false, int nBaseline = 0) {
    GetBaseLocalClient().m_nServerTick = nServerTick;
    auto pMessage = Message(writer, bDelta, nDeltaFrom, bUpdateBaseline, nBaseline);
    bool bApplied = false;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    bApplied = CL_ProcessPacketEntities(pMessage.get());
    std::string printed = testing::internal::GetCapturedStdout();
    printed += testing::internal::GetCapturedStderr();
    if (pPrinted)
      *pPrinted = printed;
    return bApplied;
  }

  std::vector<int> FrameTicks() {
    std::vector<int> ticks;
    for (CClientFrame *pFrame = GetBaseLocalClient().GetFirstClientFrame(); pFrame;
         pFrame = pFrame->m_pNextFrame)
      ticks.push_back(pFrame->m_nTickCount);
    return ticks;
  }

  FixtureClientLibrary m_Client;
};

inline FixtureServerEntity FixtureEntity(int health, float x = 0.0f) {
  FixtureServerEntity entity{};
  entity.m_iHealth = health;
  entity.m_vecOrigin[0] = x;
  return entity;
}
