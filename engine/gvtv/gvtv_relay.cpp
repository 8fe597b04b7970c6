// The relay role of the relay server: connecting to an upstream, starting
// when the upstream's server information is accepted, finishing sign-on and
// keeping the server classes' instance baselines in step with the relay's
// tables.
#include "gvtvserver.h"

#include "gvtv_cvars.h"
#include "gvtv_demo.h"

#include "basis0/dbg.h"
#include "basis0/threadtools.h"
#include "basis1/strtools.h"
#include "client/cl_dll.h"
#include "host/sys.h"
#include "inetchannel.h"
#include "iservergamedll.h"
#include "net/net.h"
#include "server_class.h"

void CGVTVServer::ConnectRelay(const char *pAddress) {
  if (m_ClientState.m_nSignonState > SIGNONSTATE_CHALLENGE) {
    // A new upstream: the old one is not retried, its frames go.
    m_ClientState.m_ConnectAddresses.RemoveAll();
    m_ClientState.Disconnect(true);
    m_pDemoRecorder->StopRecording();
    InactivateAllClients();
    DeleteClientFrames(-1);
    m_pCurrentFrame = nullptr;
    m_ClientState.m_pCurrentClientFrame = nullptr;
  }
  m_ClientState.Connect(pAddress, pAddress);
}

void CGVTVServer::StartRelay() {
  if (m_ClientState.m_nSignonState < SIGNONSTATE_CONNECTED) {
    DevMsg("StartRelay: not connected.\n");
    Shutdown();
    return;
  }
  Clear();
  BuildOwnRecvTables();
  m_CollectFrame.AllocBuffers();
  m_pStringTables = &m_StringTables;
  SetMaxClients(tv_maxclients.GetInt());
  m_bSignonPhase = true;
  m_flStartTime = float(NET_GetTime());
  ++m_nSpawnCount;
  m_State = ss_loading;
}

void CGVTVServer::BuildOwnRecvTables() {
  if (!m_pRecvTables && !g_ClientDLL && serverGameDLL) {
    m_pRecvTables = std::make_unique<CGVTVRecvTables>();
    m_pRecvTables->Build(serverGameDLL->GetAllServerClasses());
  }
}

void CGVTVServer::SignonComplete() {
  m_bSignonPhase = false;
  UpdateInstanceBaselines();
  if (tv_debug.GetBool())
    Msg("QuarnTV signon complete.\n");
}

void CGVTVServer::UpdateInstanceBaselines() {
  ServerClass *pClasses = serverGameDLL ? serverGameDLL->GetAllServerClasses() : nullptr;
  INetworkStringTable *pTable = m_StringTables.FindTable("instancebaseline");
  AUTO_LOCK(SV_InstanceBaselineMutex());
  for (ServerClass *pClass = pClasses; pClass; pClass = pClass->m_pNext) {
    char id[32];
    Q_snprintf(id, sizeof(id), "%d", pClass->m_ClassID);
    const int nIndex = pTable ? pTable->FindStringIndex(id) : INVALID_STRING_INDEX;
    pClass->m_InstanceBaselineIndex = nIndex == INVALID_STRING_INDEX ? 0xFFFF : nIndex;
  }
}

void CGVTVServer::GetNetStats(float &avgIn, float &avgOut) {
  CBaseServer::GetNetStats(avgIn, avgOut);
  INetChannel *pChannel = m_ClientState.m_NetChannel;
  if (pChannel && m_ClientState.m_nSignonState == SIGNONSTATE_FULL) {
    avgIn += pChannel->GetAvgData(FLOW_INCOMING);
    avgOut += pChannel->GetAvgData(FLOW_OUTGOING);
  }
}
