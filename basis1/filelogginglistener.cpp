// CFileLoggingListener: channels routed into files (see filelogginglistener.h).
#include "basis1/filelogginglistener.h"

#include "basis0/dbg.h"
#include "basis1/interface_connect.h"

#include <cstring>

namespace {

bool IsValidSlot(int nSlot) { return nSlot >= 0 && nSlot < FILE_LOGGING_MAX_FILES; }
bool IsValidChannel(LoggingChannelID_t channelID) {
  return channelID >= 0 && channelID < MAX_LOGGING_CHANNEL_COUNT;
}

} // namespace

CFileLoggingListener::CFileLoggingListener() {
  for (FileHandle_t &file : m_Files)
    file = FILESYSTEM_INVALID_HANDLE;
  ResetLogChannels();
}

CFileLoggingListener::~CFileLoggingListener() {
  for (int nSlot = 0; nSlot < FILE_LOGGING_MAX_FILES; ++nSlot) {
    if (m_Files[nSlot])
      CloseLogFile(nSlot);
  }
}

void CFileLoggingListener::Log(const LoggingContext_t *pContext, const char *pMessage) {
  if (!pContext || !pMessage || (pContext->m_Flags & LCF_CONSOLE_ONLY))
    return;
  if (!IsValidChannel(pContext->m_ChannelID))
    return;
  const int nSlot = m_ChannelSlot[pContext->m_ChannelID];
  if (!IsValidSlot(nSlot) || !m_Files[nSlot] || !g_pFullFileSystem)
    return;
  g_pFullFileSystem->Write(pMessage, static_cast<int>(strlen(pMessage)), m_Files[nSlot]);
  g_pFullFileSystem->Flush(m_Files[nSlot]);
}

int CFileLoggingListener::OpenLogFile(const char *pFileName, const char *pOptions, const char *pPathID) {
  for (int nSlot = 0; nSlot < FILE_LOGGING_MAX_FILES; ++nSlot) {
    if (m_Files[nSlot])
      continue;
    if (g_pFullFileSystem && pFileName && pOptions)
      m_Files[nSlot] = g_pFullFileSystem->Open(pFileName, pOptions, pPathID);
    return nSlot;
  }
  return -1;
}

void CFileLoggingListener::CloseLogFile(int nSlot) {
  if (!IsValidSlot(nSlot))
    return;
  for (int &slot : m_ChannelSlot) {
    if (slot == nSlot)
      slot = -1;
  }
  if (m_Files[nSlot] && g_pFullFileSystem)
    g_pFullFileSystem->Close(m_Files[nSlot]);
  m_Files[nSlot] = FILESYSTEM_INVALID_HANDLE;
}

void CFileLoggingListener::AssignLogChannel(LoggingChannelID_t channelID, int nSlot) {
  if (IsValidChannel(channelID))
    m_ChannelSlot[channelID] = nSlot;
}

void CFileLoggingListener::UnassignLogChannel(LoggingChannelID_t channelID) {
  if (IsValidChannel(channelID))
    m_ChannelSlot[channelID] = -1;
}

void CFileLoggingListener::AssignAllLogChannels(int nSlot) {
  for (int &slot : m_ChannelSlot)
    slot = nSlot;
}

void CFileLoggingListener::ResetLogChannels() {
  for (int &slot : m_ChannelSlot)
    slot = -1;
}
