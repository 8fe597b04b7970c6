// The client's demo recorder and player as the rest of the engine reaches
// them: the network channel hands the recorder every received packet and
// asks the player for recorded ones; the client state reports sign-on
// states; the host frame asks for pausing, skipping and the time scale.
// One recorder and one player serve the client (cl_demorecorder.cpp,
// cl_demoplayer.cpp); `demorecorder` and `demoplayer` point at them (the
// relay server may install its own player). Main thread only.
#pragma once

#include "demo/demofile.h"

#include <functional>

class ServerClass;

class IDemoRecorder {
public:
  virtual CDemoFile *GetDemoFile() = 0;
  virtual int GetRecordingTick() = 0;
  virtual void StartRecording(const char *pFilename, bool bContinuously) = 0;
  virtual void SetSignonState(int state) = 0;
  virtual bool IsRecording() = 0;
  virtual void PauseRecording() = 0;
  virtual void ResumeRecording() = 0;
  virtual void StopRecording() = 0;
  // Console input: a console-command record while recording.
  virtual void RecordCommand(const char *pCommandLine) = 0;
  virtual void RecordUserInput(int cmdNumber) = 0;
  // The bits of a received packet's messages, then the packet itself.
  virtual void RecordMessages(bf_read &data, int bits) = 0;
  virtual void RecordPacket() = 0;
  virtual void RecordServerClasses(ServerClass *pClasses) = 0;
  virtual void RecordStringTables() = 0;
  virtual void RecordCustomData(int iCallbackIndex, const void *pData, size_t iDataLength) = 0;
  virtual void ResetDemoInterpolation() = 0;

protected:
  ~IDemoRecorder() = default;
};

class IDemoPlayer {
public:
  virtual ~IDemoPlayer() = default;
  virtual CDemoFile *GetDemoFile() = 0;
  virtual int GetPlaybackStartTick() = 0;
  virtual int GetPlaybackTick() = 0;
  virtual int GetTotalTicks() = 0;
  virtual bool StartPlayback(const char *pFilename, bool bAsTimeDemo) = 0;
  virtual bool IsPlayingBack() = 0;
  virtual bool IsPlaybackPaused() = 0;
  virtual bool IsPlayingTimeDemo() = 0;
  virtual bool IsSkipping() = 0;
  virtual bool CanSkipBackwards() = 0;
  virtual void SetPlaybackTimeScale(float timescale) = 0;
  virtual float GetPlaybackTimeScale() = 0;
  virtual void PausePlayback(float seconds) = 0;
  virtual void SkipToTick(int tick, bool bRelative, bool bPause) = 0;
  virtual void ResumePlayback() = 0;
  virtual void StopPlayback() = 0;
  virtual void InterpolateViewpoint() = 0;
  // The next recorded packet whose time has come; null when none.
  virtual struct recvpacket_t *ReadPacket() = 0;
  virtual void ResetDemoInterpolation() = 0;
};

extern IDemoRecorder *demorecorder;
extern IDemoPlayer *demoplayer; // the current player

// The client's own player; the demo commands make it current.
IDemoPlayer *CL_GetClientDemoPlayer();
// The timing of the time demo being played: the host's frame-time
// variability of every frame is summed while measuring.
void CL_DemoAddFrameVariability(float flVariability);

// Writes every variable (not command) flagged FCVAR_DEMO, as the command
// `name "value"`, so that playback restores those values.
void Demo_RecordDemoConVars(const std::function<void(const char *pLine)> &write);
