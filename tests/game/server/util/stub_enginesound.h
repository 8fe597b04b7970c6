// Every operation of IEngineSound as a neutral stub, for tests to derive a
// fake from.
#pragma once

#include "ienginesound.h"

class StubEngineSound : public IEngineSound {
public:
  bool PrecacheSound(const char *pSample, bool bPreload, bool bIsUISound) override { return false; }
  bool IsSoundPrecached(const char *pSample) override { return false; }
  void PrefetchSound(const char *pSample) override {}
  bool IsLoopingSound(const char *pSample) override { return false; }
  float GetSoundDuration(const char *pSample) override { return {}; }
  int EmitSound(IRecipientFilter &filter, int iEntIndex, int iChannel, const char *pSoundEntry, unsigned int nSoundEntryHash, const char *pSample, float flVolume, int iSoundLevel, int nSeed, int iFlags, int iPitch, const Vector *pOrigin, const Vector *pDirection, CUtlVector<Vector> *pUtlVecOrigins, bool bUpdatePositions, float flSoundTime, int nSpeakerEntity) override { return {}; }
  int EmitSoundWithAttenuation(IRecipientFilter &filter, int iEntIndex, int iChannel, const char *pSoundEntry, unsigned int nSoundEntryHash, const char *pSample, float flVolume, float flAttenuation, int nSeed, int iFlags, int iPitch, const Vector *pOrigin, const Vector *pDirection, CUtlVector<Vector> *pUtlVecOrigins, bool bUpdatePositions, float flSoundTime, int nSpeakerEntity) override { return {}; }
  int EmitSentenceByIndex(IRecipientFilter &filter, int iEntIndex, int iChannel, int iSentenceIndex, float flVolume, int iSoundLevel, int nSeed, int iFlags, int iPitch, const Vector *pOrigin, const Vector *pDirection, CUtlVector<Vector> *pUtlVecOrigins, bool bUpdatePositions, float flSoundTime, int nSpeakerEntity) override { return {}; }
  void StopSound(int iEntIndex, int iChannel, const char *pSample, unsigned int nSoundEntryHash) override {}
  void StopAllSounds(bool bClearBuffers) override {}
  void SetRoomType(IRecipientFilter &filter, int roomType) override {}
  void SetPlayerDSP(IRecipientFilter &filter, int dspType, bool bFastReset) override {}
  int EmitAmbientSound(const char *pSample, float flVolume, int iPitch, int flags, float soundtime) override { return {}; }
  float GetDistGainFromSoundLevel(int soundlevel, float dist) override { return {}; }
  int GetGuidForLastSoundEmitted() override { return {}; }
  bool IsSoundStillPlaying(int guid) override { return false; }
  void StopSoundByGuid(int guid, bool bForceSync) override {}
  void SetVolumeByGuid(int guid, float fvol) override {}
  void GetActiveSounds(CUtlVector<ActiveSoundInfo> &sndlist) override {}
  void PrecacheSentenceGroup(const char *pGroupName) override {}
  void BeginMoviePlayback() override {}
  void EndMoviePlayback() override {}
  bool GetSoundChannelVolume(const char *pSound, float &flVolumeLeft, float &flVolumeRight) override { return false; }
  float GetElapsedTimeByGuid(int guid) override { return {}; }
};
