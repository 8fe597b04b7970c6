// Reliable data: blocks of queued messages and files, cut into 256-byte
// fragments and carried by up to eight subchannels, at most one
// subchannel's fragments per datagram. The peer acknowledges a subchannel
// by flipping its bit in the reliable state it sends back; a subchannel
// whose datagram was lost goes again with the same fragments.
//
// Subchannel block (after the datagram header when flag 0x01 is set):
//   3 bits subchannel index; then for stream 0 (messages), stream 1 (files):
//   1 bit data follows; when set:
//     1 bit form: 0 single block (the whole block), 1 fragments
//     fragments: 18 bits start fragment, 3 bits count, and at start 0:
//       1 bit file [32 bits transfer ID, name (zero-terminated), 1 bit demo],
//       1 bit compressed [26 bits uncompressed size], 26 bits block size
//     single block: 1 bit compressed [26 bits uncompressed size],
//       17 bits block size
//     the fragment bytes, not byte-aligned (the block's last fragment holds
//     only size % 256 bytes when that is not 0).
#include "net_chan.h"

#include "net_download_rules.h"
#include "net_local.h"

#include "basis1/interface_connect.h"
#include "basis1/strtools.h"
#include "filesystem.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int BytesToFragments(int bytes) { return (bytes + FRAGMENT_SIZE - 1) / FRAGMENT_SIZE; }
constexpr int MIN_COMPRESS_BYTES = 512;

void WriteFileMessage(bf_write &buf, const char *filename, unsigned int transferID, bool isDemo, bool isRequest) {
  buf.WriteUBitLong(net_File, NETMSG_TYPE_BITS);
  buf.WriteUBitLong(transferID, 32);
  buf.WriteString(filename);
  buf.WriteOneBit(isDemo ? 1 : 0);
  buf.WriteOneBit(isRequest ? 1 : 0);
}

// Bytes of the fragments [start, start + count) of a block.
int FragmentLength(const ReliableBlock &data, int start, int count) {
  int length = count * FRAGMENT_SIZE;
  const int rest = data.bytes % FRAGMENT_SIZE;
  if (start + count == data.numFragments && rest)
    length -= FRAGMENT_SIZE - rest;
  return length;
}

} // namespace

// --- Queuing -----------------------------------------------------------------

void CNetChan::QueueReliableBits(bf_write &buf) {
  auto &list = m_WaitingList[FRAG_NORMAL_STREAM];
  const int nNewBits = buf.GetNumBitsWritten();
  ReliableBlock *data = nullptr;
  // Extend the last block when it is not the head (the head may be in flight).
  if (list.size() > 1) {
    ReliableBlock *last = list.back().get();
    const int nTotalBytes = RoundUp4((last->bits + nNewBits + 7) >> 3);
    if (!last->buffer.empty() && !last->IsFile() && !last->compressed && nTotalBytes < NET_MAX_RELIABLE_PAYLOAD) {
      data = last;
      data->buffer.resize(size_t(nTotalBytes), 0);
    }
  }
  if (!data) {
    list.push_back(std::make_unique<ReliableBlock>());
    data = list.back().get();
    data->buffer.assign(size_t(RoundUp4(buf.GetNumBytesWritten())), 0);
  }

  bf_write out;
  out.StartWriting(data->buffer.data(), int(data->buffer.size()), data->bits);
  out.WriteBits(buf.GetBasePointer(), nNewBits);
  // A last byte holding 1 or 2 bits would leave 6 or 7 spare bits, enough
  // for a type number: make it a no-op (not counted in the size).
  const int nRemainder = out.GetNumBitsWritten() % 8;
  if (nRemainder == 1 || nRemainder == 2)
    out.WriteUBitLong(net_NOP, NETMSG_TYPE_BITS);

  data->bits += nNewBits;
  data->bytes = (data->bits + 7) >> 3;
  data->asTCP = m_Stream.IsActive() && data->bytes > m_MaxReliablePayloadSize && data->bytes <= NET_STREAM_MAX_BLOCK;
  data->numFragments = BytesToFragments(data->bytes);
  data->ackedFragments = 0;
  data->pendingFragments = 0;
}

