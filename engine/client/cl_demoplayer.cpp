// The client's demo player: plays a demo file through the client as if a
// server sent it. A channel named "DEMO" asks ReadPacket for the packet
// records whose tick has come; the player runs the file's console
// commands, user commands, data tables, string tables and custom data
// itself. A time demo releases one packet per host frame.
#include "client/demo.h"

#include "basis0/dbg.h"
#include "basis0/platform.h"
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "basis1/pathtools.h"
#include "basis1/strtools.h"
#include "client/cdll_engine_int.h"
#include "client/cl_dll.h"
#include "client/cl_timedemo.h"
#include "client/client.h"
#include "client/splitscreen.h"
#include "console/cmd.h"
#include "host/host.h"
#include "host/host_frame.h"
#include "host/host_neighbours.h"
#include "host/host_systems.h"
#include "ibaseclientdll.h"
#include "net/net.h"
#include "net/net_chan.h"
#include "networktables/dt_recv_eng.h"
#include "networktables/networkstringtablecontainer.h"
#include "ui/enginemgui.h"

#include <memory>
#include <vector>

extern ConVar demo_debug;

ConVar demo_pauseatservertick("demo_pauseatservertick", "0", 0, "Pauses demo playback at server tick");
ConVar demo_quitafterplayback("demo_quitafterplayback", "0", 0, "Quits game after demo playback.");
ConVar demo_interpolateview("demo_interpolateview", "1", 0, "Do view interpolation during dem playback.");

namespace {

constexpr int kPacketBufferBytes = 96000;
constexpr int kTablesBufferBytes = 2 * 1024 * 1024;
// The marker of a skip that waits for the restarted file's sync tick.
constexpr int kSkipAfterSync = int(0x88000000u);

class CDemoPlayer final : public IDemoPlayer {
public:
  // The engine stops playback when the client disconnects, at the latest
  // at shutdown; by the time this runs the client library is gone.
  ~CDemoPlayer() override = default;

  CDemoFile *GetDemoFile() override { return &m_DemoFile; }
  int GetPlaybackStartTick() override { return m_nStartTick; }
  int GetPlaybackTick() override { return host_totalticks - m_nStartTick; }
  int GetTotalTicks() override { return m_DemoFile.m_DemoHeader.playback_ticks; }

  bool StartPlayback(const char *pFilename, bool bAsTimeDemo) override {
    SCR_BeginLoadingPlaque(nullptr);
    CClientState &cl = GetBaseLocalClient();
    const int nStartDemo = cl.m_nStartDemoIndex;
    Host_Disconnect(false);
    cl.m_nStartDemoIndex = nStartDemo;

    const bool bOpened = m_DemoFile.Open(pFilename, true);
    if (!bOpened || !m_DemoFile.ReadDemoHeader()) {
      if (bOpened) {
        ConMsg("Failed to read demo header.\n");
        m_DemoFile.Close();
      }
      cl.m_nStartDemoIndex = -1;
      return false;
    }
    Q_strncpy(m_szFileName, pFilename, sizeof(m_szFileName));
    ConMsg("Playing demo from %s.\n", pFilename);
    m_bPlayingBack = true;
    m_bPaused = false;
    cl.m_nSignonState = SIGNONSTATE_CONNECTED;
    m_nStartTick = m_nPreviousTick = host_totalticks;

    // On the client's socket slot, with no address: nothing is ever sent,
    // and the disconnect's shutdown closes and frees it like any channel
    // (a channel without a socket ignores its shutdown and would stay).
    INetChannel *pChannel = NET_CreateNetChannel(NS_CLIENT, nullptr, "DEMO", &cl, true);
    if (!pChannel) {
      ConMsg("CDemo::Play: failed to create demo net channel\n");
      m_DemoFile.Close();
      m_bPlayingBack = false;
      cl.m_nStartDemoIndex = -1;
      Host_Disconnect(true);
      return false;
    }
    cl.m_NetChannel = pChannel;
    pChannel->SetTimeout(-1.0f);

    m_PacketData.reset(new unsigned char[kPacketBufferBytes]);
    m_Packet = recvpacket_t{};
    m_Packet.from.SetType(NA_LOOPBACK);
    m_Packet.data = m_PacketData.get();

    cl.m_nLastSentCommand = -1;
    cl.m_nUnsentCommands = 0;
    cl.m_flConnectTime = NET_GetTime();

    m_bTimeDemo = bAsTimeDemo;
    m_nLastPacketFrame = -1;
    m_nTimingStartFrame = -1;
    m_flTimingStartTime = 0.0;
    m_flVariabilitySum = 0.0f;
    m_nSkipToTick = -1;
    m_flResumeTime = 0.0;
    m_flTimeScale = 1.0f;
    m_Callbacks.clear();
    m_CmdInfo.Reset();
    return true;
  }

