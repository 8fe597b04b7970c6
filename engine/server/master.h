// The master-server object as the servers reach it: heartbeats, the
// shutdown notice, and the connectionless packets (queries, master
// challenges) that the server does not answer itself. One object serves
// every server of the process (master.cpp); tests install their own with
// SetMaster.
#pragma once

struct recvpacket_t;
class CBaseServer;

class IMaster {
public:
  virtual ~IMaster() = default;
  // Sends the heartbeats due for this server.
  virtual void CheckHeartbeat(CBaseServer *pServer) = 0;
  // Tells the masters that this server goes away.
  virtual void ShutdownMasterServer(CBaseServer *pServer) = 0;
  // A connectionless packet whose type byte the server does not handle; the
  // reader stands at the type byte. pGameServer is the game server to
  // describe, or null when the packet reached a relay.
  virtual void ProcessConnectionlessPacket(recvpacket_t *packet, CBaseServer *pServer,
                                           CBaseServer *pGameServer) = 0;
};

extern IMaster *g_pMaster;
// Installs a master-server object; null restores the engine's own.
void SetMaster(IMaster *pMaster);
