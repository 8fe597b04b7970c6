// What the engine's start-up calls in systems that are being built beside
// it: the engine object and main loop, the video mode and main window, the
// host's start and stop, the start-up step log and the server's random
// seed. Declared with their final names; boot_standin.cpp answers for them
// until the real ones land, and this header then gives way to theirs.
#pragma once

// --- The engine object ----------------------------------------------------

class IEngine {
public:
  enum QuitState { QUIT_NOTQUITTING = 0, QUIT_TODESKTOP, QUIT_RESTART };

  virtual ~IEngine() = default;
  virtual bool Load(bool bDedicated, const char *pBaseDir) = 0;
  virtual void Unload() = 0;
  virtual void SetNextState(int nNextState) = 0;
  virtual int GetState() = 0;
  virtual void Frame() = 0;
  virtual float GetFrameTime() = 0;
  virtual double GetCurTime() = 0;
  virtual int GetQuitting() = 0;
  virtual void SetQuitting(int nQuitting) = 0;
};
extern IEngine *eng;

// --- Video mode and main window ---------------------------------------------

class IVideoMode {
public:
  virtual ~IVideoMode() = default;
  virtual bool Init() = 0;
  virtual void Shutdown() = 0;
  virtual bool CreateGameWindow(int nWidth, int nHeight, bool bWindowed, bool bNoBorder) = 0;
};
extern IVideoMode *videomode;
void VideoMode_Create();
void VideoMode_Destroy();

class IGame {
public:
  virtual ~IGame() = default;
  virtual bool Init(void *pvInstance) = 0;
  virtual bool Shutdown() = 0;
};
extern IGame *game;

// --- Host ---------------------------------------------------------------------

// Sets host_initialized when every essential service started.
void Host_Init(bool bDedicated);
void Host_Shutdown();
void Host_ReadPreStartupConfiguration();

// --- Start-up step log and random numbers ----------------------------------------

void TraceInit(const char *pInitName, const char *pShutdownName, int nListener);
void TraceShutdown(const char *pShutdownName, int nListener);
// Seeds the engine's random numbers from the time, or with a fixed value.
void SV_SeedRandom(bool bInvariant);