  bool IsPlayingBack() override { return m_bPlayingBack; }
  bool IsPlaybackPaused() override {
    return m_bPlayingBack && m_bPaused && m_nLastPacketFrame >= 0 && !IsSkipping();
  }
  bool IsPlayingTimeDemo() override { return m_bPlayingBack && m_bTimeDemo; }
  bool IsSkipping() override { return m_bPlayingBack && m_nSkipToTick != -1; }
  bool CanSkipBackwards() override { return false; }
  void SetPlaybackTimeScale(float timescale) override { m_flTimeScale = timescale; }
  float GetPlaybackTimeScale() override { return m_flTimeScale; }

  void PausePlayback(float seconds) override {
    m_bPaused = true;
    m_flResumeTime = seconds > 0.0f ? Plat_FloatTime() + seconds : 0.0;
  }

  void SkipToTick(int tick, bool bRelative, bool bPause) override {
    if (bRelative)
      tick += GetPlaybackTick();
    if (tick < 0)
      return;
    if (tick < GetPlaybackTick()) {
      char name[DEMO_MAX_PATH];
      Q_strncpy(name, m_szFileName, sizeof(name));
      if (!StartPlayback(name, m_bTimeDemo))
        return;
      if (tick > 0)
        tick |= kSkipAfterSync;
    }
    m_nSkipToTick = tick;
    if (bPause)
      PausePlayback(-1.0f);
  }

  void ResumePlayback() override {
    m_bPaused = false;
    m_flResumeTime = 0.0;
  }

  void StopPlayback() override {
    if (!m_bPlayingBack)
      return;
    m_DemoFile.Close();
    m_bPlayingBack = false;
    m_bPaused = false;
    m_flResumeTime = 0.0;
    if (m_bTimeDemo) {
      CL_WriteTimeDemoResults(m_szFileName, m_nTimingStartFrame, m_flTimingStartTime, m_flVariabilitySum);
      m_bTimeDemo = false;
    } else {
      const int nFrames = host_framenumber - m_nTimingStartFrame;
      const double seconds = Plat_FloatTime() - m_flTimingStartTime;
      if (m_nTimingStartFrame >= 0 && seconds > 0.0)
        ConDMsg("Demo playback finished ( %.1f seconds, %i render frames, %.2f fps).\n", seconds, nFrames,
                nFrames / seconds);
    }
    m_flTimeScale = 1.0f;
    m_PacketData.reset();
    if (demo_quitafterplayback.GetBool())
      Cbuf_AddText(SplitScreen().GetActiveSplitScreenPlayerSlot(), "quit\n");
    if (g_ClientDLL)
      g_ClientDLL->OnDemoPlaybackStop();
  }

  void InterpolateViewpoint() override {
    if (!m_bPlayingBack || !m_CmdInfo.CarriesView())
      return;
    m_nPreviousTick = GetPlaybackTick();
    // The recorded view is taken as it is; smoothing between samples and
    // handing the origin to prediction come later.
    GetLocalClient(SplitScreen().GetActiveSplitScreenPlayerSlot()).m_LocalViewAngles =
        m_CmdInfo.GetViewAngles();
  }

