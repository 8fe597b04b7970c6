// CDemoFile: one demo file, record by record (layout in demofile.h).
#include "demo/demofile.h"

#include "basis0/dbg.h"
#include "basis1/convar.h"
#include "basis1/interface_connect.h"
#include "basis1/strtools.h"
#include "filesystem.h"
#include "host/host.h"
#include "host/host_version.h"

#include <cstring>
#include <vector>

ConVar dbg_demofile("dbg_demofile", "0");

namespace {

// The writers' trace nests: a writer called by another is indented further.
int s_nTraceDepth = 0;
struct CTraceScope {
  explicit CTraceScope(const char *pName) {
    ++s_nTraceDepth;
    if (dbg_demofile.GetBool())
      ConDMsg("%*s%s", s_nTraceDepth * 3, "", pName);
  }
  ~CTraceScope() { --s_nTraceDepth; }
};

// Shared by every reader, as the records they return are used at once.
char s_ConsoleCommand[DEMO_MAX_CONSOLECMD];
std::vector<uint8_t> s_CustomData;

} // namespace

const char *DemoCommandName(int cmd) {
  static const char *const kNames[] = {"dem_unknown",    "dem_signon",      "dem_packet",     "dem_synctick",
                                       "dem_consolecmd", "dem_usercmd",     "dem_datatables", "dem_stop",
                                       "dem_customdata", "dem_stringtables"};
  return cmd >= 0 && cmd <= dem_lastcmd ? kNames[cmd] : kNames[0];
}

void DemoPadMessageBits(bf_write &messages) {
  const int nRemainder = messages.GetNumBitsWritten() % 8;
  if (nRemainder == 1 || nRemainder == 2)
    messages.WriteUBitLong(0, 6);
}

bool democmdinfo_t::CarriesView() const {
  return flags != 0 || viewOrigin != vec3_origin || viewAngles != vec3_angle || localViewAngles != vec3_angle;
}

CDemoFile::CDemoFile() = default;
CDemoFile::~CDemoFile() { Close(); }

bool CDemoFile::Open(const char *pName, bool bReadOnly, bool) {
  if (m_pBuffer) {
    ConMsg("CDemoFile::Open: file already open.\n");
    return false;
  }
  m_szFileName[0] = 0;
  m_DemoHeader = demoheader_t{};
  const StreamDemoBufferInitParams_t params(pName ? pName : "", nullptr,
                                            bReadOnly ? CUtlBuffer::READ_ONLY : 0, 0);
  m_pBuffer = CreateDemoBuffer(params);
  if (!m_pBuffer) {
    ConMsg("CDemoFile::Open: couldn't open file %s for %s.\n", pName ? pName : "",
           bReadOnly ? "reading" : "writing");
    return false;
  }
  Q_strncpy(m_szFileName, pName, sizeof(m_szFileName));
  return true;
}

void CDemoFile::Close() { m_pBuffer.reset(); }

bool CDemoFile::IsOpen() const { return m_pBuffer && m_pBuffer->IsInitialized(); }

int CDemoFile::GetCurPos(bool bRead) const {
  if (!m_pBuffer)
    return 0;
  return bRead ? m_pBuffer->TellGet() : m_pBuffer->TellPut();
}

void CDemoFile::SeekTo(int position, bool bRead) {
  if (!m_pBuffer)
    return;
  if (bRead)
    m_pBuffer->SeekGet(true, position);
  else
    m_pBuffer->SeekPut(true, position);
}

int CDemoFile::GetSize() const { return m_pBuffer ? m_pBuffer->TellMaxPut() : 0; }

