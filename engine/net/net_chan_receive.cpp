// Receiving: the datagram header (sequence, acknowledgement, checksum,
// reliable state), and the dispatch of the messages inside a datagram or a
// completed reliable block to the registered message objects.
#include "net_chan.h"

#include "net_diag.h"
#include "net_download_rules.h"
#include "net_local.h"
#include "net_socketmgr.h"

#include "client/demo.h"

#include "basis1/strtools.h"
#include "color.h"

#include <algorithm>

namespace {

const char *const kControlNames[] = {"net_NOP", "net_Disconnect", "net_File"};

// "0..." is off; "1" or a message name turns the switch on for it.
bool SwitchNames(const char *pSwitch, const char *pName) {
  return pSwitch && (pSwitch[0] == '1' && pSwitch[1] == 0 ? true : !Q_stricmp(pSwitch, pName));
}

} // namespace

bool CNetChan::ShouldTrace(int nSkipLevel) const {
  const int level = net_showudp.GetInt();
  if (level == 0 || level == nSkipLevel)
    return false;
  if (net_showudp_remoteonly.GetInt() && (m_remote_address.IsLocalhost() || m_remote_address.IsLoopback()))
    return false;
  return true;
}

void CNetChan::TraceLabel(char *pOut, int nSize, Color *pColor) const {
  const uint64 platformID = g_pPlexoSocketMgr ? g_pPlexoSocketMgr->GetPlatformID(m_remote_address) : 0;
  if (platformID) {
    Q_snprintf(pOut, nSize, "%12.12s %21.21s s(%llx)", GetName(), GetAddress(),
               static_cast<unsigned long long>(platformID));
    *pColor = Color(255, 255, 100, 255);
  } else {
    Q_snprintf(pOut, nSize, "%12.12s %21.21s", GetName(), GetAddress());
    *pColor = Color(0, 200, 255, 255);
  }
}

void CNetChan::ProcessPacket(recvpacket_t *packet, bool bHasHeader) {
  Assert(packet);
  bf_read &msg = packet->message;
  msg.Seek(0);
  if (m_remote_address.IsValid() && !packet->from.CompareAdr(m_remote_address))
    return;

  NET_DumpBeginPacket(packet->data, packet->size);
  FlowUpdate(FLOW_INCOMING, packet->wiresize + UDP_HEADER_SIZE);

  int flags = 0;
  if (bHasHeader) {
    flags = ProcessPacketHeader(msg, packet->wiresize);
    if (flags == -1)
      return;
    NET_DumpHeader(msg.GetNumBitsRead(), packet->size * 8, flags);
  }

  if (ShouldTrace(3)) {
    char label[128];
    Color color;
    TraceLabel(label, int(sizeof(label)), &color);
    ConColorMsg(color, "UDP <- %s: sz=%5i seq=%5i ack=%5i rel=%1i tm=%8.3f wire=%i\n", label, packet->size,
                m_nInSequenceNr & 63, m_nOutSequenceNrAck & 63, (flags & PACKET_FLAG_RELIABLE) ? 1 : 0,
                NET_GetTime(), packet->wiresize);
  }

  last_received = float(NET_GetTime());
  const int nIn = m_nInSequenceNr, nAck = m_nOutSequenceNrAck;
  if (!CallHandler([&](INetChannelHandler *h) { h->PacketStart(nIn, nAck); }))
    return;

  if (flags & PACKET_FLAG_RELIABLE) {
    if (!ReadReliableBlocks(msg))
      return; // the channel may be gone
  }

  if (msg.GetNumBitsLeft() > 0) {
    // The model cache's lock belongs around this once the cache exists.
    m_pActiveChannel = this;
    if (!ProcessMessages(msg))
      return; // the channel may be gone
  }

  if (!CallHandler([](INetChannelHandler *h) { h->PacketEnd(); }))
    return;
  if (m_DemoRecorder && !IsPlayingDemo())
    m_DemoRecorder->RecordPacket();
}

