// A logging listener that writes chosen logging channels into files.
//
// Up to FILE_LOGGING_MAX_FILES files are open at once; each of the
// MAX_LOGGING_CHANNEL_COUNT channels writes to at most one of them. Files
// go through the file system the utility library is connected to
// (g_pFullFileSystem). The engine keeps one instance and serves it as
// "FileLoggingListener001", so the game libraries route their channels
// through the same object.
//
// No lock of its own: basis0's logging system hands it one message at a
// time; the set-up calls belong to the main thread.
#pragma once

#include "basis0/logging.h"
#include "filesystem.h"

#define FILELOGGINGLISTENER_INTERFACE_VERSION "FileLoggingListener001"

constexpr int FILE_LOGGING_MAX_FILES = 16;

class IFileLoggingListener : public ILoggingListener {
public:
  // Opens the file in the first free slot and returns that slot, also when
  // the open failed (the slot then stays free); -1 when all are taken.
  virtual int OpenLogFile(const char *pFileName, const char *pOptions, const char *pPathID) = 0;
  // Unassigns the slot's channels, closes its file and frees it; -1 and
  // slots out of range are ignored.
  virtual void CloseLogFile(int nSlot) = 0;
  virtual void AssignLogChannel(LoggingChannelID_t channelID, int nSlot) = 0;
  virtual void UnassignLogChannel(LoggingChannelID_t channelID) = 0;
  virtual void AssignAllLogChannels(int nSlot) = 0;
  virtual void ResetLogChannels() = 0;

protected:
  ~IFileLoggingListener() = default;
};

class CFileLoggingListener final : public IFileLoggingListener {
public:
  CFileLoggingListener();
  ~CFileLoggingListener();
  CFileLoggingListener(const CFileLoggingListener &) = delete;
  CFileLoggingListener &operator=(const CFileLoggingListener &) = delete;

  void Log(const LoggingContext_t *pContext, const char *pMessage) override;
  int OpenLogFile(const char *pFileName, const char *pOptions, const char *pPathID) override;
  void CloseLogFile(int nSlot) override;
  void AssignLogChannel(LoggingChannelID_t channelID, int nSlot) override;
  void UnassignLogChannel(LoggingChannelID_t channelID) override;
  void AssignAllLogChannels(int nSlot) override;
  void ResetLogChannels() override;

private:
  FileHandle_t m_Files[FILE_LOGGING_MAX_FILES];
  int m_ChannelSlot[MAX_LOGGING_CHANNEL_COUNT]; // -1: written nowhere
};
