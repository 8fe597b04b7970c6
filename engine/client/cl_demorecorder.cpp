// The client's demo recorder. Every level's sign-on data goes into
// "demoheader.tmp" whether or not a recording runs, so that "record" can
// start at any moment: it asks for a full update, and when that arrives
// the demo file gets its header, the captured sign-on data, and from then
// on one record per received packet, user command, console command and
// custom-data item, until "stop" or the next level.
#include "client/demo.h"

#include "basis0/dbg.h"
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "basis1/interface_connect.h"
#include "basis1/pathtools.h"
#include "basis1/strtools.h"
#include "client/cdll_engine_int.h"
#include "client/cl_dll.h"
#include "client/client.h"
#include "client/splitscreen.h"
#include "console/cmd.h"
#include "filesystem.h"
#include "host/common.h"
#include "host/host.h"
#include "host/host_version.h"
#include "host/sys.h"
#include "ibaseclientdll.h"
#include "net/net.h"
#include "net/netmessages_svc.h"
#include "networktables/dt_recv_eng.h"
#include "networktables/networkstringtablecontainer.h"
#include "server_class.h"

#include <cmath>
#include <memory>

ConVar demo_recordcommands("demo_recordcommands", "1", FCVAR_CHEAT,
                           "Record commands typed at console into .dem files.");
ConVar demo_enabledemos("demo_enabledemos", "1", 0,
                        "Enable recording demos (must be set true before loading a map)");
ConVar demo_debug("demo_debug", "0", 0, "Demo debug info.");

namespace {

constexpr char kHeaderTmp[] = "demoheader.tmp";
constexpr int kMessageBufferBytes = 96000;
constexpr int kServerClassesBytes = 2 * 1024 * 1024;

class CDemoRecorder final : public IDemoRecorder {
public:
  CDemoFile *GetDemoFile() override { return &m_DemoFile; }

  int GetRecordingTick() override { return CurrentTick() - m_nStartTick; }

  void StartRecording(const char *pFilename, bool) override {
    Q_strncpy(m_szDemoBaseName, pFilename, sizeof(m_szDemoBaseName));
    m_bRecording = true;
    m_nDemoNumber = 1;
    m_bResetInterpolation = false;
    GetBaseLocalClient().RequestCompleteUpdate("recording demo");
  }

  void SetSignonState(int state) override {
    if ((demoplayer && demoplayer->IsPlayingBack()) || !demo_enabledemos.GetBool())
      return;
    if (state == SIGNONSTATE_NEW) {
      if (m_DemoFile.IsOpen()) {
        CloseDemoFile();
        ++m_nDemoNumber;
      }
      StartupDemoHeader();
    } else if (state == SIGNONSTATE_SPAWN) {
      m_bCloseDemoFile = true;
    } else if (state == SIGNONSTATE_FULL && m_bRecording) {
      StartupDemoFile();
    }
  }

  bool IsRecording() override { return m_bRecording; }
  void PauseRecording() override {}
  void ResumeRecording() override {}

  void StopRecording() override {
    if (!m_bRecording)
      return;
    m_pMessages.reset();
    CloseDemoFile();
    m_bRecording = false;
    m_nDemoNumber = 0;
  }

  void RecordCommand(const char *pCommandLine) override {
    if (!IsRecording() || !pCommandLine || !pCommandLine[0] || !demo_recordcommands.GetInt())
      return;
    m_DemoFile.WriteConsoleCommand(pCommandLine, GetRecordingTick(),
                                   SplitScreen().GetActiveSplitScreenPlayerSlot());
  }

  void RecordUserInput(int cmdNumber) override {
    if (!m_DemoFile.IsOpen() || m_bHeaderPhase || !g_ClientDLL)
      return;
    unsigned char data[256];
    bf_write buf("CDemo::WriteUserCmd", data, sizeof(data));
    const int nSlot = SplitScreen().GetActiveSplitScreenPlayerSlot();
    g_ClientDLL->EncodeUserCmdToBuffer(nSlot, buf, cmdNumber);
    const int nBytes =
        buf.GetNumBytesWritten() < DEMO_MAX_USERCMD ? buf.GetNumBytesWritten() : DEMO_MAX_USERCMD;
    m_DemoFile.WriteUserCmd(cmdNumber, data, nBytes, GetRecordingTick(), nSlot);
  }

  void RecordMessages(bf_read &data, int bits) override {
    if (m_pMessages && bits > 0)
      m_pMessages->WriteBitsFromBuffer(&data, bits);
  }