demoheader_t *CDemoFile::ReadDemoHeader() {
  m_DemoHeader = demoheader_t{};
  if (!m_pBuffer || !m_pBuffer->IsInitialized())
    return nullptr;
  m_pBuffer->SeekGet(true, 0);
  m_pBuffer->Get(&m_DemoHeader, sizeof(m_DemoHeader));
  if (!m_pBuffer->IsValid())
    return nullptr;
  if (Q_strncmp(m_DemoHeader.demofilestamp, DEMO_HEADER_ID, sizeof(m_DemoHeader.demofilestamp)) != 0) {
    ConMsg("%s has invalid demo header ID.\n", m_szFileName);
    return nullptr;
  }
  if (m_DemoHeader.networkprotocol != GetHostVersion()) {
    ConMsg("ERROR: demo network protocol %i outdated, engine version is %i \n", m_DemoHeader.networkprotocol,
           GetHostVersion());
    return nullptr;
  }
  if (m_DemoHeader.demoprotocol < 2 || m_DemoHeader.demoprotocol > DEMO_PROTOCOL) {
    ConMsg("ERROR: demo file protocol %i outdated, engine version is %i \n", m_DemoHeader.demoprotocol,
           DEMO_PROTOCOL);
    return nullptr;
  }
  // Fixed-width texts from a file need not end in a NUL.
  m_DemoHeader.servername[DEMO_MAX_PATH - 1] = 0;
  m_DemoHeader.clientname[DEMO_MAX_PATH - 1] = 0;
  m_DemoHeader.mapname[DEMO_MAX_PATH - 1] = 0;
  m_DemoHeader.gamedirectory[DEMO_MAX_PATH - 1] = 0;
  return &m_DemoHeader;
}

void CDemoFile::WriteDemoHeader() {
  if (!m_pBuffer)
    return;
  CTraceScope trace("WriteDemoHeader()\n");
  if (dbg_demofile.GetBool()) {
    const demoheader_t &h = m_DemoHeader;
    ConDMsg("\n");
    ConDMsg("     demofilestamp: %.8s\n", h.demofilestamp);
    ConDMsg("     demoprotocol (should be %i): %i\n", DEMO_PROTOCOL, h.demoprotocol);
    ConDMsg("     networkprotocol (should be %i): %i\n", GetHostVersion(), h.networkprotocol);
    ConDMsg("     servername: %s\n", h.servername);
    ConDMsg("     clientname: %s\n", h.clientname);
    ConDMsg("     mapname: %s\n", h.mapname);
    ConDMsg("     gamedirectory: %s\n", h.gamedirectory);
    ConDMsg("     playback_time: %f\n", double(h.playback_time));
    ConDMsg("     playback_ticks: %i\n", h.playback_ticks);
    ConDMsg("     playback_frames: %i\n", h.playback_frames);
    ConDMsg("     signonlength: %i\n", h.signonlength);
    ConDMsg("\n");
  }
  m_pBuffer->WriteHeader(&m_DemoHeader, sizeof(m_DemoHeader));
}

void CDemoFile::WriteCmdHeader(unsigned char cmd, int tick, int nPlayerSlot) {
  if (!m_pBuffer)
    return;
  if (dbg_demofile.GetBool())
    ConDMsg("----------------------------------------\n");
  {
    CTraceScope trace("WriteCmdHeader()...");
    m_pBuffer->PutUnsignedChar(cmd);
    m_pBuffer->PutInt(tick);
    m_pBuffer->PutChar(static_cast<signed char>(nPlayerSlot));
  }
  if (dbg_demofile.GetBool())
    ConDMsg("tick %i, cmd %s \n", tick, DemoCommandName(cmd));
}

void CDemoFile::ReadCmdHeader(unsigned char &cmd, int &tick, int &nPlayerSlot) {
  cmd = m_pBuffer ? m_pBuffer->GetUnsignedChar() : static_cast<unsigned char>(dem_stop);
  if (!m_pBuffer || !m_pBuffer->IsValid()) {
    ConDMsg("Missing end tag in demo file.\n");
    cmd = dem_stop;
    return;
  }
  if (cmd == dem_unknown || cmd > dem_lastcmd) {
    ConDMsg("Unexepcted command token [%d] in .demo file\n", cmd);
    cmd = dem_stop;
    return;
  }
  tick = m_pBuffer->GetInt();
  nPlayerSlot = m_pBuffer->GetChar();
}

