// The sound record the server queues for a player and sends in sound
// messages and the sign-on buffer's ambient sounds: each record travels as a
// delta against the one before it, the first against the default record.
// The layout is documented in soundinfo.cpp beside its writer and reader.
#pragma once

#include "mathlib/vector.h"

class bf_write;
class bf_read;

// Sound flags carried on the wire (13 bits).
enum : int {
  SND_STOP = 1 << 2,     // a stop record: written only up to its marks
  SND_SPAWNING = 1 << 3, // started while the entity spawns
  SND_DELAY = 1 << 4,    // the delay is relative to the record's tick time
};

constexpr int SOUND_DEFAULT_CHANNEL = 6;
constexpr int SOUND_DEFAULT_LEVEL = 75;
constexpr int SOUND_DEFAULT_PITCH = 100;
constexpr int SOUND_SEQUENCE_BITS = 10; // a client's counter wraps after 1023
constexpr int SOUND_SEQUENCE_MASK = (1 << SOUND_SEQUENCE_BITS) - 1;

struct SoundInfo_t {
  // Constructed as the default record every message starts from.
  void SetDefault() { *this = SoundInfo_t(); }
  // What a stop record leaves behind as the base of the next sound.
  void ClearStopFields();

  Vector vOrigin{};
  Vector vDirection{};      // not sent
  Vector vListenerOrigin{}; // not sent
  int nExtra = 0;      // not sent
  float fVolume = 1.0f; // 0..1
  float fDelay = 0.0f;  // seconds
  float fTickTime = 0.0f; // server time when queued; rebases a relative delay
  int nSequenceNumber = 0;
  int nEntityIndex = 0;
  int nChannel = SOUND_DEFAULT_CHANNEL;
  int nPitch = SOUND_DEFAULT_PITCH;
  int nFlags = 0;
  int nSoundNum = 0;
  int nSpeakerEntity = -1;
  int nSpecialDSP = 0;
  int nSoundLevel = SOUND_DEFAULT_LEVEL;
  bool bIsSentence = false;
  bool bIsAmbient = false;

  // Writes this record as a delta against base at message time flMessageTime.
  // A stop record is reduced to its stop form afterwards, as the base of the
  // next sound.
  void WriteDelta(const SoundInfo_t &base, bf_write &buf, float flMessageTime);
  // Reads a record written by WriteDelta: starts from base and applies the
  // changes. The reader's overflow flag tells a truncated record.
  void ReadDelta(const SoundInfo_t &base, bf_read &buf);
};

// The next value of a client's reliable sound counter: 1023 wraps to 0.
inline int NextSoundSequence(int nSequence) { return (nSequence + 1) & SOUND_SEQUENCE_MASK; }
