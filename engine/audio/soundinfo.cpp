// Sound record delta coding. Fields in order; each compared field costs one
// change bit (1 = changed) followed by the value when changed, least
// significant bit first:
//   entity index   1 bit "below 32", then 5 bits, else 11 bits
//   sound number   13 bits
//   flags          13 bits
//   channel        3 bits
//   ambient mark   1 bit, no change bit
//   sentence mark  1 bit, no change bit
//   -- a record whose flags are exactly SND_STOP ends here --
//   sequence       1 = same; 0 1 = previous + 1; 0 0 then 10 bits
//   volume         7 bits, volume * 127 truncated
//   sound level    9 bits
//   pitch          8 bits
//   special DSP    6 bits
//   delay          32-bit float
//   origin x, y, z each its own change bit, 12-bit signed (coordinate / 8)
//   speaker entity 12-bit signed
#include "audio/soundinfo.h"

#include "basis1/bitbuf.h"

namespace {
constexpr int kEntitySmallBits = 5;
constexpr int kEntityBits = 11;
constexpr int kSoundNumBits = 13;
constexpr int kFlagBits = 13;
constexpr int kChannelBits = 3;
constexpr int kVolumeBits = 7;
constexpr int kSoundLevelBits = 9;
constexpr int kPitchBits = 8;
constexpr int kSpecialDSPBits = 6;
constexpr int kOriginBits = 12;
constexpr int kSpeakerBits = 12;
constexpr int kOriginScale = 8;

// A delay relative to the tick the sound was queued at is sent relative to
// the message's time instead.
float SentDelay(const SoundInfo_t &sound, float flMessageTime) {
  if ((sound.nFlags & SND_DELAY) && sound.fTickTime != flMessageTime)
    return sound.fDelay + (sound.fTickTime - flMessageTime);
  return sound.fDelay;
}

int OriginToWire(float f) { return int(f / float(kOriginScale)); } // toward zero

bool WriteChange(bf_write &buf, bool bChanged) {
  buf.WriteOneBit(bChanged);
  return bChanged;
}
} // namespace

void SoundInfo_t::ClearStopFields() {
  fVolume = 0.0f;
  nSoundLevel = 0;
  nPitch = SOUND_DEFAULT_PITCH;
  nExtra = 0;
  fDelay = 0.0f;
  nSequenceNumber = 0;
  vOrigin.Init(0.0f, 0.0f, 0.0f);
  nSpeakerEntity = -1;
}

void SoundInfo_t::WriteDelta(const SoundInfo_t &base, bf_write &buf, float flMessageTime) {
  if (WriteChange(buf, nEntityIndex != base.nEntityIndex)) {
    const bool bSmall = nEntityIndex >= 0 && nEntityIndex < (1 << kEntitySmallBits);
    buf.WriteOneBit(bSmall);
    buf.WriteUBitLong(unsigned(nEntityIndex), bSmall ? kEntitySmallBits : kEntityBits);
  }
  if (WriteChange(buf, nSoundNum != base.nSoundNum))
    buf.WriteUBitLong(unsigned(nSoundNum), kSoundNumBits);
  if (WriteChange(buf, nFlags != base.nFlags))
    buf.WriteUBitLong(unsigned(nFlags), kFlagBits);
  if (WriteChange(buf, nChannel != base.nChannel))
    buf.WriteUBitLong(unsigned(nChannel), kChannelBits);
  buf.WriteOneBit(bIsAmbient);
  buf.WriteOneBit(bIsSentence);

  if (nFlags == SND_STOP) {
    ClearStopFields();
    return;
  }

  if (nSequenceNumber == base.nSequenceNumber) {
    buf.WriteOneBit(1);
  } else {
    buf.WriteOneBit(0);
    if (nSequenceNumber == base.nSequenceNumber + 1) {
      buf.WriteOneBit(1);
    } else {
      buf.WriteOneBit(0);
      buf.WriteUBitLong(unsigned(nSequenceNumber), SOUND_SEQUENCE_BITS);
    }
  }
  if (WriteChange(buf, fVolume != base.fVolume))
    buf.WriteUBitLong(unsigned(int(fVolume * 127.0f)), kVolumeBits);
  if (WriteChange(buf, nSoundLevel != base.nSoundLevel))
    buf.WriteUBitLong(unsigned(nSoundLevel), kSoundLevelBits);
  if (WriteChange(buf, nPitch != base.nPitch))
    buf.WriteUBitLong(unsigned(nPitch), kPitchBits);
  if (WriteChange(buf, nSpecialDSP != base.nSpecialDSP))
    buf.WriteUBitLong(unsigned(nSpecialDSP), kSpecialDSPBits);
  const float flDelay = SentDelay(*this, flMessageTime);
  if (WriteChange(buf, flDelay != base.fDelay))
    buf.WriteFloat(flDelay);
  for (int i = 0; i < 3; ++i)
    if (WriteChange(buf, vOrigin[i] != base.vOrigin[i]))
      buf.WriteSBitLong(OriginToWire(vOrigin[i]), kOriginBits);
  if (WriteChange(buf, nSpeakerEntity != base.nSpeakerEntity))
    buf.WriteSBitLong(nSpeakerEntity, kSpeakerBits);
}

void SoundInfo_t::ReadDelta(const SoundInfo_t &base, bf_read &buf) {
  *this = base;
  if (buf.ReadOneBit())
    nEntityIndex = int(buf.ReadUBitLong(buf.ReadOneBit() ? kEntitySmallBits : kEntityBits));
  if (buf.ReadOneBit())
    nSoundNum = int(buf.ReadUBitLong(kSoundNumBits));
  if (buf.ReadOneBit())
    nFlags = int(buf.ReadUBitLong(kFlagBits));
  if (buf.ReadOneBit())
    nChannel = int(buf.ReadUBitLong(kChannelBits));
  bIsAmbient = buf.ReadOneBit() != 0;
  bIsSentence = buf.ReadOneBit() != 0;

  if (nFlags == SND_STOP) {
    ClearStopFields();
    return;
  }

  if (!buf.ReadOneBit()) {
    if (buf.ReadOneBit())
      nSequenceNumber = base.nSequenceNumber + 1;
    else
      nSequenceNumber = int(buf.ReadUBitLong(SOUND_SEQUENCE_BITS));
  }
  if (buf.ReadOneBit())
    fVolume = float(buf.ReadUBitLong(kVolumeBits)) / 127.0f;
  if (buf.ReadOneBit())
    nSoundLevel = int(buf.ReadUBitLong(kSoundLevelBits));
  if (buf.ReadOneBit())
    nPitch = int(buf.ReadUBitLong(kPitchBits));
  if (buf.ReadOneBit())
    nSpecialDSP = int(buf.ReadUBitLong(kSpecialDSPBits));
  if (buf.ReadOneBit())
    fDelay = buf.ReadFloat();
  for (int i = 0; i < 3; ++i)
    if (buf.ReadOneBit())
      vOrigin[i] = float(buf.ReadSBitLong(kOriginBits) * kOriginScale);
  if (buf.ReadOneBit())
    nSpeakerEntity = buf.ReadSBitLong(kSpeakerBits);
}
