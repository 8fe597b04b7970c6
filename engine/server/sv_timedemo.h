// The time-demo timer: demo playback names it when a time demo starts,
// starts it at the first demo packet and stops it when playback ends. With
// a profile name it also records the engine profiler to "<name>.mprof" for
// the duration. Main thread only.
#pragma once

class CTimeDemoTimer {
public:
  // At most 259 characters are kept.
  void SetProfileName(const char *pName);
  void Start();
  void Stop();

  bool IsRunning() const { return m_bRunning; }
  const char *GetProfileName() const { return m_szProfileName; }
  double GetDuration() const { return m_flStopTime - m_flStartTime; }
  int m_nCounter = 0;

private:
  double m_flStartTime = 0.0;
  double m_flStopTime = 0.0;
  bool m_bRunning = false;
  char m_szProfileName[260] = {};
};

extern CTimeDemoTimer g_TimeDemoTimer;

// The profiler's recording to a file; the profiler is not built yet
// (seams/sv_timedemo_seam.cpp records nothing).
void Profiler_StartRecording(const char *pFileName);
void Profiler_StopRecording();
