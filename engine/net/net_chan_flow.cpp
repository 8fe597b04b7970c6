// The channel's flow statistics: one record per direction holding the last
// 128 datagrams (indexed by sequence & 127) and running averages recomputed
// four times a second.
#include "net_chan.h"

#include <algorithm>
#include <cfloat>
#include <cstring>

namespace {

constexpr float FLOW_INTERVAL = 0.25f; // seconds between average updates
constexpr float FLOW_AVG = 0.75f;      // weight of the old value

bool ValidFlow(int flow) { return flow >= 0 && flow < MAX_FLOWS; }

} // namespace

void CNetChan::FlowReset() {
  for (netflow_t &flow : m_DataFlow)
    flow = netflow_t();
  memset(m_MsgStats, 0, sizeof(m_MsgStats));
}

void CNetChan::FlowNewPacket(int flow, int seqnr, int acknr, int nChoked, int nDropped, int nSize) {
  netflow_t *pflow = &m_DataFlow[flow];
  const float now = float(NET_GetTime());

  if (seqnr > pflow->currentindex) {
    // Only the last 128 frames exist; older ones in a long gap are overwritten.
    const int first = std::max(pflow->currentindex + 1, seqnr - NET_FRAMES_BACKUP + 1);
    // 64-bit, so that a sequence number of INT_MAX from the peer ends the loop.
    for (int64_t i = first; i <= seqnr; ++i) {
      const int nBackTrack = int(seqnr - i);
      netframe_header_t *header = &pflow->frame_headers[i & NET_FRAMES_MASK];
      netframe_t *frame = &pflow->frames[i & NET_FRAMES_MASK];
      header->time = now;
      header->valid = 0;
      header->size = 0;
      header->latency = -1.0f;
      header->choked = 0;
      frame->avg_latency = m_DataFlow[FLOW_OUTGOING].avglatency;
      frame->dropped = 0;
      frame->m_flInterpolationAmount = 0.0f;
      memset(frame->msggroups, 0, sizeof(frame->msggroups));
      if (nBackTrack < nChoked + nDropped) {
        // The newest frames of the gap were choked by the peer, the ones
        // before them lost (the frame of seqnr itself is set below).
        if (nBackTrack < nChoked)
          header->choked = 1;
        else
          frame->dropped = 1;
      }
    }
    netframe_header_t *header = &pflow->frame_headers[seqnr & NET_FRAMES_MASK];
    netframe_t *frame = &pflow->frames[seqnr & NET_FRAMES_MASK];
    header->choked = uint16_t(nChoked);
    header->size = nSize;
    header->valid = 1;
    frame->dropped = nDropped;
    frame->avg_latency = m_DataFlow[FLOW_OUTGOING].avglatency;
    frame->m_flInterpolationAmount = m_flInterpolationAmount;
  }

  pflow->totalpackets++;
  pflow->currentindex = seqnr;
  pflow->currentframe = &pflow->frames[seqnr & NET_FRAMES_MASK];

  // The latency of the datagram this one acknowledges.
  netflow_t *pother = &m_DataFlow[flow == FLOW_OUTGOING ? FLOW_INCOMING : FLOW_OUTGOING];
  if (acknr > pother->currentindex - NET_FRAMES_BACKUP && acknr <= pother->currentindex) {
    netframe_header_t *header = &pother->frame_headers[acknr & NET_FRAMES_MASK];
    if (header->valid && header->latency == -1.0f)
      header->latency = std::max(0.0f, now - header->time);
  }
}

