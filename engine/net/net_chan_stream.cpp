// The channel's side of its TCP stream: handing a large reliable block to
// the stream, completing it on the peer's acknowledgement, and running the
// messages of a block the stream received.
#include "net_chan.h"

void CNetChan::SendHeadBlockViaStream() {
  auto &list = m_WaitingList[FRAG_NORMAL_STREAM];
  if (list.empty())
    return;
  ReliableBlock *data = list.front().get();
  if (!data->asTCP || data->pendingFragments > 0)
    return; // not for the stream, or already sent there
  Assert(data->ackedFragments == 0 && !data->compressed && !data->IsFile());
  if (!m_Stream.IsActive()) {
    // The stream went away after the block was queued: the subchannels
    // carry it instead of leaving it to wait for an acknowledgement that
    // cannot come.
    data->asTCP = false;
    return;
  }
  // The block waits at the head, counted as in flight, until the stream's
  // acknowledgement of this transfer ID removes it.
  data->transferID = uint32(m_nOutSequenceNr);
  data->pendingFragments = data->numFragments;
  // A failed send breaks the stream; its next ProcessStream reports that.
  m_Stream.SendReliableViaStream(data->buffer.data(), data->bytes, m_nOutSequenceNr);
}

bool CNetChan::StreamAcknowledged(uint32 nSequence) {
  auto &list = m_WaitingList[FRAG_NORMAL_STREAM];
  if (list.empty())
    return false;
  const ReliableBlock &head = *list.front();
  // Only a block that went over the stream completes this way: a datagram
  // block in flight keeps its transfer ID 0 and must not be dropped by a
  // stray acknowledgement.
  if (!head.asTCP || head.pendingFragments != head.numFragments || head.transferID != nSequence)
    return false;
  RemoveHeadDataBlock(FRAG_NORMAL_STREAM);
  return true;
}

bool CNetChan::StreamDataReceived(const unsigned char *pData, int nBytes) {
  bool bAlive = true;
  m_pAliveWhileStreaming = &bAlive;
  bf_read reader("NetChan::StreamData", pData, nBytes);
  // The model cache's lock belongs around this once the cache exists.
  m_pActiveChannel = this;
  // Like a completed datagram block, the block was taken whole: a message
  // that fails ends only this block, and it is still acknowledged.
  ProcessMessages(reader);
  if (!bAlive)
    return false; // deleted while its messages ran; the stream went with it
  m_pAliveWhileStreaming = nullptr;
  return m_Socket >= 0; // a shut-down channel has closed its stream
}