bool CNetChan::CreateFragmentsFromFile(const char *filename, int stream, unsigned int transferID, bool isDemoFile) {
  if (!filename || !filename[0])
    return true;
  for (const auto &list : m_WaitingList) {
    for (const auto &block : list) {
      if (!Q_stricmp(block->filename, filename))
        return true;
    }
  }

  IFileSystem *fs = g_pFullFileSystem;
  if (!fs || !fs->FileExists(filename, "GAME")) {
    ConMsg("CreateFragmentsFromFile: '%s' doesn't exist.\n", filename);
    return false;
  }
  const unsigned int size = fs->Size(filename, "GAME");
  if (double(size) >= double(net_maxfilesize.GetInt()) * 1048576.0) {
    ConMsg("CreateFragmentsFromFile: '%s' size exceeds net_maxfilesize limit (%i MB).\n", filename,
           net_maxfilesize.GetInt());
    return false;
  }
  if (size >= unsigned(MAX_FILE_SIZE)) {
    ConMsg("CreateFragmentsFromFile: '%s' too big (max %i bytes).\n", filename, MAX_FILE_SIZE);
    return false;
  }
  FileHandle_t hFile = fs->Open(filename, "rb", "GAME");
  if (!hFile) {
    ConMsg("CreateFragmentsFromFile: couldn't open '%s'.\n", filename);
    return false;
  }
  // Read whole now: fragments are taken from memory, in any order.
  auto data = std::make_unique<ReliableBlock>();
  data->buffer.assign(size_t(RoundUp4(int(size))), 0);
  const int nRead = fs->Read(data->buffer.data(), int(size), hFile);
  fs->Close(hFile);
  if (nRead != int(size)) {
    ConMsg("CreateFragmentsFromFile: couldn't open '%s'.\n", filename);
    return false;
  }
  Q_strncpy(data->filename, filename, int(sizeof(data->filename)));
  data->transferID = transferID;
  data->isDemo = isDemoFile;
  data->bytes = int(size);
  data->bits = int(size) * 8;
  data->numFragments = BytesToFragments(data->bytes);
  m_WaitingList[stream].push_back(std::move(data));
  return true;
}

bool CNetChan::SendFile(const char *filename, unsigned int transferID, bool isDemoFile) {
  if (IsNull())
    return true;
  if (!IsValidFileForTransfer(filename))
    return false;
  if (!CreateFragmentsFromFile(filename, FRAG_FILE_STREAM, transferID, isDemoFile)) {
    DenyFile(filename, transferID, isDemoFile);
    return false;
  }
  if (net_showfragments.GetInt() == 2)
    DevMsg("SendFile: %s (ID %i)\n", filename, transferID);
  return true;
}

void CNetChan::DenyFile(const char *filename, unsigned int transferID, bool isDemoFile) {
  if (net_showfragments.GetInt() == 2)
    DevMsg("DenyFile: %s (ID %i)\n", filename, transferID);
  WriteFileMessage(m_StreamReliable, filename, transferID, isDemoFile, false);
}

unsigned int CNetChan::RequestFile(const char *filename, bool isDemoFile) {
  m_FileRequestCounter++;
  if (net_showfragments.GetInt() == 2)
    DevMsg("RequestFile: %s (ID %i)\n", filename, m_FileRequestCounter);
  WriteFileMessage(m_StreamReliable, filename, m_FileRequestCounter, isDemoFile, true);
  return m_FileRequestCounter;
}

bool CNetChan::HasPendingReliableData() {
  return m_StreamReliable.GetNumBitsWritten() > 0 || !m_WaitingList[FRAG_NORMAL_STREAM].empty() ||
         !m_WaitingList[FRAG_FILE_STREAM].empty();
}

bool CNetChan::GetStreamProgress(int flow, int *received, int *total) const {
  int nReceived = 0, nTotal = 0;
  if (flow == FLOW_INCOMING) {
    for (const ReliableBlock &data : m_ReceiveList) {
      if (!data.buffer.empty()) {
        nTotal += data.numFragments * FRAGMENT_SIZE;
        nReceived += data.ackedFragments * FRAGMENT_SIZE;
      }
    }
  } else if (flow == FLOW_OUTGOING) {
    for (const auto &list : m_WaitingList) {
      if (!list.empty()) {
        nTotal += list.front()->numFragments * FRAGMENT_SIZE;
        nReceived += list.front()->ackedFragments * FRAGMENT_SIZE;
      }
    }
  } else {
    return false;
  }
  if (received)
    *received = nReceived;
  if (total)
    *total = nTotal;
  return nTotal > 0;
}