// A demo's packets arrive without headers, as recorded, until the player
// has none due this frame.
void CNetChan::ProcessPlayback() {
  while (demoplayer && demoplayer->IsPlayingBack()) {
    recvpacket_t *pPacket = demoplayer->ReadPacket();
    if (!pPacket)
      return;
    // Processing may end playback and with it this channel.
    INetChannelHandler *pHandler = m_MessageHandler;
    ProcessPacket(pPacket, false);
    if (!pHandler || !demoplayer->IsPlayingBack())
      return;
  }
}

int CNetChan::ProcessPacketHeader(bf_read &message, int nWireSize) {
  const int sequence = message.ReadLong();
  const int sequence_ack = message.ReadLong();
  const int flags = message.ReadByte();

  if (NET_IsMultiplayer()) {
    const unsigned int checksum = message.ReadUBitLong(16);
    // The header is byte-aligned: the checksum covers every byte from here.
    const int nOffset = message.GetNumBitsRead() >> 3;
    const int nTotalBytes = (message.GetNumBitsRead() + message.GetNumBitsLeft()) >> 3;
    if (message.IsOverflowed() || nTotalBytes < nOffset ||
        NET_DatagramChecksum(message.GetBasePointer() + nOffset, nTotalBytes - nOffset) != checksum) {
      ConMsg("%s:corrupted packet %i at %i\n", m_remote_address.ToString(), sequence, m_nInSequenceNr);
      return -1;
    }
  }

  const int relState = message.ReadByte();
  int nChoked = 0;
  if (flags & PACKET_FLAG_CHOKED)
    nChoked = message.ReadByte();
  if (message.IsOverflowed())
    return -1; // shorter than a header

  if (sequence <= m_nInSequenceNr) {
    if (net_showdrop.GetInt()) {
      if (sequence == m_nInSequenceNr)
        ConMsg("%s:duplicate packet %i at %i\n", m_remote_address.ToString(), sequence, m_nInSequenceNr);
      else
        ConMsg("%s:out of order packet %i at %i\n", m_remote_address.ToString(), sequence, m_nInSequenceNr);
    }
    return -1;
  }

  // Counted in 64 bits: a hostile sequence must not overflow the sum.
  const long long dropped = static_cast<long long>(sequence) - (static_cast<long long>(m_nInSequenceNr) + nChoked + 1);
  m_PacketDrop = int(std::max(0LL, std::min(dropped, 0x7FFFFFFFLL)));
  if (dropped > 0 && net_showdrop.GetInt())
    ConMsg("%s:Dropped %i packets at %i\n", m_remote_address.ToString(), m_PacketDrop, sequence);

  if (!ApplyReliableAcknowledgement(relState, sequence_ack))
    return -1;

  m_nInSequenceNr = sequence;
  m_nOutSequenceNrAck = sequence_ack;
  RemoveAcknowledgedBlocks();

  FlowNewPacket(FLOW_INCOMING, m_nInSequenceNr, m_nOutSequenceNrAck, nChoked, m_PacketDrop,
                nWireSize + UDP_HEADER_SIZE);
  return flags;
}

bool CNetChan::ProcessControlMessage(int cmd, bf_read &buf) {
  const int startbit = buf.GetNumBitsRead();
  if (cmd == net_NOP) {
    NET_DumpControlMessage(cmd, kControlNames[cmd], "", startbit);
    return true;
  }
  if (cmd == net_Disconnect) {
    char reason[NET_CONTROL_TEXT_SIZE];
    buf.ReadString(reason, int(sizeof(reason)));
    NET_DumpControlMessage(cmd, kControlNames[cmd], reason, startbit);
    if (m_MessageHandler)
      m_MessageHandler->ConnectionClosing(reason);
    return false;
  }
  Assert(cmd == net_File);
  const unsigned int transferID = buf.ReadUBitLong(32);
  char filename[NET_CONTROL_TEXT_SIZE];
  buf.ReadString(filename, int(sizeof(filename)));
  const bool isDemo = buf.ReadOneBit() != 0;
  const bool isRequest = buf.ReadOneBit() != 0;
  NET_DumpControlMessage(cmd, kControlNames[cmd], filename, startbit);
  if (buf.IsOverflowed())
    return true; // the loop reports the overflow; the handler hears nothing of a cut message
  if (!m_MessageHandler)
    return true;
  if (isRequest && IsValidFileForRequest(filename))
    m_MessageHandler->FileRequested(filename, transferID, isDemo);
  else
    m_MessageHandler->FileDenied(filename, transferID, isDemo);
  return true;
}

