// Voice relaying and the voice server (see sv_voice.h).
#include "sv_voice.h"

#include "server.h"
#include "sv_client.h"
#include "sv_cvars.h"

#include "basis0/dbg.h"
#include "basis1/interface.h"
#include "ivoiceserver.h"
#include "net/netmessages_svc.h"

namespace {

// The voice sets of the players' connections, one bit per player slot.
class CVoiceServer final : public IVoiceServer {
public:
  bool GetClientListening(int a, int b) override {
    if (!InRange(a) || !InRange(b))
      return false;
    CBaseClient *pClient = sv.GetClient(b - 1);
    return pClient && pClient->IsHearingClient(a - 1);
  }
  bool SetClientListening(int a, int b, bool bListen) override {
    if (!InRange(a) || !InRange(b))
      return false;
    SetBit(static_cast<CGameClient *>(sv.GetClient(b - 1))->m_VoiceStreams, a - 1, bListen);
    return true;
  }
  bool SetClientProximity(int a, int b, bool bProximity) override {
    if (!InRange(a) || !InRange(b))
      return false;
    SetBit(static_cast<CGameClient *>(sv.GetClient(b - 1))->m_VoiceProximity, a - 1, bProximity);
    return true;
  }

private:
  static bool InRange(int player) { return player >= 1 && player <= sv.GetClientCount(); }
  static void SetBit(uint64_t &bits, int slot, bool bSet) {
    const uint64_t mask = uint64_t(1) << slot;
    bits = bSet ? bits | mask : bits & ~mask;
  }
};

CVoiceServer s_VoiceServer;

} // namespace

EXPOSE_SINGLE_INTERFACE_GLOBALVAR(CVoiceServer, IVoiceServer, INTERFACEVERSION_VOICESERVER, s_VoiceServer);

void SV_RelayVoiceData(CGameClient *pSender, int nBytes, const char *pData, uint64_t) {
  if (!sv_voiceenable.GetBool())
    return;
  const int senderSlot = pSender->GetPlayerSlot();
  SVC_VoiceData msg;
  msg.m_nFromClient = senderSlot;
  msg.m_DataOut.StartWriting(const_cast<char *>(pData), nBytes, nBytes * 8);
  SVC_VoiceData empty;
  empty.m_nFromClient = senderSlot;
  if (voice_debugfeedbackfrom.GetBool())
    Msg("Sending voice from: %s - playerslot: %d\n", pSender->GetClientName(), senderSlot + 1);

  for (int i = 0; i < sv.GetClientCount(); ++i) {
    CGameClient *pClient = static_cast<CGameClient *>(sv.GetClient(i));
    if (!pClient->IsActive() || pClient->IsSplitScreenUser())
      continue;
    const bool bHears = pClient->IsHearingClient(senderSlot);
    const bool bProximity = pClient->IsProximityHearingClient(senderSlot);
    if (!bHears && pClient != pSender)
      continue;
    // A speaker who cannot hear itself still gets an empty acknowledgement.
    SVC_VoiceData &out = bHears ? msg : empty;
    out.m_bProximity = bProximity;
    out.m_bHearing = bHears;
    pClient->SendNetMsg(out, false, true);
  }
}
