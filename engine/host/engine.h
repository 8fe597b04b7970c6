// The engine library's run state and frame pacing: CEngine measures the time
// between frames, holds frames back to the "fps_max" cap and hands every frame
// that may run to the host state machine. Main thread only.
#pragma once

class IEngine {
public:
  // Run state of the engine library.
  enum EngineState_t {
    DLL_INACTIVE = 0, // no host frames
    DLL_ACTIVE = 1,   // host frames run
    DLL_CLOSE = 2,    // host frames run; entering it sets quitting to QUIT_TODESKTOP
    DLL_RESTART = 3,  // host frames run; entering it sets quitting to QUIT_RESTART
    DLL_PAUSED = 4,   // no host frames (the level editor is editing)
  };
  enum QuitState_t { QUIT_NOTQUITTING = 0, QUIT_TODESKTOP = 1, QUIT_RESTART = 2 };

  virtual ~IEngine() = default;
  virtual bool Load(bool bDedicated, const char *pBaseDir) = 0;
  virtual void Unload() = 0;
  // Takes effect at the end of the next frame.
  virtual void SetNextState(EngineState_t iNextState) = 0;
  virtual EngineState_t GetState() = 0;
  virtual void Frame() = 0;
  // Seconds accumulated since the last frame that ran.
  virtual float GetFrameTime() = 0;
  // Start of the current frame, in seconds of the engine clock.
  virtual double GetCurTime() = 0;
  virtual int GetQuitting() = 0;
  virtual void SetQuitting(int quittype) = 0;
};

extern IEngine *eng;

class CEngine : public IEngine {
public:
  bool Load(bool bDedicated, const char *pBaseDir) override;
  void Unload() override;
  void SetNextState(EngineState_t iNextState) override;
  EngineState_t GetState() override;
  void Frame() override;
  float GetFrameTime() override;
  double GetCurTime() override;
  int GetQuitting() override;
  void SetQuitting(int quittype) override;

  // Whether a frame with this much accumulated time may run; also answers
  // the shortest frame the cap allows (0 without a cap).
  bool FilterTime(float dt, float *pMinFrameTime);

private:
  int m_nQuitting = QUIT_NOTQUITTING;
  EngineState_t m_nDLLState = DLL_INACTIVE;
  EngineState_t m_nNextDLLState = DLL_INACTIVE;
  double m_flCurrentTime = 0.0;
  float m_flFrameTime = 0.0f;
  double m_flPreviousTime = 0.0;
  float m_flSkippedTime = 0.0f; // measured during frames the cap held back
};

// The engine's clock and its short sleep. Both default to basis0's
// Plat_FloatTime and ThreadSleep; tests drive frames with synthetic time and
// count sleeps instead of taking them. Null restores the default.
using EngineClockFn = double (*)();
using EngineSleepFn = void (*)(unsigned nMilliseconds);
void Engine_SetClock(EngineClockFn pfnClock);
void Engine_SetSleep(EngineSleepFn pfnSleep);
double Engine_Time();
// Sleeps through the engine's sleep (the hook when one is set).
void Engine_Sleep(unsigned nMilliseconds);
// The start and stop of the engine's systems around the frames (Sys_Init and
// Sys_Shutdown by default); tests run frames without the whole start-up.
// Called with true to start (answering success) and false to stop.
using EngineSystemsFn = bool (*)(bool bStart);
void Engine_SetSystems(EngineSystemsFn pfnSystems);

// The main loop: one pass of the message pump, then one engine frame, until
// the quitting state is set. True when the engine was asked to restart.
// The engine API gives its own pump (with or without a level editor).
using EngineMessagePumpFn = void (*)();
bool Engine_MainLoop(EngineMessagePumpFn pfnPumpMessages);