  void RecordPacket() override {
    if (m_pMessages) {
      WriteMessages(*m_pMessages);
      m_pMessages->Reset();
    }
    if (m_bCloseDemoFile)
      CloseDemoFile();
  }

  void RecordServerClasses(ServerClass *pClasses) override {
    if (!m_DemoFile.IsOpen())
      return;
    std::unique_ptr<unsigned char[]> data(new unsigned char[kServerClassesBytes]);
    bf_write buf("CDemoRecorder::RecordServerClasses", data.get(), kServerClassesBytes);
    DataTable_WriteSendTablesBuffer(pClasses, &buf);
    DataTable_WriteClassInfos(pClasses, &buf);
    if (buf.IsOverflowed())
      Sys_Error("unable to record server classes\n");
    m_DemoFile.WriteNetworkDataTables(buf, GetRecordingTick());
  }

  void RecordStringTables() override {
    if (!m_DemoFile.IsOpen() || !networkStringTableContainerClient)
      return;
    std::unique_ptr<unsigned char[]> data(new unsigned char[kServerClassesBytes]);
    bf_write buf("CDemoRecorder::RecordStringTables", data.get(), kServerClassesBytes);
    networkStringTableContainerClient->WriteStringTables(buf);
    if (buf.IsOverflowed())
      Sys_Error("unable to record server classes\n");
    m_DemoFile.WriteStringTables(buf, GetRecordingTick());
  }

  void RecordCustomData(int iCallbackIndex, const void *pData, size_t iDataLength) override {
    if (m_DemoFile.IsOpen() && !m_bHeaderPhase && iDataLength <= size_t(INT32_MAX))
      m_DemoFile.WriteCustomData(iCallbackIndex, pData, int(iDataLength), GetRecordingTick());
  }

  void ResetDemoInterpolation() override { m_bResetInterpolation = true; }

private:
  // Single player counts the server's ticks as received; with more players
  // the network clock decides.
  int CurrentTick() const {
    const CClientState &cl = GetBaseLocalClient();
    if (cl.m_nMaxClients < 2)
      return cl.m_nServerTick;
    return int(std::lround(NET_GetTime() / double(host_state.interval_per_tick)));
  }

  void StartupDemoHeader() {
    CloseDemoFile();
    if (!m_DemoFile.Open(kHeaderTmp, false)) {
      ConDMsg("ERROR: couldn't open temporary header file.\n");
      return;
    }
    m_bHeaderPhase = true;
    CreateMessageBuffer("DemoHeaderWriteBuffer");
  }

  void CreateMessageBuffer(const char *pDebugName) {
    m_MessageData.reset(new unsigned char[kMessageBufferBytes]);
    m_pMessages = std::make_unique<bf_write>(pDebugName, m_MessageData.get(), kMessageBufferBytes);
  }

  void StartupDemoFile() {
    if (m_DemoFile.IsOpen())
      return;
    if (!demo_enabledemos.GetBool()) {
      Warning(
          "DEMO: cannot start recording a demo (set 'demo_enabledemos' to 1 and restart the map to enable "
          "demos)\n");
      return;
    }
    char name[DEMO_MAX_PATH];
    if (m_nDemoNumber < 2)
      Q_snprintf(name, sizeof(name), "%s.dem", m_szDemoBaseName);
    else
      Q_snprintf(name, sizeof(name), "%s_%i.dem", m_szDemoBaseName, m_nDemoNumber);
    if (!m_DemoFile.Open(name, false))
      return;
    FileHandle_t hHeader = g_pFullFileSystem ? g_pFullFileSystem->Open(kHeaderTmp, "rb") : nullptr;
    if (!hHeader) {
      ConMsg("StartupDemoFile: couldn't open demo file header.\n");
      m_DemoFile.Close();
      return;
    }
    CreateMessageBuffer("DemoFileWriteBuffer");

    const CClientState &cl = GetBaseLocalClient();
    demoheader_t &header = m_DemoFile.m_DemoHeader;
    header = demoheader_t{};
    header.demoprotocol = DEMO_PROTOCOL;
    header.networkprotocol = GetHostVersion();
    Q_strncpy(header.demofilestamp, DEMO_HEADER_ID, sizeof(header.demofilestamp));
    Q_strncpy(header.mapname, cl.m_szLevelBaseName, sizeof(header.mapname));
    Q_FileBase(COM_GetModDirectory(), header.gamedirectory, sizeof(header.gamedirectory));
    const ConnectAddressList &addresses = cl.GetConnectAddresses();
    Q_strncpy(header.servername, addresses.Count() ? addresses[0].m_Address.Get() : "",
              sizeof(header.servername));
    const ConVar *pName = g_pCVar ? g_pCVar->FindVar("name") : nullptr;
    const char *pPlayer = !pName                                    ? ""
                          : pName->IsFlagSet(FCVAR_NEVER_AS_STRING) ? "FCVAR_NEVER_AS_STRING"
                                                                    : pName->GetString();
    Q_strncpy(header.clientname, pPlayer, sizeof(header.clientname));
    const int nSignonLength = int(g_pFullFileSystem->Size(hHeader));
    header.signonlength = nSignonLength;

    m_DemoFile.WriteDemoHeader();
    m_DemoFile.WriteFileBytes(hHeader, nSignonLength);
    g_pFullFileSystem->Close(hHeader);

    m_nFrameCount = 0;
    m_bHeaderPhase = false;
    m_nStartTick = CurrentTick();

    m_DemoFile.WriteCmdHeader(dem_synctick, 0, 0);
    WriteCallbackNames();
    RecordStringTables();
    Demo_RecordDemoConVars([this](const char *pLine) {
      if (Q_strlen(pLine) < DEMO_MAX_PATH)
        m_DemoFile.WriteConsoleCommand(pLine, GetRecordingTick(), 0);
    });
    // Decals already on the world go here once the decal system keeps them.
    if (g_ClientDLL)
      g_ClientDLL->HudReset();
    WriteSplitScreenPlayers();
    GetBaseLocalClient().SendServerCommand("demorestart");
    ConMsg("Recording to %s...\n", name);
  }