  recvpacket_t *ReadPacket() override {
    if (!m_DemoFile.IsOpen()) {
      m_bPlayingBack = false;
      Host_EndGame(true, "Tried to read a demo message with no demo file\n");
      return nullptr;
    }
    if (CheckPausedPlayback())
      return nullptr;

    unsigned char cmd = dem_stop;
    int tick = 0;
    int nPlayerSlot = 0;
    for (;;) {
      const int nPosition = m_DemoFile.GetCurPos(true);
      m_DemoFile.ReadCmdHeader(cmd, tick, nPlayerSlot);
      if (!IsValidSlot(nPlayerSlot))
        nPlayerSlot = 0;

      if (cmd == dem_packet || cmd == dem_consolecmd || cmd == dem_usercmd || cmd == dem_customdata) {
        bool bWait;
        if (m_bTimeDemo)
          bWait = m_nLastPacketFrame == host_framenumber;
        else
          bWait = GetBaseLocalClient().m_nSignonState == SIGNONSTATE_FULL && tick > GetPlaybackTick() &&
                  !IsSkipping();
        if (bWait) {
          m_DemoFile.SeekTo(nPosition, true);
          return nullptr;
        }
      }

      switch (cmd) {
      case dem_synctick:
        m_nStartTick = m_nPreviousTick = host_totalticks;
        if (m_nSkipToTick != -1 && (m_nSkipToTick & kSkipAfterSync) == kSkipAfterSync)
          m_nSkipToTick &= ~kSkipAfterSync;
        Trace("%d dem_synctick\n", tick);
        continue;
      case dem_consolecmd: {
        CSetActiveSplitScreenPlayerGuard guard(__FILE__, __LINE__, nPlayerSlot);
        const char *pCommand = m_DemoFile.ReadConsoleCommand();
        if (!m_bPlayingBack)
          return nullptr; // a read error ended the game
        if (!pCommand)
          continue;
        Trace("%d dem_consolecmd [%s]\n", tick, pCommand);
        Cbuf_AddText(SplitScreen().GetActiveSplitScreenPlayerSlot(), pCommand);
        Cbuf_AddText(SplitScreen().GetActiveSplitScreenPlayerSlot(), "\n");
        Cbuf_Execute();
        if (!m_bPlayingBack)
          return nullptr; // the command stopped playback
        continue;
      }
      case dem_usercmd: {
        CSetActiveSplitScreenPlayerGuard guard(__FILE__, __LINE__, nPlayerSlot);
        Trace("%d dem_usercmd\n", tick);
        unsigned char data[256];
        int nLength = sizeof(data);
        const int cmdNumber = m_DemoFile.ReadUserCmd(data, nLength);
        if (!m_bPlayingBack)
          return nullptr;
        if (nLength >= 0) {
          if (g_ClientDLL) {
            bf_read buf("CDemo::ReadUserCmd", data, nLength);
            g_ClientDLL->DecodeUserCmdFromBuffer(nPlayerSlot, buf, cmdNumber);
          }
          GetBaseLocalClient().m_nLastSentCommand = cmdNumber;
        }
        continue;
      }
      case dem_datatables:
      case dem_stringtables:
        if (!ReadTables(cmd, tick))
          return nullptr;
        continue;
      case dem_customdata:
        ReadCustomData();
        if (!m_bPlayingBack)
          return nullptr;
        continue;
      case dem_stop:
        Trace("%d dem_stop\n", tick);
        for (int nSlot = SplitScreen().FirstValidSplitScreenSlot(); nSlot >= 0;
             nSlot = SplitScreen().NextValidSplitScreenSlot(nSlot))
          GetLocalClient(nSlot).Disconnect(true);
        return nullptr;
      case dem_signon:
      case dem_packet:
        break;
      default:
        continue;
      }
      break;
    }

    if (IsSkipping())
      m_nStartTick = host_totalticks - tick;
    if (cmd == dem_packet)
      m_nLastPacketFrame = host_framenumber;

    m_DemoFile.ReadCmdInfo(m_CmdInfo);
    int nSeqIn = 0, nSeqOutAck = 0;
    m_DemoFile.ReadSequenceInfo(nSeqIn, nSeqOutAck);
    if (INetChannel *pChannel = GetBaseLocalClient().m_NetChannel)
      pChannel->SetSequenceData(0, nSeqIn, nSeqOutAck);
    const int nLength = m_DemoFile.ReadRawData(m_PacketData.get(), kPacketBufferBytes);
    if (!m_bPlayingBack)
      return nullptr;
    Trace("%d network packet [%d]\n", tick, nLength);
    if (nLength <= 0)
      return nullptr; // nothing to process: the channel reads the next call

    m_Packet.received = host_elapsed;
    m_Packet.size = nLength;
    m_Packet.wiresize = nLength;
    m_Packet.message.StartReading(m_PacketData.get(), nLength);
    if (demo_debug.GetInt() > 0)
      Msg("Demo message, tick %i, %i bytes\n", GetPlaybackTick(), nLength);

    if (m_nTimingStartFrame < 0 && GetPlaybackTick() > 100) {
      m_nTimingStartFrame = host_framenumber;
      m_flTimingStartTime = Plat_FloatTime();
      m_flVariabilitySum = 0.0f;
    }
    return &m_Packet;
  }

  void ResetDemoInterpolation() override { m_bResetInterpolation = true; }

  void AddFrameVariability(float flVariability) {
    if (m_bPlayingBack && m_nTimingStartFrame >= 0)
      m_flVariabilitySum += flVariability;
  }

private:
  static bool IsValidSlot(int nSlot) { return nSlot >= 0 && nSlot < MAX_SPLITSCREEN_SLOTS; }

  // The player's trace lines, with "demo_debug" on.
  template <typename... Args> static void Trace(const char *pFormat, Args... args) {
    if (demo_debug.GetInt())
      Msg(pFormat, args...);
  }

  // Whether playback holds this frame: paused, or waiting for a server tick.
  bool CheckPausedPlayback() {
    const int nPauseTick = demo_pauseatservertick.GetInt();
    if (nPauseTick > 0 && GetBaseLocalClient().m_nServerTick >= nPauseTick) {
      PausePlayback(-1.0f);
      m_nSkipToTick = -1;
      demo_pauseatservertick.SetValue(0);
      ConMsg("Demo paused at server tick %i\n", nPauseTick);
    }
    if (IsSkipping()) {
      if (GetPlaybackTick() < m_nSkipToTick || (m_nSkipToTick & kSkipAfterSync) == kSkipAfterSync)
        return false;
      m_nSkipToTick = -1;
    }
    if (!IsPlaybackPaused())
      return false;
    if (m_flResumeTime > 0.0 && Plat_FloatTime() >= m_flResumeTime)
      ResumePlayback();
    return IsPlaybackPaused();
  }