// --- Sending -----------------------------------------------------------------

void CNetChan::CompressFragments() {
  if (!m_bUseCompression || !net_compresspackets.GetBool())
    return;
  for (auto &list : m_WaitingList) {
    if (list.empty())
      continue;
    ReliableBlock *data = list.front().get();
    // The stream's data command has no compressed form: its blocks go as
    // they are.
    if (data->compressed || data->asTCP || data->bytes < MIN_COMPRESS_BYTES || data->ackedFragments ||
        data->pendingFragments)
      continue;
    std::vector<unsigned char> compressed(size_t(data->bytes));
    unsigned int nCompressed = unsigned(data->bytes);
    if (!NET_BufferToBufferCompress(reinterpret_cast<char *>(compressed.data()), &nCompressed,
                                    reinterpret_cast<const char *>(data->buffer.data()), unsigned(data->bytes)) ||
        int(nCompressed) >= data->bytes)
      continue;
    DevMsg("Compressing fragments for %s(%s) (%d -> %d bytes)\n", GetName(), GetAddress(), data->bytes,
           int(nCompressed));
    compressed.resize(size_t(RoundUp4(int(nCompressed))), 0);
    data->buffer.swap(compressed);
    data->uncompressedSize = data->bytes;
    data->bytes = int(nCompressed);
    data->bits = data->bytes * 8;
    data->numFragments = BytesToFragments(data->bytes);
    data->compressed = true;
  }
}

void CNetChan::UpdateSubChannels() {
  SubChannel *sub = nullptr;
  for (SubChannel &candidate : m_SubChannels) {
    if (candidate.state == SUBCHANNEL_FREE) {
      sub = &candidate;
      break;
    }
  }
  if (!sub)
    return;

  int nSendMaxFragments = m_MaxReliablePayloadSize / FRAGMENT_SIZE;
  bool bSendData = false;
  for (int i = 0; i < MAX_STREAMS && nSendMaxFragments > 0; ++i) {
    if (m_WaitingList[i].empty())
      continue;
    ReliableBlock *data = m_WaitingList[i].front().get();
    if (data->asTCP)
      continue;
    const int nSentFragments = data->ackedFragments + data->pendingFragments;
    Assert(nSentFragments <= data->numFragments);
    if (nSentFragments >= data->numFragments)
      continue;
    int nNum = std::min(nSendMaxFragments, data->numFragments - nSentFragments);
    if (i == FRAG_FILE_STREAM && m_bFileBackgroundTranmission)
      nNum = std::min(nNum, 1);
    if (!(nNum == data->numFragments && !data->IsFile()))
      nNum = std::min(nNum, MAX_MULTIBLOCK_FRAGMENTS);
    sub->startFragment[i] = nSentFragments;
    sub->numFragments[i] = nNum;
    data->pendingFragments += nNum;
    nSendMaxFragments -= nNum;
    bSendData = true;
  }
  if (bSendData) {
    m_nOutReliableState ^= 1 << sub->index;
    sub->state = SUBCHANNEL_TOSEND;
    sub->sendSeqNr = 0;
  }
}

