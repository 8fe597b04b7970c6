// The netspike log: with "-netspike <bytes>", every datagram to a player that
// is at least that large is broken down item by item into "netspike.txt" in
// the game folder, so that oversized snapshots can be traced to their cause.
#include "baseclient.h"

#include "host/host_frame.h"

#include "basis1/bitbuf.h"
#include "basis1/interface_connect.h"
#include "basis1/strtools.h"
#include "filesystem.h"

#include <cstdarg>
#include <string>

namespace {

constexpr const char *kNetspikeFile = "netspike.txt";
constexpr size_t kNetspikeChunk = 10240; // the text is written out in pieces of about this size

void AppendToNetspikeFile(const std::string &text) {
  if (!g_pFullFileSystem || text.empty())
    return;
  FileHandle_t file = g_pFullFileSystem->Open(kNetspikeFile, "a", "GAME");
  if (!file)
    return;
  g_pFullFileSystem->Write(text.data(), int(text.size()), file);
  g_pFullFileSystem->Close(file);
}

} // namespace

void CBaseClient::TraceNetspikeBits(bf_write &buf, const char *pFormat, ...) {
  if (!IsNetspikeTracing())
    return;
  va_list args;
  va_start(args, pFormat);
  AddNetspikeEntry(buf.GetNumBitsWritten() - m_nNetspikeLastBit, pFormat, args);
  va_end(args);
  m_nNetspikeLastBit = buf.GetNumBitsWritten();
}

void CBaseClient::TraceNetspikeValue(int nBits, const char *pFormat, ...) {
  if (!IsNetspikeTracing())
    return;
  va_list args;
  va_start(args, pFormat);
  AddNetspikeEntry(nBits, pFormat, args);
  va_end(args);
}

void CBaseClient::AddNetspikeEntry(int nBits, const char *pFormat, va_list args) {
  NetspikeEntry_t &entry = m_NetspikeEntries[m_NetspikeEntries.AddToTail()];
  Q_vsnprintf(entry.label, sizeof(entry.label), pFormat, args);
  entry.bits = nBits;
}

void CBaseClient::FlushNetspike() {
  const int nTracedBits = m_nNetspikeLastBit - m_nNetspikeStartBit;
  if (nTracedBits < m_nNetspikeThreshold * 8) {
    m_NetspikeEntries.RemoveAll();
    return;
  }
  if (m_NetChannel) {
    TraceNetspikeValue(m_NetChannel->GetNumBitsWritten(true), "[Reliable payload]");
    TraceNetspikeValue(m_NetChannel->GetNumBitsWritten(false), "[Unreliable payload]");
    // The channel does not report its voice stream's size.
    TraceNetspikeValue(0, "[Voice payload]");
  }

  char line[256];
  Q_snprintf(line, sizeof(line), "%f/%d Player [%s][%d][adr:%s] was sent a datagram %d bits (%8.3f bytes)\n",
             double(g_ServerGlobalVariables.realtime), host_totalticks, m_Name, m_nPlayerSlot,
             m_NetChannel ? m_NetChannel->GetAddress() : "", nTracedBits, double(nTracedBits) / 8.0);
  std::string text = line;
  for (const NetspikeEntry_t &entry : m_NetspikeEntries) {
    if (text.size() > kNetspikeChunk) {
      AppendToNetspikeFile(text);
      text.clear();
    }
    Q_snprintf(line, sizeof(line), "%64.64s : %8d bits (%8.3f bytes)\n", entry.label, entry.bits,
               double(entry.bits) / 8.0);
    text += line;
  }
  AppendToNetspikeFile(text);
  m_NetspikeEntries.RemoveAll();
}
