// The engine sound interface as the server library sees it: requests are
// checked and handed to the game server, which sends them to the players
// of the filter; what only a mixer can answer is refused with a warning.
#include "ienginesound.h"

#include "audio/sound.h"
#include "audio/soundchars.h"
#include "audio/vox.h"
#include "edict.h"
#include "host/host.h"
#include "net/netmessages_net.h"
#include "net/netmessages_svc.h"
#include "server/baseclient.h"
#include "server/server.h"
#include "server/sv_precache.h"
#include "server/sv_recipientfilter.h"
#include "server/sv_sound.h"
#include "server/vengineserver_local.h"
#include "ui/enginemgui.h"

#include "basis0/dbg.h"
#include "basis1/interface.h"
#include "basis1/strtools.h"
#include "irecipientfilter.h"

namespace {

constexpr int kSoundFlagStop = 4;
constexpr unsigned int kMaxSoundLevel = 511;
constexpr unsigned int kMaxPitch = 255;

bool IsSentenceName(const char *pSample) { return pSample && TestSoundChar(pSample, CHAR_SENTENCE); }

// The attenuation form of a sound level; exactly 0 stays 0.
int SoundLevelFromAttenuation(float flAttenuation) {
  return flAttenuation == 0.0f ? 0 : static_cast<int>(20.0f / flAttenuation + 50.0f);
}

// Range checks shared by every emit: false (with the warning) when refused.
bool EmitArgumentsValid(const char *pSample, float flVolume, int iSoundLevel, int iPitch) {
  const char *pName = pSample ? pSample : "";
  if (flVolume < 0.0f || flVolume > 1.0f) {
    Warning("EmitSound: %s volume out of bounds = %f\n", pName, flVolume);
    return false;
  }
  if (static_cast<unsigned int>(iSoundLevel) > kMaxSoundLevel) {
    Warning("EmitSound: %s soundlevel out of bounds = %d\n", pName, iSoundLevel);
    return false;
  }
  if (static_cast<unsigned int>(iPitch) > kMaxPitch) {
    Warning("EmitSound: %s pitch out of bounds = %i\n", pName, iPitch);
    return false;
  }
  return true;
}

// Sends a console command to every spawned human player of the filter.
void SendCommandToFilter(IRecipientFilter &filter, const char *pCommand) {
  for (int i = 0; i < filter.GetRecipientCount(); ++i) {
    const int index = filter.GetRecipientIndex(i);
    if (index < 1 || index > sv.GetClientCount())
      continue;
    CBaseClient *pClient = VEngineServer_ClientOfIndex(index);
    if (!pClient || pClient->IsFakeClient() || !pClient->IsSpawned())
      continue;
    NET_StringCmd msg(pCommand);
    pClient->SendNetMsg(msg);
  }
}

class CEngineSoundServer final : public IEngineSound {
public:
  bool PrecacheSound(const char *pSample, bool bPreload, bool) override {
    EngineMGui()->UpdateProgressBar(PROGRESS_DEFAULT);
    if (!pSample)
      return false;
    if (IsSentenceName(pSample))
      return true;
    if (static_cast<signed char>(pSample[0]) <= ' ')
      Host_Error("CEngineSoundServer::PrecacheSound:  Bad string: %s", pSample);
    if (SV_PrecacheSound(pSample, bPreload) < 0)
      Host_Error("CEngineSoundServer::PrecacheSound: '%s' overflow", pSample);
    return true;
  }

  bool IsSoundPrecached(const char *pSample) override {
    if (!pSample)
      return false;
    return IsSentenceName(pSample) || SV_SoundIndex(pSample) != 0;
  }

  void PrefetchSound(const char *pSample) override {
    if (!pSample || IsSentenceName(pSample))
      return;
    const int index = SV_SoundIndex(pSample);
    if (!index)
      return;
    for (int i = 0; i < sv.GetClientCount(); ++i) {
      CBaseClient *pClient = sv.GetClient(i);
      if (!pClient->IsActive() || !pClient->IsSpawned())
        continue;
      SVC_Prefetch msg;
      msg.m_fType = SVC_Prefetch::SOUND;
      msg.m_nSoundIndex = index;
      pClient->SendNetMsg(msg);
    }
  }

  bool IsLoopingSound(const char *) override {
    Warning("Can't call IsLoopingSound from server\n");
    return false;
  }

  float GetSoundDuration(const char *pSample) override { return AudioSource_GetSoundDuration(pSample); }

  int EmitSound(IRecipientFilter &filter, int iEntIndex, int iChannel, const char *pSoundEntry,
                unsigned int nSoundEntryHash, const char *pSample, float flVolume, int iSoundLevel, int nSeed,
                int iFlags, int iPitch, const Vector *pOrigin, const Vector *pDirection,
                CUtlVector<Vector> *pUtlVecOrigins, bool bUpdatePositions, float flSoundTime,
                int nSpeakerEntity) override {
    if (IsSentenceName(pSample)) {
      int index = -1;
      VOX_LookupString(PSkipSoundChars(pSample), &index);
      if (index < 0)
        DevWarning(2, "Unable to find %s in sentences.txt\n", PSkipSoundChars(pSample));
      else
        EmitSentenceByIndex(filter, iEntIndex, iChannel, index, flVolume, iSoundLevel, nSeed, iFlags, iPitch,
                            pOrigin, pDirection, pUtlVecOrigins, bUpdatePositions, flSoundTime,
                            nSpeakerEntity);
      return -1;
    }
    EmitBody(filter, iEntIndex, iChannel, pSoundEntry, nSoundEntryHash, pSample, flVolume, iSoundLevel, nSeed,
             iFlags, iPitch, pOrigin, pUtlVecOrigins, flSoundTime, nSpeakerEntity);
    return -1;
  }

