// IEngineSound: how the game libraries play sounds. The engine serves it
// twice: "IEngineSoundClient003" plays locally through the mixer, and
// "IEngineSoundServer003" checks a request and hands it to the game server,
// which sends it to the players of the filter. The server side refuses,
// with a warning, what only the mixer can answer. Main thread.
#pragma once

#include "basis1/utlvector.h"
#include "mathlib/vector.h"

#define IENGINESOUND_CLIENT_INTERFACE_VERSION "IEngineSoundClient003"
#define IENGINESOUND_SERVER_INTERFACE_VERSION "IEngineSoundServer003"

class IRecipientFilter;

// One playing channel as the client side reports it.
struct ActiveSoundInfo {
  int m_nGuid;
  int m_nFileNameHandle; // of the sound table entry's name, 0 when none
  int m_nSoundSource;
  int m_nChannel;
  int m_nSpeakerEntity;
  float m_flVolume; // master volume / 255
  float m_flGain;
  float m_flRadius;
  int m_nPitch; // percent
  const Vector *m_pOrigin;
  const Vector *m_pDirection;
  bool m_bUpdatePositions;
  bool m_bIsSentence;
  bool m_bDrySound;
  bool m_bSpeakerSound;
  bool m_bFromServer;
};

class IEngineSound {
public:
  virtual bool PrecacheSound(const char *pSample, bool bPreload = false, bool bIsUISound = false) = 0;
  virtual bool IsSoundPrecached(const char *pSample) = 0;
  virtual void PrefetchSound(const char *pSample) = 0;
  virtual bool IsLoopingSound(const char *pSample) = 0;
  virtual float GetSoundDuration(const char *pSample) = 0;

  // Volume 0..1, sound level 0..511 dB, pitch 0..255 percent; anything else
  // is refused with a warning. Client: the new sound's guid, 0 when none
  // started; server: always -1.
  virtual int EmitSound(IRecipientFilter &filter, int iEntIndex, int iChannel, const char *pSoundEntry,
                        unsigned int nSoundEntryHash, const char *pSample, float flVolume, int iSoundLevel,
                        int nSeed, int iFlags, int iPitch, const Vector *pOrigin, const Vector *pDirection,
                        CUtlVector<Vector> *pUtlVecOrigins, bool bUpdatePositions, float flSoundTime,
                        int nSpeakerEntity) = 0;
  // The same with an attenuation, turned into a sound level (0 stays 0).
  virtual int EmitSoundWithAttenuation(IRecipientFilter &filter, int iEntIndex, int iChannel,
                                       const char *pSoundEntry, unsigned int nSoundEntryHash,
                                       const char *pSample, float flVolume, float flAttenuation, int nSeed,
                                       int iFlags, int iPitch, const Vector *pOrigin,
                                       const Vector *pDirection, CUtlVector<Vector> *pUtlVecOrigins,
                                       bool bUpdatePositions, float flSoundTime, int nSpeakerEntity) = 0;
  // A negative index comes back unchanged and plays nothing.
  virtual int EmitSentenceByIndex(IRecipientFilter &filter, int iEntIndex, int iChannel, int iSentenceIndex,
                                  float flVolume, int iSoundLevel, int nSeed, int iFlags, int iPitch,
                                  const Vector *pOrigin, const Vector *pDirection,
                                  CUtlVector<Vector> *pUtlVecOrigins, bool bUpdatePositions,
                                  float flSoundTime, int nSpeakerEntity) = 0;
  virtual void StopSound(int iEntIndex, int iChannel, const char *pSample, unsigned int nSoundEntryHash) = 0;
  virtual void StopAllSounds(bool bClearBuffers) = 0;
  virtual void SetRoomType(IRecipientFilter &filter, int roomType) = 0;
  virtual void SetPlayerDSP(IRecipientFilter &filter, int dspType, bool bFastReset) = 0;
  virtual int EmitAmbientSound(const char *pSample, float flVolume, int iPitch = 100, int flags = 0,
                               float soundtime = 0.0f) = 0;
  virtual float GetDistGainFromSoundLevel(int soundlevel, float dist) = 0;
  virtual int GetGuidForLastSoundEmitted() = 0;
  virtual bool IsSoundStillPlaying(int guid) = 0;
  virtual void StopSoundByGuid(int guid, bool bForceSync) = 0;
  virtual void SetVolumeByGuid(int guid, float fvol) = 0;
  virtual void GetActiveSounds(CUtlVector<ActiveSoundInfo> &sndlist) = 0;
  virtual void PrecacheSentenceGroup(const char *pGroupName) = 0;
  virtual void BeginMoviePlayback() = 0;
  virtual void EndMoviePlayback() = 0;
  virtual bool GetSoundChannelVolume(const char *pSound, float &flVolumeLeft, float &flVolumeRight) = 0;
  virtual float GetElapsedTimeByGuid(int guid) = 0;
  virtual ~IEngineSound() = default;
};