  void WriteCallbackNames() {
    const auto &callbacks = EngineClient().DemoCustomDataCallbacks();
    if (callbacks.Count() == 0)
      return;
    CUtlBuffer names;
    names.PutInt(callbacks.Count());
    for (int i = 0; i < callbacks.Count(); ++i)
      names.PutString(callbacks[i].pSaveID ? callbacks[i].pSaveID : "");
    m_DemoFile.WriteCustomData(-1, names.Base(), names.TellPut(), 0);
  }

  void WriteSplitScreenPlayers() {
    if (SplitScreen().GetUserCount() < 2)
      return;
    std::unique_ptr<unsigned char[]> data(new unsigned char[kMessageBufferBytes]);
    bf_write buf("DemoFileWriteSplitScreenPlayers", data.get(), kMessageBufferBytes);
    for (int nSlot = SplitScreen().NextValidSplitScreenSlot(0); nSlot >= 0;
         nSlot = SplitScreen().NextValidSplitScreenSlot(nSlot)) {
      SVC_SplitScreen msg;
      msg.m_Type = MSG_SPLITSCREEN_ADDUSER;
      msg.m_nSlot = nSlot;
      msg.m_nPlayerIndex = SplitScreen().GetSplitScreenPlayer(nSlot);
      msg.WriteToBuffer(buf);
    }
    WriteMessages(buf);
  }

  democmdinfo_t BuildCmdInfo() {
    democmdinfo_t info{};
    if (m_bResetInterpolation) {
      info.flags = democmdinfo_t::FDEMO_NOINTERP;
      m_bResetInterpolation = false;
    }
    // The predicted view origin joins once prediction reports it.
    const int nSlot = SplitScreen().GetActiveSplitScreenPlayerSlot();
    info.viewAngles = GetLocalClient(nSlot).m_LocalViewAngles;
    info.localViewAngles = info.viewAngles;
    return info;
  }

  void WriteMessages(bf_write &message) {
    if (!m_DemoFile.IsOpen() || message.GetNumBytesWritten() == 0)
      return;
    DemoPadMessageBits(message);
    unsigned char cmd = dem_signon;
    if (!m_bHeaderPhase) {
      cmd = dem_packet;
      ++m_nFrameCount;
    }
    m_DemoFile.WriteCmdHeader(cmd, GetRecordingTick(), 0);
    m_DemoFile.WriteCmdInfo(BuildCmdInfo());
    int nOut = 0, nIn = 0, nOutAck = 0;
    if (INetChannel *pChannel = GetBaseLocalClient().m_NetChannel)
      pChannel->GetSequenceData(nOut, nIn, nOutAck);
    m_DemoFile.WriteSequenceInfo(nIn, nOutAck);
    m_DemoFile.WriteRawData(message.GetBasePointer(), message.GetNumBytesWritten());
    if (demo_debug.GetInt() > 0)
      Msg("Writing demo message %i bytes at file pos %i\n", message.GetNumBytesWritten(),
          m_DemoFile.GetCurPos(false));
  }

