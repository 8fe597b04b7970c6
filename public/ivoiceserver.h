// IVoiceServer: how the server library decides who hears whose voice chat,
// served by the engine as "VoiceServer002". Players are entity indices, 1
// to the number of client slots. Slot order is the contract; server-frame
// thread.
#pragma once

#define INTERFACEVERSION_VOICESERVER "VoiceServer002"

class IVoiceServer {
public:
  virtual ~IVoiceServer() = default;
  // Whether player a's voice reaches player b (player b's connection hears
  // a); false for a number out of range.
  virtual bool GetClientListening(int a, int b) = 0;
  // Lets player a hear player b (or stops it): slot a - 1 in player b's
  // voice set. Not the inverse of GetClientListening. False for a number
  // out of range.
  virtual bool SetClientListening(int a, int b, bool bListen) = 0;
  // The same on player b's proximity set.
  virtual bool SetClientProximity(int a, int b, bool bProximity) = 0;
};
