// The relay's demo recorder.
#include "gvtv_demo.h"

#include "gvtv_cvars.h"
#include "gvtvserver.h"

#include "basis0/dbg.h"
#include "basis1/pathtools.h"
#include "basis1/strtools.h"
#include "host/common.h"
#include "host/host_cvars.h"
#include "host/host.h"
#include "host/host_frame.h"
#include "host/host_framestats.h"
#include "host/host_version.h"
#include "host/sys.h"
#include "iservergamedll.h"
#include "net/netmessages_net.h"
#include "net/netmessages_svc.h"
#include "networktables/dt_recv_eng.h"
#include "server/baseclient_local.h"
#include "server/framesnapshot.h"
#include "server/server.h"
#include "server/sv_client.h"

#include <ctime>
#include <memory>

namespace {

constexpr int kMessageBytes = 96000;
constexpr int kStringTableBytes = 262144;
constexpr int kDemoProtocol = 4;
constexpr int kMaxRecordTempEnts = 255;

} // namespace

void GVTV_AutoRecordName(char *pOut, int nOutSize, int year, int month, int day, int hour, int minute,
                         const char *pMapName) {
  Q_snprintf(pOut, nOutSize, "auto-%04i%02i%02i-%02i%02i-%s.dem", year, month, day, hour, minute, pMapName);
}

CGVTVDemoRecorder::~CGVTVDemoRecorder() {
  StopRecording();
  m_DemoFile.Close();
}

int CGVTVDemoRecorder::GetRecordingTick() { return host_totalticks - m_nStartTick; }

void CGVTVDemoRecorder::StartAutoRecording() {
  const time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  char name[260];
  GVTV_AutoRecordName(name, sizeof(name), local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                      local.tm_min, m_pServer->GetMapName());
  StartRecording(name, false);
}

void CGVTVDemoRecorder::StartRecording(const char *pFilename, bool) {
  StopRecording();
  if (!m_DemoFile.Open(pFilename, false)) {
    ConMsg("StartRecording: couldn't open demo file %s.\n", pFilename);
    return;
  }
  ConMsg("Recording QuarnTV demo to %s...\n", pFilename);

  demoheader_t &header = m_DemoFile.m_DemoHeader;
  header = demoheader_t{};
  Q_strncpy(header.demofilestamp, DEMO_HEADER_ID, sizeof(header.demofilestamp));
  header.demoprotocol = kDemoProtocol;
  header.networkprotocol = GetHostVersion();
  const char *pHostName = hostname.GetString();
  Q_strncpy(header.servername, pHostName ? pHostName : "FCVAR_NEVER_AS_STRING", sizeof(header.servername));
  Q_strncpy(header.clientname, "QuarnTV Demo", sizeof(header.clientname));
  Q_strncpy(header.mapname, m_pServer->GetMapName(), sizeof(header.mapname));
  char gameDir[260];
  COM_GetGameDir(gameDir, sizeof(gameDir));
  Q_FileBase(gameDir, header.gamedirectory, sizeof(header.gamedirectory));
  m_DemoFile.WriteDemoHeader();

  header.signonlength = WriteSignonData();
  m_nFrameCount = 0;
  m_nStartTick = host_totalticks;
  m_DemoFile.WriteCmdHeader(dem_synctick, 0, 0);

  m_bIsRecording = true;
  m_nSequence = 1;
  m_nDeltaTick = -1;
}

void CGVTVDemoRecorder::StopRecording() {
  if (!m_bIsRecording)
    return;
  m_DemoFile.WriteCmdHeader(dem_stop, GetRecordingTick(), 0);
  demoheader_t &header = m_DemoFile.m_DemoHeader;
  header.playback_ticks = GetRecordingTick();
  header.playback_time = float(header.playback_ticks) * host_state.interval_per_tick;
  header.playback_frames = m_nFrameCount;
  m_DemoFile.WriteDemoHeader();
  char name[DEMO_MAX_PATH];
  Q_strncpy(name, m_DemoFile.GetFileName(), sizeof(name));
  m_DemoFile.Close();
  m_bIsRecording = false;
  m_MessageData.StartWriting(nullptr, 0);
  m_MessageStorage.reset();
  ConMsg("Completed QuarnTV demo \"%s\", recording time %.1f\n", name, header.playback_time);
}

