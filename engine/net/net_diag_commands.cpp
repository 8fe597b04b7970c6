// "net_status" and "net_channels": what the network layer and its channels
// are doing, for people at the console. Channels are read through
// INetChannel only, under the channel-list lock.
#include "host/common.h"
#include "net_diag.h"
#include "net_local.h"

#include "basis1/ccommand.h"
#include "inetchannel.h"

namespace {

struct NetTotals_t {
  int nChannels = 0;
  float latency[MAX_FLOWS] = {};
  float loss[MAX_FLOWS] = {};
  float packets[MAX_FLOWS] = {};
  float data[MAX_FLOWS] = {};
};

void NET_Status(const CCommand &) {
  NetTotals_t totals;
  NET_ForEachNetChannel([&totals](INetSocketChannel *chan) {
    const INetChannel *pChannel = chan->GetNetChannel();
    if (!pChannel)
      return true;
    ++totals.nChannels;
    for (int flow = 0; flow < MAX_FLOWS; ++flow) {
      totals.latency[flow] += pChannel->GetAvgLatency(flow);
      totals.loss[flow] += pChannel->GetAvgLoss(flow);
      totals.packets[flow] += pChannel->GetAvgPackets(flow);
      totals.data[flow] += pChannel->GetAvgData(flow);
    }
    return true;
  });

  Msg("Net status for host %s:\n", NET_LocalAddress().ToString(true));
  Msg("- Config: %s, %s, %i connections\n", NET_IsMultiplayer() ? "Multiplayer" : "Singleplayer",
      NET_IsDedicated() ? "dedicated" : "listen", totals.nChannels);
  Msg("- Ports: ");
  for (int sock = 0; sock < MAX_SOCKETS; ++sock)
    Msg("%s%d %u, ", NET_SocketShortName(sock), sock, unsigned(NET_GetUDPPort(sock)));
  Msg("%d total.\n", MAX_SOCKETS);

  const int n = totals.nChannels;
  if (n == 0)
    return;
  const float kB = 1024.0f;
  Msg("- Latency: avg out %.2fs, in %.2fs\n", totals.latency[FLOW_OUTGOING] / n, totals.latency[FLOW_INCOMING] / n);
  Msg("- Loss:    avg out %.1f, in %.1f\n", totals.loss[FLOW_OUTGOING] / n, totals.loss[FLOW_INCOMING] / n);
  Msg("- Packets: net total out  %.1f/s, in %.1f/s\n", totals.packets[FLOW_OUTGOING],
      totals.packets[FLOW_INCOMING]);
  Msg("           per client out %.1f/s, in %.1f/s\n", totals.packets[FLOW_OUTGOING] / n,
      totals.packets[FLOW_INCOMING] / n);
  Msg("- Data:    net total out  %.1f, in %.1f kB/s\n", totals.data[FLOW_OUTGOING] / kB,
      totals.data[FLOW_INCOMING] / kB);
  Msg("           per client out %.1f, in %.1f kB/s\n", totals.data[FLOW_OUTGOING] / kB / n,
      totals.data[FLOW_INCOMING] / kB / n);
}

void PrintChannel(INetChannel *pChannel) {
  Msg("NetChannel '%s':\n", pChannel->GetName());
  Msg("- remote IP: %s\n", pChannel->GetAddress());
  Msg("- online: %s\n", COM_FormatSeconds(int(pChannel->GetTimeConnected())));
  Msg("- reliable: %s\n", pChannel->HasPendingReliableData() ? "pending data" : "available");
  Msg("- latency: %.1f, loss %.2f\n", pChannel->GetAvgLatency(FLOW_OUTGOING), pChannel->GetAvgLoss(FLOW_INCOMING));
  Msg("- packets: in %.1f/s, out %.1f/s\n", pChannel->GetAvgPackets(FLOW_INCOMING),
      pChannel->GetAvgPackets(FLOW_OUTGOING));
  Msg("- choke: in %.2f, out %.2f\n", pChannel->GetAvgChoke(FLOW_INCOMING), pChannel->GetAvgChoke(FLOW_OUTGOING));
  Msg("- flow: in %.1f, out %.1f kB/s\n", pChannel->GetAvgData(FLOW_INCOMING) / 1024.0f,
      pChannel->GetAvgData(FLOW_OUTGOING) / 1024.0f);
  Msg("- total: in %.1f, out %.1f MB\n\n", pChannel->GetTotalData(FLOW_INCOMING) / 1048576.0f,
      pChannel->GetTotalData(FLOW_OUTGOING) / 1048576.0f);
}

void NET_Channels(const CCommand &) {
  int nPrinted = 0;
  NET_ForEachNetChannel([&nPrinted](INetSocketChannel *chan) {
    if (INetChannel *pChannel = chan->GetNetChannel()) {
      PrintChannel(pChannel);
      ++nPrinted;
    }
    return true;
  });
  if (nPrinted == 0)
    Msg("No active net channels.\n");
}

ConCommand net_status("net_status", NET_Status, "Shows current network status");
ConCommand net_channels("net_channels", NET_Channels, "Shows net channel info");

} // namespace