void CDemoFile::WriteCmdInfo(const democmdinfo_t &info) {
  if (!m_pBuffer)
    return;
  CTraceScope trace("WriteCmdInfo()\n");
  m_pBuffer->Put(&info, sizeof(info));
}

void CDemoFile::ReadCmdInfo(democmdinfo_t &info) {
  if (m_pBuffer)
    m_pBuffer->Get(&info, sizeof(info));
}

void CDemoFile::WriteSequenceInfo(int nSeqNrIn, int nSeqNrOutAck) {
  if (!m_pBuffer)
    return;
  CTraceScope trace("WriteSequenceInfo()\n");
  m_pBuffer->PutInt(nSeqNrIn);
  m_pBuffer->PutInt(nSeqNrOutAck);
}

void CDemoFile::ReadSequenceInfo(int &nSeqNrIn, int &nSeqNrOutAck) {
  if (!m_pBuffer)
    return;
  nSeqNrIn = m_pBuffer->GetInt();
  nSeqNrOutAck = m_pBuffer->GetInt();
}

void CDemoFile::WriteRawData(const void *pData, int nLength) {
  if (!m_pBuffer)
    return;
  CTraceScope trace("WriteRawData()\n");
  m_pBuffer->PutInt(nLength);
  if (nLength > 0)
    m_pBuffer->Put(pData, nLength);
}

void CDemoFile::DataReadError() { Host_EndGame(true, "Error reading demo message data.\n"); }

int CDemoFile::ReadRawData(void *pBuffer, int nCapacity) {
  if (!m_pBuffer)
    return 0;
  const int nLength = m_pBuffer->GetInt();
  // A negative length would move the read position backwards: a file could
  // loop playback forever. It is as broken as a file that ends here.
  if (!m_pBuffer->IsValid() || nLength < 0) {
    DataReadError();
    return -1;
  }
  if (!pBuffer) {
    m_pBuffer->SeekGet(false, nLength);
    return nLength;
  }
  if (nLength > nCapacity) {
    ConDMsg("CDemoFile::ReadRawData: buffe overflow (%i).\n", nLength);
    return -1;
  }
  m_pBuffer->Get(pBuffer, nLength);
  if (!m_pBuffer->IsValid()) {
    DataReadError();
    return -1;
  }
  return nLength;
}

void CDemoFile::WriteConsoleCommand(const char *pCommand, int tick, int nPlayerSlot) {
  if (!pCommand || !pCommand[0] || !m_pBuffer)
    return;
  const int nLength = Q_strlen(pCommand) + 1;
  if (nLength >= DEMO_MAX_CONSOLECMD) {
    ConDMsg("CDemoFile::WriteConsoleCommand: command too long (>%i).\n", DEMO_MAX_CONSOLECMD);
    return;
  }
  CTraceScope trace("WriteConsoleCommand()\n");
  WriteCmdHeader(dem_consolecmd, tick, nPlayerSlot);
  WriteRawData(pCommand, nLength);
}

const char *CDemoFile::ReadConsoleCommand() {
  const int nLength = ReadRawData(s_ConsoleCommand, sizeof(s_ConsoleCommand));
  if (nLength <= 0)
    return nullptr;
  // The text need not end in its NUL in a damaged file.
  s_ConsoleCommand[nLength - 1] = 0;
  return s_ConsoleCommand;
}

void CDemoFile::WriteUserCmd(int cmdNumber, const void *pData, int nLength, int tick, int nPlayerSlot) {
  if (!m_pBuffer || nLength < 0 || nLength > DEMO_MAX_USERCMD)
    return;
  CTraceScope trace("WriteUserCmd()\n");
  WriteCmdHeader(dem_usercmd, tick, nPlayerSlot);
  m_pBuffer->PutInt(cmdNumber);
  WriteRawData(pData, nLength);
}