bool CNetChan::SendSubChannelData(bf_write &buf) {
  CompressFragments();
  SendHeadBlockViaStream();
  UpdateSubChannels();

  SubChannel *sub = nullptr;
  for (SubChannel &candidate : m_SubChannels) {
    if (candidate.state == SUBCHANNEL_TOSEND) {
      sub = &candidate;
      break;
    }
  }
  if (!sub)
    return false;

  buf.WriteUBitLong(unsigned(sub->index), 3);
  for (int i = 0; i < MAX_STREAMS; ++i) {
    if (sub->numFragments[i] == 0) {
      buf.WriteOneBit(0);
      continue;
    }
    buf.WriteOneBit(1);
    Assert(!m_WaitingList[i].empty());
    const ReliableBlock &data = *m_WaitingList[i].front();
    const int start = sub->startFragment[i];
    const int num = sub->numFragments[i];
    const bool bSingleBlock = num == data.numFragments && !data.IsFile();
    if (bSingleBlock) {
      buf.WriteOneBit(0);
      buf.WriteOneBit(data.compressed ? 1 : 0);
      if (data.compressed)
        buf.WriteUBitLong(unsigned(data.uncompressedSize), MAX_FILE_SIZE_BITS);
      buf.WriteUBitLong(unsigned(data.bytes), SINGLE_BLOCK_SIZE_BITS);
    } else {
      buf.WriteOneBit(1);
      buf.WriteUBitLong(unsigned(start), MAX_FRAGMENT_START_BITS);
      buf.WriteUBitLong(unsigned(num), MAX_FRAGMENT_COUNT_BITS);
      if (start == 0) {
        buf.WriteOneBit(data.IsFile() ? 1 : 0);
        if (data.IsFile()) {
          buf.WriteUBitLong(data.transferID, 32);
          buf.WriteString(data.filename);
          buf.WriteOneBit(data.isDemo ? 1 : 0);
        }
        buf.WriteOneBit(data.compressed ? 1 : 0);
        if (data.compressed)
          buf.WriteUBitLong(unsigned(data.uncompressedSize), MAX_FILE_SIZE_BITS);
        buf.WriteUBitLong(unsigned(data.bytes), MAX_FILE_SIZE_BITS);
      }
    }
    buf.WriteBytes(data.buffer.data() + size_t(start) * FRAGMENT_SIZE, FragmentLength(data, start, num));
  }

  for (int i = 0; i < MAX_STREAMS; ++i) {
    if (sub->numFragments[i] == 0)
      continue;
    if (net_showfragments.GetInt())
      ConMsg("Sending subchan %i: start %i, num %i\n", sub->index, sub->startFragment[i], sub->numFragments[i]);
    sub->sendSeqNr = m_nOutSequenceNr;
    sub->state = SUBCHANNEL_WAITING;
  }
  return true;
}

// --- Acknowledgement ---------------------------------------------------------

bool CNetChan::ApplyReliableAcknowledgement(int reliableState, int sequenceAck) {
  for (int i = 0; i < MAX_SUBCHANNELS; ++i) {
    const int bitmask = 1 << i;
    SubChannel *sub = &m_SubChannels[i];
    if ((m_nOutReliableState & bitmask) == (reliableState & bitmask)) {
      if (sub->state == SUBCHANNEL_DIRTY) {
        sub->Free();
      } else if (sub->sendSeqNr > sequenceAck) {
        ConMsg("%s:reliable state invalid (%i).\n", m_remote_address.ToString(), i);
        return false;
      } else if (sub->state == SUBCHANNEL_WAITING) {
        for (int j = 0; j < MAX_STREAMS; ++j) {
          if (sub->numFragments[j] == 0)
            continue;
          Assert(!m_WaitingList[j].empty());
          if (m_WaitingList[j].empty())
            continue;
          ReliableBlock *data = m_WaitingList[j].front().get();
          data->ackedFragments += sub->numFragments[j];
          data->pendingFragments -= sub->numFragments[j];
        }
        sub->Free();
      }
    } else if (sub->sendSeqNr <= sequenceAck) {
      if (sub->state == SUBCHANNEL_WAITING) {
        if (net_showfragments.GetInt()) {
          ConMsg("Resending subchan %i: start %i, num %i\n", sub->index, sub->startFragment[0],
                 sub->numFragments[0]);
        }
        sub->state = SUBCHANNEL_TOSEND;
      } else if (sub->state == SUBCHANNEL_DIRTY) {
        m_nOutReliableState ^= bitmask;
        sub->Free();
      }
    }
  }
  return true;
}

void CNetChan::RemoveHeadDataBlock(int stream) {
  auto &list = m_WaitingList[stream];
  if (!list.empty())
    list.erase(list.begin());
}

void CNetChan::RemoveAcknowledgedBlocks() {
  if (m_nOutSequenceNrAck <= 0)
    return;
  for (int i = 0; i < MAX_STREAMS; ++i) {
    auto &list = m_WaitingList[i];
    while (!list.empty() && list.front()->ackedFragments == list.front()->numFragments &&
           list.front()->pendingFragments == 0) {
      if (net_showfragments.GetInt()) {
        ConMsg("Sending complete: %i fragments, %i bytes.\n", list.front()->numFragments, list.front()->bytes);
      }
      RemoveHeadDataBlock(i);
    }
  }
}

