// Loading a recorded demo into the relay ("editdemo"): the whole file is read
// at once through a channel named "DEMO" whose handler is the relay client
// state, so the recorded messages build the relay's tables and stored frames
// exactly as an upstream's would.
//
// The file is outside input: every block is read into storage of a fixed
// size, and a damaged record ends the loading with a message instead of
// letting the next record header be read from inside a block.
#include "gvtvserver.h"

#include "basis0/dbg.h"
#include "basis0/platform.h"
#include "host/host.h"
#include "host/host_frame.h"
#include "net/net.h"
#include "net/net_chan.h"
#include "net/netmessages_net.h"
#include "networktables/dt_recv_eng.h"

#include <memory>

namespace {

constexpr int kPacketBytes = 96000;       // a signon or packet record's messages
constexpr int kUserCmdBytes = 256;        // ignored, but read within bounds
constexpr int kDataTablesBytes = 65536;   // "dem_datatables"
constexpr int kStringTablesBytes = 524288; // "dem_stringtables"

} // namespace

int CGVTVServer::GetPlaybackTick() { return host_totalticks - m_nStartTick; }

bool CGVTVServer::StartPlayback(const char *pFilename, bool /*bAsTimeDemo*/) {
  Clear();
  // A demo loaded before is let go: only one is held.
  m_bPlayingBack = false;
  if (m_DemoFile.IsOpen())
    m_DemoFile.Close();

  if (!m_DemoFile.Open(pFilename, true))
    return false;
  if (!m_DemoFile.ReadDemoHeader()) {
    ConMsg("Failed to read demo header.\n");
    m_DemoFile.Close();
    return false;
  }

  // No socket and no address: nothing is ever sent, and a disconnect of the
  // client state while loading leaves the channel to be closed here.
  INetChannel *pChannel = NET_CreateNetChannel(-1, nullptr, "DEMO", &m_ClientState, true);
  if (!pChannel) {
    ConMsg("CDemo::Play: failed to create demo net channel\n");
    m_DemoFile.Close();
    return false;
  }
  pChannel->SetTimeout(-1.0f);
  m_ClientState.m_NetChannel = pChannel;
  // The recorded sign-on expects a connection, and its data tables need
  // receive tables to decode with.
  m_ClientState.m_nSignonState = SIGNONSTATE_CONNECTED;
  BuildOwnRecvTables();

  m_bPlayingBack = true;
  ConMsg("Reading complete demo file at once...\n");
  const double flStart = Plat_FloatTime();
  const bool bComplete = ReadDemoRecords(pChannel);
  ConMsg("Reading time :%.4f\n", Plat_FloatTime() - flStart);

  NET_CloseNetChannel(static_cast<CNetChan *>(pChannel), true);
  m_ClientState.m_NetChannel = nullptr;
  return bComplete;
}

bool CGVTVServer::ReadDemoRecords(INetChannel *pChannel) {
  std::unique_ptr<unsigned char[]> packetData(new unsigned char[kPacketBytes]);
  for (;;) {
    unsigned char cmd = dem_stop;
    int tick = 0, nPlayerSlot = 0;
    m_DemoFile.ReadCmdHeader(cmd, tick, nPlayerSlot);
    bool bRead = true;
    switch (cmd) {
    case dem_stop:
      return true;
    case dem_signon:
    case dem_packet: {
      int nSeqIn = 0, nSeqOutAck = 0;
      m_DemoFile.ReadCmdInfo(m_LastCmdInfo);
      m_DemoFile.ReadSequenceInfo(nSeqIn, nSeqOutAck);
      const int nLength = m_DemoFile.ReadRawData(packetData.get(), kPacketBytes);
      bRead = nLength >= 0;
      if (nLength > 0) {
        recvpacket_t packet;
        packet.from.SetType(NA_LOOPBACK);
        packet.received = host_elapsed;
        packet.data = packetData.get();
        packet.size = nLength;
        packet.wiresize = nLength;
        packet.message.StartReading(packetData.get(), nLength);
        pChannel->ProcessPacket(&packet, false);
      }
      break;
    }
    case dem_synctick:
      m_nStartTick = host_totalticks;
      break;
    case dem_consolecmd: {
      const char *pCommand = m_DemoFile.ReadConsoleCommand();
      bRead = pCommand != nullptr;
      if (pCommand) {
        NET_StringCmd msg(pCommand);
        m_ClientState.ProcessStringCmd(&msg);
      }
      break;
    }
    case dem_usercmd: {
      unsigned char userCmd[kUserCmdBytes];
      int nLength = kUserCmdBytes;
      m_DemoFile.ReadUserCmd(userCmd, nLength);
      bRead = nLength >= 0;
      break;
    }
    case dem_datatables: {
      std::unique_ptr<unsigned char[]> data(new unsigned char[kDataTablesBytes]);
      bf_read buf("dem_datatables", data.get(), kDataTablesBytes);
      bRead = m_DemoFile.ReadNetworkDataTables(&buf);
      if (bRead && !DataTable_ParseClientTablesFromBuffer(&m_ClientState.m_ServerClassInfo, &buf,
                                                          m_DemoFile.m_DemoHeader.demoprotocol)) {
        Host_Error("Error parsing network data tables during demo playback.");
        return false;
      }
      break;
    }
    case dem_stringtables: {
      std::unique_ptr<unsigned char[]> data(new unsigned char[kStringTablesBytes]);
      bf_read buf("dem_stringtables", data.get(), kStringTablesBytes);
      bRead = m_DemoFile.ReadNetworkDataTables(&buf);
      // The relay's own tables: the sign-on records created them there (the
      // client's container of a dedicated relay holds none).
      if (bRead && (!m_ClientState.m_StringTableContainer ||
                    !m_ClientState.m_StringTableContainer->ReadStringTables(buf))) {
        Host_Error("Error parsing string tables during demo playback.");
        return false;
      }
      break;
    }
    case dem_customdata:
    default:
      bRead = m_DemoFile.ReadCustomData(nullptr, nullptr) >= 0;
      break;
    }
    // A block that does not fit or ends the file leaves the read position
    // inside the record; a demo the relay refused has disconnected it.
    if (!bRead || !m_DemoFile.IsOpen() || m_ClientState.m_NetChannel != pChannel) {
      ConMsg("Demo file %s is damaged at tick %i.\n", m_DemoFile.GetFileName(), tick);
      return false;
    }
  }
}