void CNetChan::FlowUpdate(int flow, int addbytes) {
  netflow_t *pflow = &m_DataFlow[flow];
  pflow->totalbytes += addbytes;
  const float now = float(NET_GetTime());
  if (pflow->nextcompute > now)
    return;
  pflow->nextcompute = now + FLOW_INTERVAL;

  int totalvalid = 0, totalinvalid = 0, totalbytes = 0, totalchoked = 0, latencycount = 0;
  float totallatency = 0.0f;
  float starttime = FLT_MAX, endtime = 0.0f;
  for (const netframe_header_t &header : pflow->frame_headers) {
    if (!header.valid) {
      ++totalinvalid;
      continue;
    }
    ++totalvalid;
    totalchoked += header.choked;
    totalbytes += header.size;
    starttime = std::min(starttime, header.time);
    endtime = std::max(endtime, header.time);
    if (header.latency > -1.0f) {
      totallatency += header.latency;
      ++latencycount;
    }
  }

  const float totaltime = endtime - starttime;
  if (totalvalid > 0 && totaltime > 0.0f) {
    pflow->avgbytespersec = FLOW_AVG * pflow->avgbytespersec + (1.0f - FLOW_AVG) * (float(totalbytes) / totaltime);
    pflow->avgpacketspersec =
        FLOW_AVG * pflow->avgpacketspersec + (1.0f - FLOW_AVG) * (float(totalvalid) / totaltime);
  }
  const int totalPackets = totalvalid + totalinvalid;
  if (totalPackets > 0) {
    const float loss = float(totalinvalid - totalchoked) / float(totalPackets);
    pflow->avgloss = std::max(0.0f, FLOW_AVG * pflow->avgloss + (1.0f - FLOW_AVG) * loss);
    pflow->avgchoke = FLOW_AVG * pflow->avgchoke + (1.0f - FLOW_AVG) * (float(totalchoked) / float(totalPackets));
  }
  if (latencycount > 0) {
    const float mean = totallatency / float(latencycount);
    pflow->latency = mean;
    pflow->avglatency = FLOW_AVG * pflow->avglatency + (1.0f - FLOW_AVG) * mean;
  }
}

const netframe_header_t *CNetChan::FrameHeader(int flow, int frame_number) const {
  if (!ValidFlow(flow))
    return nullptr;
  return &m_DataFlow[flow].frame_headers[frame_number & NET_FRAMES_MASK];
}

const netframe_t *CNetChan::Frame(int flow, int frame_number) const {
  if (!ValidFlow(flow))
    return nullptr;
  return &m_DataFlow[flow].frames[frame_number & NET_FRAMES_MASK];
}

float CNetChan::GetLatency(int flow) const { return ValidFlow(flow) ? m_DataFlow[flow].latency : 0.0f; }
float CNetChan::GetAvgLatency(int flow) const { return ValidFlow(flow) ? m_DataFlow[flow].avglatency : 0.0f; }
float CNetChan::GetAvgLoss(int flow) const { return ValidFlow(flow) ? m_DataFlow[flow].avgloss : 0.0f; }
float CNetChan::GetAvgChoke(int flow) const { return ValidFlow(flow) ? m_DataFlow[flow].avgchoke : 0.0f; }
float CNetChan::GetAvgData(int flow) const { return ValidFlow(flow) ? m_DataFlow[flow].avgbytespersec : 0.0f; }
float CNetChan::GetAvgPackets(int flow) const { return ValidFlow(flow) ? m_DataFlow[flow].avgpacketspersec : 0.0f; }
int CNetChan::GetTotalData(int flow) const { return ValidFlow(flow) ? m_DataFlow[flow].totalbytes : 0; }
int CNetChan::GetTotalPackets(int flow) const { return ValidFlow(flow) ? m_DataFlow[flow].totalpackets : 0; }

int CNetChan::GetSequenceNr(int flow) const {
  if (flow == FLOW_OUTGOING)
    return m_nOutSequenceNr;
  if (flow == FLOW_INCOMING)
    return m_nInSequenceNr;
  return 0;
}

bool CNetChan::IsValidPacket(int flow, int frame_number) const {
  const netframe_header_t *header = FrameHeader(flow, frame_number);
  return header && header->valid != 0;
}

float CNetChan::GetPacketTime(int flow, int frame_number) const {
  const netframe_header_t *header = FrameHeader(flow, frame_number);
  return header ? header->time : 0.0f;
}

int CNetChan::GetPacketBytes(int flow, int frame_number, int group) const {
  const netframe_header_t *header = FrameHeader(flow, frame_number);
  if (!header || group < 0 || group > NET_GROUP_TOTAL)
    return 0;
  if (group == NET_GROUP_TOTAL)
    return header->size;
  return (Frame(flow, frame_number)->msggroups[group] + 7) / 8;
}

float CNetChan::GetCommandInterpolationAmount(int flow, int frame_number) const {
  const netframe_t *frame = Frame(flow, frame_number);
  return frame ? frame->m_flInterpolationAmount : 0.0f;
}

void CNetChan::GetPacketResponseLatency(int flow, int frame_number, int *pnLatencyMsecs, int *pnChoke) const {
  const netframe_header_t *header = FrameHeader(flow, frame_number);
  const netframe_t *frame = Frame(flow, frame_number);
  if (!header)
    return;
  if (pnLatencyMsecs)
    *pnLatencyMsecs = frame->dropped ? 9999 : int(frame->avg_latency * 1000.0f);
  if (pnChoke)
    *pnChoke = header->choked;
}
