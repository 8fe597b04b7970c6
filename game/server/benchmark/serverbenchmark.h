// The server benchmark: a reproducible load test. After a countdown the
// server simulates a fixed number of ticks while the game's hook does its
// per-tick work and the benchmark throws physics props at the fake-client
// players; then it prints the real time taken and a checksum of the
// players' final state. The game supplies the hook; without one every start
// request is fatal. The server's level start and frame drive it (main
// thread).
#pragma once

#include "basis1/utlvector.h"

class CBaseEntity;

class CServerBenchmarkHook {
public:
  CServerBenchmarkHook();
  virtual ~CServerBenchmarkHook();
  virtual void OnRunStart() = 0;
  virtual void OnRunTick() = 0;
  // Names of the physics models the benchmark may throw.
  virtual void CollectPhysicsModels(CUtlVector<const char *> &models) = 0;
  virtual void OnRunCheckpoint() = 0;
};

// The game's hook, null when the game supplies none.
extern CServerBenchmarkHook *g_pServerBenchmarkHook;

class IServerBenchmark {
public:
  virtual ~IServerBenchmark() = default;
  // Starts a run when the command line holds -sv_benchmark; otherwise ends
  // a run in progress and returns false.
  virtual bool CheckCommandLineStart() = 0;
  // One step; called once per server frame.
  virtual void AdvanceRun() = 0;
  virtual bool RunActive() = 0;
  virtual bool IsLocalRunPlayer(CBaseEntity *pEntity) = 0;
  virtual int RunRandomInt(int low, int high) = 0;
  // The bounds are truncated to integers, so the result is a whole number.
  virtual float RunRandomFloat(float low, float high) = 0;
  virtual int TicksSinceRunStart() = 0;
};

extern IServerBenchmark *g_pServerBenchmark;

// Clocks the benchmark reads: real time and the countdown's time. Tests
// set them; null restores the platform clock.
using ServerBenchmarkClockFn = double (*)();
void ServerBenchmark_SetClock(ServerBenchmarkClockFn pfnClock);