void CGVTVDemoRecorder::RecordCommand(const char *pCommandLine) {
  if (!m_bIsRecording || !pCommandLine || !pCommandLine[0])
    return;
  m_DemoFile.WriteConsoleCommand(pCommandLine, GetRecordingTick(), 0);
}

void CGVTVDemoRecorder::RecordMessages(bf_read &data, int bits) {
  if (!m_MessageStorage) {
    m_MessageStorage = std::make_unique<uint8_t[]>(kMessageBytes);
    m_MessageData.StartWriting(m_MessageStorage.get(), kMessageBytes);
  }
  if (bits > 0)
    m_MessageData.WriteBitsFromBuffer(&data, bits);
}

void CGVTVDemoRecorder::RecordPacket() {
  if (!m_MessageStorage)
    return;
  WriteMessages(dem_packet, m_MessageData);
  m_MessageData.Reset();
}

void CGVTVDemoRecorder::RecordServerClasses(ServerClass *pClasses) {
  auto data = std::make_unique<uint8_t[]>(kMessageBytes);
  bf_write buf("CGVTVDemoRecorder::RecordServerClasses", data.get(), kMessageBytes);
  DataTable_WriteSendTablesBuffer(pClasses, &buf);
  DataTable_WriteClassInfos(pClasses, &buf);
  m_DemoFile.WriteNetworkDataTables(buf, GetRecordingTick());
}

void CGVTVDemoRecorder::RecordStringTables() {
  auto data = std::make_unique<uint8_t[]>(kStringTableBytes);
  bf_write buf("CGVTVDemoRecorder::RecordStringTables", data.get(), kStringTableBytes);
  if (networkStringTableContainerServer)
    networkStringTableContainerServer->WriteStringTables(buf);
  m_DemoFile.WriteStringTables(buf, GetRecordingTick());
}

void CGVTVDemoRecorder::RecordCustomData(int iCallbackIndex, const void *pData, size_t iDataLength) {
  m_DemoFile.WriteCustomData(iCallbackIndex, pData, int(iDataLength), GetRecordingTick());
}

// The server whose sign-on data the file carries: the game server on a
// master, the relay itself on a relay.
static CBaseServer *RecordedServer(CGVTVServer *pRelay) {
  return pRelay->GetGameServer() ? pRelay->GetGameServer() : pRelay;
}

int CGVTVDemoRecorder::WriteSignonData() {
  const int nStart = m_DemoFile.GetCurPos(false);
  CBaseServer *pServer = RecordedServer(m_pServer);
  m_nSignonTick = pServer->m_nTickCount;

  WriteServerInfo();
  RecordServerClasses(serverGameDLL ? serverGameDLL->GetAllServerClasses() : nullptr);
  RecordStringTables();

  auto data = std::make_unique<uint8_t[]>(kMessageBytes);
  bf_write buf("CGVTVDemo::WriteSignonData", data.get(), kMessageBytes);
  SVC_ClassInfo classInfo;
  classInfo.m_bCreateOnClient = true;
  classInfo.m_nNumServerClasses = pServer->m_nServerClasses;
  classInfo.WriteToBuffer(buf);
  const bf_write &signon = m_pServer->m_Signon;
  buf.WriteBits(signon.GetBasePointer(), signon.GetNumBitsWritten());
  NET_SignonState prespawn(SIGNONSTATE_PRESPAWN, pServer->GetSpawnCount());
  BaseClient_SetSignonMapName(prespawn);
  prespawn.WriteToBuffer(buf);
  WriteMessages(dem_signon, buf);

  buf.Reset();
  SVC_SetView view;
  view.m_nEntityIndex = m_pServer->GetViewEntity();
  view.WriteToBuffer(buf);
  NET_SignonState spawn(SIGNONSTATE_SPAWN, pServer->GetSpawnCount());
  BaseClient_SetSignonMapName(spawn);
  spawn.WriteToBuffer(buf);
  WriteMessages(dem_signon, buf);

  return m_DemoFile.GetCurPos(false) - nStart;
}

