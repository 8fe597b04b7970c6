// Stands in for the sign-on progression, send timing, snapshots, acknowledgements, the netspike log and
// temporary entities of a connection.
#include "server/baseclient.h"

// Nothing leads a client past "connected" yet: sign-on messages are taken
// and change nothing, and no snapshot or baseline is ever sent.
bool CBaseClient::ProcessSignonState(NET_SignonState *) { return true; }
bool CBaseClient::ProcessSignonStateMsg(int, int) { return true; }
bool CBaseClient::ProcessBaselineAck(CLC_BaselineAck *) { return true; }
bool CBaseClient::UpdateAcknowledgedFramecount(int) { return true; }
void CBaseClient::Inactivate() {}
void CBaseClient::Reconnect() {}
bool CBaseClient::SendServerInfo() { return true; }
bool CBaseClient::SendSignonData() { return true; }
void CBaseClient::SpawnPlayer() {}
void CBaseClient::ActivatePlayer() {}
void CBaseClient::OnRequestFullUpdate(const char *) {}

// Unpaced: a connected client's channel sends whatever it holds.
bool CBaseClient::ShouldSendMessages() { return IsConnected(); }
void CBaseClient::UpdateSendState() {}
void CBaseClient::SendSnapshot(CClientFrame *) {}

void CBaseClient::TraceNetspikeBits(bf_write &, const char *, ...) {}
void CBaseClient::TraceNetspikeValue(int, const char *, ...) {}

// No temporary-entity records exist yet.
bool CBaseClient::IgnoreTempEntity(CEventInfo *) { return false; }
