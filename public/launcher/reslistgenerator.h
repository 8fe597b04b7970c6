// Resource-list generation across launcher passes (-makereslists <rules>)
// and the file-open logger that records every file opened into "all.lst".
// Both are process-wide objects of the launcher, so they survive the passes;
// every call comes from the main thread.
#pragma once

class IFileSystem;

class IResListGenerator {
public:
  // Once per process: the lower-cased base folder and the game folder name.
  virtual void Init(const char *pchBaseDir, const char *pchGameDir) = 0;
  virtual void Shutdown() = 0;
  virtual bool IsActive() = 0;
  // Rewrites the process command line for the next pass; called from the
  // launcher group's pre-init on every pass. Returns whether a run is active.
  virtual bool SetupCommandLine() = 0;
  // Whether the launcher should run another pass.
  virtual bool ShouldContinue() = 0;

protected:
  ~IResListGenerator() = default;
};

IResListGenerator *reslistgenerator();

// The file-open logger. Init reads -makereslists, -edit, -reslistdir,
// -startmap, -startstage and -game from the command line; the base folder is
// the launcher's (lower-cased) root folder. A null file system leaves the
// logger off.
void ResListGenerator_InitFileOpenLogger(IFileSystem *pFileSystem, const char *pchBaseDir);
void ResListGenerator_ShutdownFileOpenLogger();