void CGVTVDemoRecorder::WriteServerInfo() {
  auto data = std::make_unique<uint8_t[]>(kMessageBytes);
  bf_write buf("CGVTVDemoRecorder::WriteServerInfo", data.get(), kMessageBytes);
  CBaseServer *pServer = RecordedServer(m_pServer);

  SVC_ServerInfo serverinfo;
  m_pServer->FillServerInfo(serverinfo);
  serverinfo.WriteToBuffer(buf);

  NET_Tick tick(m_nSignonTick, 0.0f, 0.0f);
  tick.WriteToBuffer(buf);

  NET_SetConVar convars;
  SV_FillReplicatedConVars(convars);
  if (m_pServer->IsMasterProxy())
    convars.AddConVar("tv_transmitall", "1");
  convars.WriteToBuffer(buf);

  m_pServer->m_StringTables.WriteBaselines(pServer->GetMapName(), buf, SV_WriteCreateStringTable);

  NET_SignonState state(SIGNONSTATE_NEW, pServer->GetSpawnCount());
  BaseClient_SetSignonMapName(state);
  state.WriteToBuffer(buf);
  WriteMessages(dem_signon, buf);
}

void CGVTVDemoRecorder::RecordFrame(CGVTVFrame *pFrame) {
  CBaseServer *pGame = m_pServer->GetGameServer();
  CGameClient *pMaster = m_pServer->GetMasterClient();
  if (!pGame || !pMaster || !pFrame)
    return;
  auto data = std::make_unique<uint8_t[]>(kMessageBytes);
  bf_write buf("CGVTVDemo::RecordFrame", data.get(), kMessageBytes);

  const bf_write &reliable = pFrame->m_Messages[GVTV_BUF_RELIABLE];
  buf.WriteBits(reliable.GetBasePointer(), reliable.GetNumBitsWritten());

  NET_Tick tick(pFrame->m_nTickCount, host_frametime, host_frametime_stddeviation);
  tick.WriteToBuffer(buf);

  if (pGame->m_pStringTables)
    pGame->m_pStringTables->WriteUpdateMessage(nullptr, std::max(m_nSignonTick, m_nDeltaTick), buf,
                                               SV_WriteUpdateStringTable);

  CClientFrame *pDeltaFrame = m_nDeltaTick >= 0 ? m_pServer->GetClientFrame(m_nDeltaTick, true) : nullptr;
  pGame->WriteDeltaEntities(pMaster, pFrame, pDeltaFrame, buf);
  pGame->WriteTempEntities(pMaster, pFrame->m_pFrameSnapshot,
                           pDeltaFrame ? pDeltaFrame->m_pFrameSnapshot : nullptr, buf, kMaxRecordTempEnts);

  for (int nBuffer : {GVTV_BUF_SOUNDS, GVTV_BUF_VOICE, GVTV_BUF_UNRELIABLE}) {
    const bf_write &messages = pFrame->m_Messages[nBuffer];
    buf.WriteBits(messages.GetBasePointer(), messages.GetNumBitsWritten());
  }

  m_nDeltaTick = pFrame->m_nTickCount;
  WriteMessages(dem_packet, buf);
}

void CGVTVDemoRecorder::WriteMessages(unsigned char cmd, bf_write &message) {
  const int nBytes = message.GetNumBytesWritten();
  if (nBytes == 0)
    return;
  DemoPadMessageBits(message);
  if (cmd == dem_packet)
    ++m_nFrameCount;
  m_DemoFile.WriteCmdHeader(cmd, GetRecordingTick(), 0);
  m_DemoFile.WriteCmdInfo(democmdinfo_t{});
  m_DemoFile.WriteSequenceInfo(m_nSequence, m_nSequence);
  ++m_nSequence;
  m_DemoFile.WriteRawData(message.GetBasePointer(), nBytes);
  if (tv_debug.GetInt() > 1)
    Msg("Writing QuarnTV demo message %i bytes at file pos %i\n", nBytes, m_DemoFile.GetCurPos(false));
}