int CDemoFile::ReadUserCmd(void *pBuffer, int &nLength) {
  if (!m_pBuffer)
    return 0;
  const int cmdNumber = m_pBuffer->GetInt();
  nLength = ReadRawData(pBuffer, nLength);
  return cmdNumber;
}

void CDemoFile::WriteNetworkDataTables(bf_write &buf, int tick) {
  if (!m_pBuffer) {
    ConDMsg("CDemoFile::WriteNetworkDataTables: Haven't opened file yet!\n");
    return;
  }
  CTraceScope trace("WriteNetworkDataTables()\n");
  WriteCmdHeader(dem_datatables, tick, 0);
  WriteRawData(buf.GetBasePointer(), buf.GetNumBytesWritten());
}

void CDemoFile::WriteStringTables(bf_write &buf, int tick) {
  if (!m_pBuffer) {
    ConDMsg("CDemoFile::WriteStringTables: Haven't opened file yet!\n");
    return;
  }
  CTraceScope trace("WriteStringTables()\n");
  WriteCmdHeader(dem_stringtables, tick, 0);
  WriteRawData(buf.GetBasePointer(), buf.GetNumBytesWritten());
}

bool CDemoFile::ReadNetworkDataTables(bf_read *pBuf) {
  if (!pBuf)
    return ReadRawData(nullptr, 0) >= 0;
  // The reader's memory is the destination, its room the capacity.
  auto *pData = const_cast<unsigned char *>(pBuf->GetBasePointer());
  const int nRead = ReadRawData(pData, pBuf->GetNumBytesLeft());
  if (nRead < 0)
    return false;
  pBuf->StartReading(pData, nRead);
  return true;
}

void CDemoFile::WriteCustomData(int iCallbackIndex, const void *pData, int nLength, int tick) {
  if (!m_pBuffer || nLength < 0)
    return;
  CTraceScope trace("WriteCustomData()\n");
  WriteCmdHeader(dem_customdata, tick, 0);
  m_pBuffer->PutInt(iCallbackIndex);
  m_pBuffer->PutInt(nLength);
  if (nLength > 0)
    m_pBuffer->Put(pData, nLength);
}

int CDemoFile::ReadCustomData(int *pCallbackIndex, uint8_t **ppData) {
  if (!m_pBuffer)
    return -1;
  const int iIndex = m_pBuffer->GetInt();
  const int nLength = m_pBuffer->GetInt();
  // The length is checked against what the file holds before anything is
  // allocated for it.
  if (!m_pBuffer->IsValid() || nLength < 0 || nLength > m_pBuffer->GetBytesRemaining()) {
    DataReadError();
    return -1;
  }
  if (!pCallbackIndex || !ppData) {
    m_pBuffer->SeekGet(false, nLength);
    return 0;
  }
  *pCallbackIndex = iIndex;
  if (size_t(nLength) > s_CustomData.size())
    s_CustomData.resize(size_t(nLength));
  if (nLength > 0)
    m_pBuffer->Get(s_CustomData.data(), nLength);
  if (!m_pBuffer->IsValid()) {
    DataReadError();
    return -1;
  }
  *ppData = s_CustomData.data();
  return nLength;
}

void CDemoFile::WriteFileBytes(void *hFile, int nLength) {
  if (!m_pBuffer || !g_pFullFileSystem)
    return;
  CTraceScope trace("WriteFileBytes()\n");
  char copy[1024];
  for (int nLeft = nLength; nLeft > 0;) {
    const int nPiece = nLeft < int(sizeof(copy)) ? nLeft : int(sizeof(copy));
    const int nRead = g_pFullFileSystem->Read(copy, nPiece, hFile);
    if (nRead <= 0)
      break;
    m_pBuffer->Put(copy, nRead);
    nLeft -= nRead;
  }
  g_pFullFileSystem->Flush(hFile);
}
