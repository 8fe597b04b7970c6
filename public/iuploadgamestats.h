// IUploadGameStats: the game libraries hand the engine gameplay statistics
// to upload to the platform's statistics server, and ask whether statistics
// are wanted and for the machine's persistent identity. Served as
// "ServerUploadGameStats001". Main thread, except UploadGameStats, which
// blocks and belongs on a worker.
#pragma once

#define INTERFACEVERSION_GAMESTATSUPLOADER "ServerUploadGameStats001"

class IUploadGameStats {
public:
  // A blocking upload of one blob; false when no statistics server is known.
  virtual bool UploadGameStats(const char *pMapName, unsigned int blobVersion, unsigned int blobSize,
                               const void *pBlob) = 0;
  // Forgets the statistics server's address.
  virtual void InitConnection() = 0;
  // Asks the platform for the statistics server's address, at most once a
  // second, until it has one.
  virtual void UpdateConnection() = 0;
  // False with -nogamestats or when the user turned statistics off.
  virtual bool IsGameStatsLoggingEnabled() = 0;
  // The machine's persistent identity, "unknown" when none can be had.
  virtual void GetPseudoUniqueId(char *pBuffer, int nSize) = 0;
  // Kept for its position in the table; always false.
  virtual bool ReservedQuery() = 0;
  virtual bool IsHDREnabled() = 0;

protected:
  ~IUploadGameStats() = default;
};