bool CNetChan::ProcessMessages(bf_read &buf) {
  m_bStopProcessing = false;
  const int nStartBit = buf.GetNumBitsRead();
  const char *showmsg = net_showmsg.GetString();
  const char *blockmsg = net_blockmsg.GetString();
  if (showmsg[0] == '0')
    showmsg = nullptr;
  if (blockmsg[0] == '0')
    blockmsg = nullptr;
  if (net_showpeaks.GetInt() > 0 && net_showpeaks.GetInt() < buf.GetNumBytesLeft())
    showmsg = "1";

  while (true) {
    if (buf.IsOverflowed()) {
      if (m_MessageHandler)
        m_MessageHandler->ConnectionCrashed("Buffer overflow in net message");
      return false;
    }
    if (buf.GetNumBitsLeft() < NETMSG_TYPE_BITS) {
      if (m_DemoRecorder && !IsPlayingDemo()) {
        bf_read processed = buf;
        processed.Seek(nStartBit);
        m_DemoRecorder->RecordMessages(processed, buf.GetNumBitsRead() - nStartBit);
      }
      if (net_dumptest.GetInt() > 0) {
        net_dumptest.SetValue(0);
        NET_PrintMessageDump("requested from console", this);
      }
      return true;
    }

    const int cmd = int(buf.ReadUBitLong(NETMSG_TYPE_BITS));
    if (cmd <= net_File) {
      bool bOK = false;
      {
        CProcessingScope processing(*this);
        bOK = ProcessControlMessage(cmd, buf);
      }
      if (m_bShouldDelete) {
        delete this;
        return false;
      }
      if (!bOK)
        return false;
      continue;
    }

    INetMessage *netmsg = m_pActiveChannel ? m_pActiveChannel->FindMessage(cmd) : nullptr;
    if (!netmsg) {
      ConMsg("Netchannel: unknown net message (%i) from %s.\n", cmd, m_remote_address.ToString());
      NET_PrintMessageDump("unknown message", this);
      return false;
    }

    const int nStartBit = buf.GetNumBitsRead();
    NET_DumpBeginMessage(netmsg, nStartBit);
    if (!netmsg->ReadFromBuffer(buf)) {
      ConMsg("Netchannel: failed reading message %s from %s.\n", netmsg->GetName(), m_remote_address.ToString());
      NET_PrintMessageDump("failed reading message", this);
      return false;
    }
    UpdateMessageStats(netmsg->GetGroup(), buf.GetNumBitsRead() - nStartBit);
    NET_DumpEndMessage(netmsg, buf.GetNumBitsRead());

    if (SwitchNames(showmsg, netmsg->GetName()))
      ConMsg("Msg from %s: %s\n", m_remote_address.ToString(), netmsg->ToString());
    if (SwitchNames(blockmsg, netmsg->GetName())) {
      ConMsg("Blocking message %s\n", netmsg->ToString());
      continue;
    }

    bool bRet = false;
    {
      CProcessingScope processing(*this);
      bRet = netmsg->Process();
    }

    if (m_bShouldDelete) {
      delete this;
      return false;
    }
    if (m_bStopProcessing)
      return false;
    if (!bRet) {
      DevMsg("Netchannel: failed processing message %s.\n", netmsg->GetName());
      NET_PrintMessageDump("failed processing", this);
      return false;
    }
    if (IsOverflowed())
      return false;
  }
}