// --- Receiving ---------------------------------------------------------------

bool CNetChan::ReadSubChannelData(bf_read &buf, int stream, ReliableBlock &fresh, int &nReceived) {
  nReceived = 0;
  const bool bSingleBlock = buf.ReadOneBit() == 0;
  int startFragment = 0;
  int numFragments = 0;
  if (!bSingleBlock) {
    startFragment = int(buf.ReadUBitLong(MAX_FRAGMENT_START_BITS));
    numFragments = int(buf.ReadUBitLong(MAX_FRAGMENT_COUNT_BITS));
  }

  // A header starts a new block, kept aside until the whole datagram has
  // been read: a refused datagram leaves the block in progress as it was.
  ReliableBlock *data = &m_ReceiveList[stream];
  if (startFragment == 0) {
    char filename[NET_MAX_FILENAME] = {};
    bool compressed = false, isDemo = false;
    unsigned int transferID = 0;
    int uncompressedSize = 0, bytes = 0;
    if (bSingleBlock) {
      compressed = buf.ReadOneBit() != 0;
      if (compressed)
        uncompressedSize = int(buf.ReadUBitLong(MAX_FILE_SIZE_BITS));
      bytes = int(buf.ReadUBitLong(SINGLE_BLOCK_SIZE_BITS));
    } else {
      if (buf.ReadOneBit()) {
        transferID = buf.ReadUBitLong(32);
        buf.ReadString(filename, int(sizeof(filename)));
        isDemo = buf.ReadOneBit() != 0;
      }
      compressed = buf.ReadOneBit() != 0;
      if (compressed)
        uncompressedSize = int(buf.ReadUBitLong(MAX_FILE_SIZE_BITS));
      bytes = int(buf.ReadUBitLong(MAX_FILE_SIZE_BITS));
    }
    if (buf.IsOverflowed())
      return false;
    // Message data never exceeds the reliable limit; an empty block or a
    // bigger one is damage, refused before anything is allocated.
    const bool bFile = filename[0] != 0;
    const int nLimit = bFile ? MAX_FILE_SIZE : NET_MAX_RELIABLE_PAYLOAD;
    if (bytes <= 0 || bytes > nLimit || (compressed && (uncompressedSize <= 0 || uncompressedSize > nLimit)))
      return false;
    const int nBlockFragments = BytesToFragments(bytes);
    if (bSingleBlock)
      numFragments = nBlockFragments;

    fresh = ReliableBlock();
    Q_strncpy(fresh.filename, filename, int(sizeof(fresh.filename)));
    fresh.transferID = transferID;
    fresh.isDemo = isDemo;
    fresh.compressed = compressed;
    fresh.uncompressedSize = uncompressedSize;
    fresh.bytes = bytes;
    fresh.bits = bytes * 8;
    fresh.numFragments = nBlockFragments;
    fresh.buffer.assign(size_t(RoundUp4(bytes)), 0);
    data = &fresh;
  } else if (data->buffer.empty()) {
    return false; // the header fragment was lost: refused, so it is sent again
  }

  // Fragments beyond the block's end would be written past its buffer.
  if (startFragment + numFragments > data->numFragments)
    return false;
  const int length = FragmentLength(*data, startFragment, numFragments);
  if (!buf.ReadBytes(data->buffer.data() + size_t(startFragment) * FRAGMENT_SIZE, length))
    return false;
  nReceived = numFragments;
  if (net_showfragments.GetInt())
    ConMsg("Received fragments: start %i, num %i\n", startFragment, numFragments);
  return true;
}

bool CNetChan::ReadReliableBlocks(bf_read &buf) {
  const int index = int(buf.ReadUBitLong(3));
  // A refused block is sent again whole, so fragments count and new blocks
  // start only once every stream of it was read; counting early would count
  // a resend twice.
  int received[MAX_STREAMS] = {};
  ReliableBlock fresh[MAX_STREAMS];
  for (int i = 0; i < MAX_STREAMS; ++i) {
    if (buf.ReadOneBit() == 0)
      continue;
    if (!ReadSubChannelData(buf, i, fresh[i], received[i]))
      return false;
  }
  if (buf.IsOverflowed())
    return false;
  for (int i = 0; i < MAX_STREAMS; ++i) {
    if (!fresh[i].buffer.empty()) {
      if (!m_ReceiveList[i].buffer.empty())
        DevMsg("Fragment transmission aborted at %i/%i.\n", m_ReceiveList[i].ackedFragments,
               m_ReceiveList[i].numFragments);
      m_ReceiveList[i] = std::move(fresh[i]);
    }
    m_ReceiveList[i].ackedFragments += received[i];
  }
  m_nInReliableState ^= 1 << index;
  for (int i = 0; i < MAX_STREAMS; ++i) {
    if (!CheckReceivingList(i))
      return false; // the channel may be gone
  }
  return true;
}