  int EmitSoundWithAttenuation(IRecipientFilter &filter, int iEntIndex, int iChannel, const char *pSoundEntry,
                               unsigned int nSoundEntryHash, const char *pSample, float flVolume,
                               float flAttenuation, int nSeed, int iFlags, int iPitch, const Vector *pOrigin,
                               const Vector *pDirection, CUtlVector<Vector> *pUtlVecOrigins,
                               bool bUpdatePositions, float flSoundTime, int nSpeakerEntity) override {
    EmitSound(filter, iEntIndex, iChannel, pSoundEntry, nSoundEntryHash, pSample, flVolume,
              SoundLevelFromAttenuation(flAttenuation), nSeed, iFlags, iPitch, pOrigin, pDirection,
              pUtlVecOrigins, bUpdatePositions, flSoundTime, nSpeakerEntity);
    return -1;
  }

  int EmitSentenceByIndex(IRecipientFilter &filter, int iEntIndex, int iChannel, int iSentenceIndex,
                          float flVolume, int iSoundLevel, int nSeed, int iFlags, int iPitch,
                          const Vector *pOrigin, const Vector *, CUtlVector<Vector> *pUtlVecOrigins, bool,
                          float flSoundTime, int nSpeakerEntity) override {
    if (iSentenceIndex < 0)
      return iSentenceIndex;
    char name[8];
    Q_snprintf(name, sizeof(name), "!%d", iSentenceIndex);
    EmitBody(filter, iEntIndex, iChannel, nullptr, static_cast<unsigned int>(-1), name, flVolume, iSoundLevel,
             nSeed, iFlags, iPitch, pOrigin, pUtlVecOrigins, flSoundTime, nSpeakerEntity);
    return -1;
  }

  void StopSound(int iEntIndex, int iChannel, const char *pSample, unsigned int nSoundEntryHash) override {
    CEngineRecipientFilter filter;
    filter.AddAllPlayers();
    filter.MakeReliable();
    const int iFlags =
        static_cast<int>(nSoundEntryHash) < 0 ? kSoundFlagStop : kSoundFlagStop | SND_IGNORE_NAME;
    EmitSound(filter, iEntIndex, iChannel, pSample, nSoundEntryHash, pSample, 0.0f, 0, 0, iFlags, 100,
              nullptr, nullptr, nullptr, true, 0.0f, -1);
  }

  void StopAllSounds(bool) override {}

  void SetRoomType(IRecipientFilter &filter, int roomType) override {
    char command[64];
    Q_snprintf(command, sizeof(command), "room_type %i\n", roomType);
    SendCommandToFilter(filter, command);
  }

  void SetPlayerDSP(IRecipientFilter &filter, int dspType, bool bFastReset) override {
    if (bFastReset)
      Warning("SetPlayerDSP:  fastReset only valid from client\n");
    char command[64];
    Q_snprintf(command, sizeof(command), "dsp_player %i\n", dspType);
    SendCommandToFilter(filter, command);
  }

  int EmitAmbientSound(const char *, float, int, int, float) override { return 0; }

  float GetDistGainFromSoundLevel(int soundlevel, float dist) override {
    return S_GetGainFromSoundLevel(soundlevel, dist);
  }

  int GetGuidForLastSoundEmitted() override {
    Warning("Can't call GetGuidForLastSoundEmitted from server\n");
    return 0;
  }
  bool IsSoundStillPlaying(int) override {
    Warning("Can't call IsSoundStillPlaying from server\n");
    return false;
  }
  void StopSoundByGuid(int, bool) override { Warning("Can't call StopSoundByGuid from server\n"); }
  void SetVolumeByGuid(int, float) override { Warning("Can't call SetVolumeByGuid from server\n"); }
  void GetActiveSounds(CUtlVector<ActiveSoundInfo> &) override {
    Warning("Can't call GetActiveSounds from server\n");
  }
  void PrecacheSentenceGroup(const char *pGroupName) override { VOX_PrecacheSentenceGroup(pGroupName); }
  void BeginMoviePlayback() override {}
  void EndMoviePlayback() override {}
  bool GetSoundChannelVolume(const char *, float &, float &) override {
    Warning("Can't call GetSoundChannelVolume from server\n");
    return false;
  }
  float GetElapsedTimeByGuid(int) override {
    Warning("Can't call GetElapsedTimeByGuid from server\n");
    return 0.0f;
  }

private:
  static void EmitBody(IRecipientFilter &filter, int iEntIndex, int iChannel, const char *pSoundEntry,
                       unsigned int nSoundEntryHash, const char *pSample, float flVolume, int iSoundLevel,
                       int nSeed, int iFlags, int iPitch, const Vector *pOrigin,
                       CUtlVector<Vector> *pUtlVecOrigins, float flSoundTime, int nSpeakerEntity) {
    if (!EmitArgumentsValid(pSample, flVolume, iSoundLevel, iPitch))
      return;
    edict_t *pEdict = nullptr;
    if (iEntIndex >= 0 && sv.edicts && iEntIndex < sv.max_edicts)
      pEdict = &sv.edicts[iEntIndex];
    SV_StartSound(filter, pEdict, iChannel, pSoundEntry, pSample, static_cast<int>(nSoundEntryHash), flVolume,
                  iSoundLevel, iFlags, iPitch, pOrigin, flSoundTime, nSpeakerEntity, pUtlVecOrigins, nSeed);
  }
};

CEngineSoundServer s_EngineSoundServer;

} // namespace

EXPOSE_SINGLE_INTERFACE_GLOBALVAR(CEngineSoundServer, IEngineSound, IENGINESOUND_SERVER_INTERFACE_VERSION,
                                  s_EngineSoundServer);