  void CloseDemoFile() {
    if (m_DemoFile.IsOpen()) {
      if (!m_bHeaderPhase) {
        const int nTick = GetRecordingTick();
        m_DemoFile.WriteCmdHeader(dem_stop, nTick, 0);
        demoheader_t &header = m_DemoFile.m_DemoHeader;
        header.playback_ticks = nTick;
        header.playback_time = float(nTick) * host_state.interval_per_tick;
        header.playback_frames = m_nFrameCount;
        m_DemoFile.WriteDemoHeader();
        ConMsg("Completed demo, recording time %.1f, game frames %i.\n", double(header.playback_time),
               m_nFrameCount);
      }
      if (demo_debug.GetInt())
        ConMsg("Closed demo file, %i bytes.\n", m_DemoFile.GetSize());
      m_DemoFile.Close();
    }
    m_pMessages.reset();
    m_MessageData.reset();
    m_bHeaderPhase = false;
    m_bCloseDemoFile = false;
  }

  CDemoFile m_DemoFile;
  int m_nStartTick = 0;
  char m_szDemoBaseName[DEMO_MAX_PATH] = {};
  bool m_bHeaderPhase = false;
  bool m_bCloseDemoFile = false;
  bool m_bRecording = false;
  int m_nDemoNumber = 0;
  int m_nFrameCount = 0;
  std::unique_ptr<unsigned char[]> m_MessageData;
  std::unique_ptr<bf_write> m_pMessages;
  bool m_bResetInterpolation = false;
};

CDemoRecorder s_ClientDemoRecorder;

// "record" and "_record": the checks in their order, then the name.
void Record(const char *pName, bool bIncremental) {
  if (!g_ClientDLL) {
    ConMsg("Can't record on dedicated server.\n");
    return;
  }
  if (demorecorder->IsRecording()) {
    ConMsg("Already recording.\n");
    return;
  }
  if (demoplayer && demoplayer->IsPlayingBack()) {
    ConMsg("Can't record during demo playback.\n");
    return;
  }
  if (!COM_IsValidPath(pName)) {
    ConMsg("record %s: invalid path.\n", pName);
    return;
  }
  char error[DEMO_MAX_PATH] = {};
  if (!g_ClientDLL->CanRecordDemo(error, sizeof(error))) {
    ConMsg("%s\n", error);
    return;
  }
  char base[DEMO_MAX_PATH];
  V_StripExtension(pName, base, sizeof(base));
  if (bIncremental) {
    char candidate[DEMO_MAX_PATH + 8];
    Q_snprintf(candidate, sizeof(candidate), "%s.dem", base);
    if (g_pFullFileSystem && g_pFullFileSystem->FileExists(candidate)) {
      int i = 0;
      for (; i < 1000; ++i) {
        Q_snprintf(candidate, sizeof(candidate), "%s%03i.dem", base, i);
        if (!g_pFullFileSystem->FileExists(candidate))
          break;
      }
      if (i == 1000) {
        ConMsg("Unable to find a valid incremental demo filename for %s, try clearing the directory of "
               "%snnn.dem\n",
               pName, base);
        return;
      }
      V_StripExtension(candidate, base, sizeof(base));
    }
  }
  g_ClientDLL->OnDemoRecordStart(base);
  demorecorder->StartRecording(base, bIncremental);
}

void Record_f(const CCommand &args) {
  if (args.ArgC() != 2 && args.ArgC() != 3) {
    ConMsg("record <demoname> [incremental]\n");
    return;
  }
  Record(args[1], args.ArgC() == 3 && !Q_stricmp(args[2], "incremental"));
}

void RecordIncremental_f(const CCommand &args) {
  if (args.ArgC() != 2) {
    ConMsg("_record <demoname>\n");
    return;
  }
  Record(args[1], true);
}

void Stop_f(const CCommand &) {
  if (Cmd_Source() != src_command)
    return;
  if (!demorecorder->IsRecording()) {
    ConDMsg("Not recording a demo.\n");
    return;
  }
  demorecorder->StopRecording();
  if (g_ClientDLL)
    g_ClientDLL->OnDemoRecordStop();
}

ConCommand s_Record("record", Record_f, "Record a demo.", FCVAR_DONTRECORD);
ConCommand s_RecordIncremental("_record", RecordIncremental_f, "Record a demo incrementally.",
                               FCVAR_DONTRECORD);
ConCommand s_Stop("stop", Stop_f, "Finish recording demo.");

} // namespace

IDemoRecorder *demorecorder = &s_ClientDemoRecorder;