bool CNetChan::CheckReceivingList(int stream) {
  ReliableBlock *data = &m_ReceiveList[stream];
  if (data->buffer.empty() || data->ackedFragments < data->numFragments)
    return true;
  if (data->ackedFragments > data->numFragments) {
    ConMsg("Receiving failed: too many fragments %i/%i\n", data->ackedFragments, data->numFragments);
    *data = ReliableBlock(); // a new header starts the block afresh
    return false;
  }
  if (net_showfragments.GetInt())
    ConMsg("Receiving complete: %i fragments, %i bytes\n", data->numFragments, data->bytes);

  // Taken out of the channel first: a message handler may clear or delete it.
  ReliableBlock block = std::move(*data);
  *data = ReliableBlock();

  if (block.compressed) {
    std::vector<unsigned char> uncompressed(size_t(RoundUp4(block.uncompressedSize)), 0);
    unsigned int nSize = unsigned(block.uncompressedSize);
    if (!NET_BufferToBufferDecompress(reinterpret_cast<char *>(uncompressed.data()), nSize,
                                      reinterpret_cast<const char *>(block.buffer.data()), unsigned(block.bytes))) {
      ConMsg("Receiving failed: damaged compressed block\n");
      return false;
    }
    block.buffer.swap(uncompressed);
    block.bytes = int(nSize);
    block.bits = block.bytes * 8;
    block.compressed = false;
  }

  if (!block.IsFile()) {
    bf_read reader("NetChan::ReliableBlock", block.buffer.data(), block.bytes);
    // The model cache's lock belongs around this once the cache exists.
    m_pActiveChannel = this;
    return ProcessMessages(reader);
  }
  return HandleReceivedFile(block);
}

bool CNetChan::HandleReceivedFile(ReliableBlock &data) {
  if (!IsValidFileForRequest(data.filename))
    return true; // not written
  IFileSystem *fs = g_pFullFileSystem;
  if (fs && fs->FileExists(data.filename) && !DownloadOverwriteAllowed(data.filename)) {
    ConMsg("Download file '%s' already exists!\n", data.filename);
    return true;
  }
  char folder[NET_MAX_FILENAME];
  Q_strncpy(folder, data.filename, int(sizeof(folder)));
  char *pSlash = std::max(strrchr(folder, '/'), strrchr(folder, '\\'));
  FileHandle_t hFile = nullptr;
  if (fs) {
    if (pSlash) {
      *pSlash = 0;
      fs->CreateDirHierarchy(folder);
    }
    hFile = fs->Open(data.filename, "wb");
  }
  if (!hFile) {
    ConMsg("Failed to write received file '%s'!\n", data.filename);
    return true;
  }
  fs->Write(data.buffer.data(), data.bytes, hFile);
  fs->Close(hFile);
  if (net_showfragments.GetInt() == 2)
    DevMsg("FileReceived: %s, %i bytes (ID %i)\n", data.filename, data.bytes, data.transferID);
  return CallHandler([&](INetChannelHandler *h) { h->FileReceived(data.filename, data.transferID, data.isDemo); });
}

// --- Clearing ----------------------------------------------------------------

void CNetChan::Clear() {
  for (int i = 0; i < MAX_STREAMS; ++i) {
    m_WaitingList[i].clear();
    m_ReceiveList[i] = ReliableBlock();
  }
  for (SubChannel &sub : m_SubChannels) {
    if (sub.state == SUBCHANNEL_TOSEND) {
      m_nOutReliableState ^= 1 << sub.index;
      sub.Free();
    } else if (sub.state == SUBCHANNEL_WAITING) {
      sub.state = SUBCHANNEL_DIRTY;
    }
  }
  m_bStopProcessing = true;
  Reset();
}
