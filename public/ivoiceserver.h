// IVoiceServer: how the server library decides who hears whose voice chat,
// served by the engine as "VoiceServer002". Players are entity indices, 1
// to the number of client slots. Slot order is the contract; server-frame
// thread.
#pragma once

#define INTERFACEVERSION_VOICESERVER "VoiceServer002"

class IVoiceServer {
public:
  virtual ~IVoiceServer() = default;
  // Whether player a's voice reaches player b.
  virtual bool GetClientListening(int iReceiver, int iSender) = 0;
  // Lets player a hear player b (or stops it); false for a number out of
  // range.
  virtual bool SetClientListening(int iReceiver, int iSender, bool bListen) = 0;
  virtual bool SetClientProximity(int iReceiver, int iSender, bool bUseProximity) = 0;
};
