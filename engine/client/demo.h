// The demo recorder as the console code sees it. A stand-in interface until
// the demo recorder exists (it implements RecordCommand).
#pragma once

class IDemoRecorder {
public:
  // Writes a console-command record into the demo being recorded; nothing
  // when not recording.
  virtual void RecordCommand(const char *pCommandLine) = 0;

protected:
  ~IDemoRecorder() = default;
};

// Writes every variable (not command) flagged FCVAR_DEMO into a demo that is
// being opened for recording, as the command `name "value"`, so playback
// restores those values.
void Demo_RecordDemoConVars(IDemoRecorder &recorder);
