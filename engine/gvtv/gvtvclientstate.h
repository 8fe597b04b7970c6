// CGVTVClientState: a relay's connection to its upstream (the master or
// another relay). It signs on like a player's connection but names itself a
// relay, keeps no client entities (entity updates become packed entities of
// the relay's stored frames) and stores nearly every message it receives in
// the relay's collect frame, so that it reaches the relay's own spectators
// with the tick it belongs to.
//
// One lives inside every relay server, which drives it from its RunFrame:
// the client socket is read, RunFrame runs, SendPacket sends. Time is the
// network clock. Main thread only.
#pragma once

#include "client/baseclientstate.h"

class CClientFrame;
class CGVTVServer;
class CEntityReadInfo;
class ClientClass;
class RecvTable;
class SendTable;
class ServerClass;

// Receive tables made from the server library's send tables, for a relay
// without a client library: one table per send table, one property per send
// property, and a client class record per server class. The tables are
// registered with the decoder layer while they live.
class CGVTVRecvTables {
public:
  static constexpr int MAX_DATATABLES = 1024;

  CGVTVRecvTables() = default;
  ~CGVTVRecvTables();
  CGVTVRecvTables(const CGVTVRecvTables &) = delete;
  CGVTVRecvTables &operator=(const CGVTVRecvTables &) = delete;

  void Build(ServerClass *pClasses);
  bool IsEmpty() const { return m_nRecvTables == 0; }
  int Count() const { return m_nRecvTables; }
  RecvTable *FindTable(const char *pName) const;
  // The client class records, newest first.
  ClientClass *GetClasses() const { return m_pClasses; }

private:
  RecvTable *AddRecvTableR(SendTable *pSendTable);

  RecvTable *m_RecvTables[MAX_DATATABLES] = {};
  int m_nRecvTables = 0;
  ClientClass *m_pClasses = nullptr;
};

class CGVTVClientState : public CBaseClientState {
public:
  CGVTVClientState() = default;
  ~CGVTVClientState() override;

  // INetChannelHandler: after the base reaction, "tv_autoretry" queues a
  // reconnect to the first remembered upstream address.
  void ConnectionClosing(const char *reason) override;
  void ConnectionCrashed(const char *reason) override;
  // The frame built from the packet's entities becomes a stored frame.
  void PacketEnd() override;

  void Clear() override;
  bool SetSignonState(int state, int count, NET_SignonState *msg) override;
  void RunFrame() override;
  void InstallTableCallbacks(const char *pTableName) override;
  bool HookStringTable(const char *pTableName) override;
  int GetConnectionRetryNumber() const override;
  const char *GetClientName() override;
  void ParsePacketEntities(CEntityReadInfo &u) override;

  // Sends a tick acknowledgement and the channel's datagram when due.
  void SendPacket();
  // The "gvtv_*" load report upstream (every 8 seconds at full state).
  void UpdateStats();

  bool ProcessStringCmd(NET_StringCmd *msg) override;
  bool ProcessSetConVar(NET_SetConVar *msg) override;
  bool ProcessServerInfo(SVC_ServerInfo *msg) override;
  bool ProcessClassInfo(SVC_ClassInfo *msg) override;
  bool ProcessSetView(SVC_SetView *msg) override;
  bool ProcessPacketEntities(SVC_PacketEntities *msg) override;
  bool ProcessMenu(SVC_Menu *msg) override;
  bool ProcessGameEventList(SVC_GameEventList *msg) override;
  bool ProcessVoiceInit(SVC_VoiceInit *msg) override;
  bool ProcessVoiceData(SVC_VoiceData *msg) override;
  bool ProcessSounds(SVC_Sounds *msg) override;
  bool ProcessFixAngle(SVC_FixAngle *msg) override;
  bool ProcessCrosshairAngle(SVC_CrosshairAngle *msg) override;
  bool ProcessBSPDecal(SVC_BSPDecal *msg) override;
  bool ProcessGameEvent(SVC_GameEvent *msg) override;
  bool ProcessUserMessage(SVC_UserMessage *msg) override;
  bool ProcessEntityMessage(SVC_EntityMessage *msg) override;
  bool ProcessTempEntities(SVC_TempEntities *msg) override;
  bool ProcessPrefetch(SVC_Prefetch *msg) override;
  bool ProcessPaintmapData(SVC_PaintmapData *msg) override;

  // Fields in declared order.
  CClientFrame *m_pNewClientFrame = nullptr;     // owned while set
  CClientFrame *m_pCurrentClientFrame = nullptr; // a stored frame of the relay
  bool m_bSaveMemory = false;
  float m_flNextStatsTime = 0.0f;
  CGVTVServer *m_pRelayServer = nullptr;

private:
  // A bad update from upstream ends the connection once its packet is done.
  bool m_bDropConnection = false;

  void ReadEnterPVS(CEntityReadInfo &u);
  void CopyNewEntity(CEntityReadInfo &u, int iClass, int iSerialNum);
  void ReadDeltaEnt(CEntityReadInfo &u);
  void ReadPreserveEnt(CEntityReadInfo &u);
  void ReadDeletions(CEntityReadInfo &u);
  void QueueRetry();
  void FreeNewFrame();
};