  bool ReadTables(unsigned char cmd, int tick) {
    const bool bDataTables = cmd == dem_datatables;
    Trace(bDataTables ? "%d dem_datatables\n" : "%d dem_stringtables\n", tick);
    std::unique_ptr<unsigned char[]> data(new unsigned char[kTablesBufferBytes]);
    bf_read buf(bDataTables ? "dem_datatables" : "dem_stringtables", data.get(), kTablesBufferBytes);
    if (!m_DemoFile.ReadNetworkDataTables(&buf))
      return m_bPlayingBack; // too big: left unread, the next header decides
    if (bDataTables) {
      if (!DataTable_ParseClientTablesFromBuffer(&GetBaseLocalClient().m_ServerClassInfo, &buf,
                                                 m_DemoFile.m_DemoHeader.demoprotocol))
        Host_Error("Error parsing network data tables during demo playback.");
    } else if (!networkStringTableContainerClient ||
               !networkStringTableContainerClient->ReadStringTables(buf)) {
      Host_Error("Error parsing string tables during demo playback.");
    }
    return m_bPlayingBack;
  }

  void ReadCustomData() {
    int iIndex = 0;
    uint8_t *pData = nullptr;
    const int nLength = m_DemoFile.ReadCustomData(&iIndex, &pData);
    if (nLength < 0)
      return;
    if (iIndex == -1) {
      BindCallbacks(pData, nLength);
      return;
    }
    if (iIndex < 0 || size_t(iIndex) >= m_Callbacks.size()) {
      Warning("Unable to decode custom demo data, callback \"%s\" not found.\n", "");
      return;
    }
    const Callback &entry = m_Callbacks[size_t(iIndex)];
    if (!entry.pCallback) {
      Warning("Unable to decode custom demo data, callback \"%s\" not found.\n", entry.name.c_str());
      return;
    }
    entry.pCallback(pData, size_t(nLength));
  }

  // The name table: entry i of the file is the callback named there.
  void BindCallbacks(const uint8_t *pData, int nLength) {
    m_Callbacks.clear();
    CUtlBuffer names(pData, nLength, CUtlBuffer::READ_ONLY);
    const int nCount = names.GetInt();
    // Each name takes at least its NUL: a count beyond the bytes is damage.
    if (!names.IsValid() || nCount < 0 || nCount > names.GetBytesRemaining())
      return;
    const auto &registry = EngineClient().DemoCustomDataCallbacks();
    for (int i = 0; i < nCount; ++i) {
      char name[256];
      names.GetString(name, sizeof(name));
      if (!names.IsValid())
        break;
      Callback entry{nullptr, name};
      for (int j = 0; j < registry.Count(); ++j)
        if (registry[j].pSaveID && !Q_stricmp(registry[j].pSaveID, name))
          entry.pCallback = registry[j].pCallback;
      m_Callbacks.push_back(entry);
    }
  }

  struct Callback {
    pfnDemoCustomDataCallback pCallback;
    std::string name;
  };

  CDemoFile m_DemoFile;
  char m_szFileName[DEMO_MAX_PATH] = {};
  int m_nStartTick = 0;
  int m_nPreviousTick = 0;
  recvpacket_t m_Packet;
  std::unique_ptr<unsigned char[]> m_PacketData;
  bool m_bPlayingBack = false;
  bool m_bPaused = false;
  double m_flResumeTime = 0.0;
  float m_flTimeScale = 1.0f;
  int m_nSkipToTick = -1;
  democmdinfo_t m_CmdInfo{};
  bool m_bResetInterpolation = false;
  bool m_bTimeDemo = false;
  int m_nTimingStartFrame = -1;
  double m_flTimingStartTime = 0.0;
  float m_flVariabilitySum = 0.0f;
  int m_nLastPacketFrame = -1;
  std::vector<Callback> m_Callbacks;
};

CDemoPlayer s_ClientDemoPlayer;

} // namespace

IDemoPlayer *demoplayer = &s_ClientDemoPlayer;

bool CL_IsPlayingDemo() { return demoplayer && demoplayer->IsPlayingBack(); }

IDemoPlayer *CL_GetClientDemoPlayer() { return &s_ClientDemoPlayer; }

void CL_DemoAddFrameVariability(float flVariability) {
  s_ClientDemoPlayer.AddFrameVariability(flVariability);
}
