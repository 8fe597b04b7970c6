// Sound records as a client reads them from a sounds message: each record a
// delta against the one before it, the first against the default record.
// Whatever the bytes, every field read stays within its wire width and the
// reader stops at the end of the data.
//
// Input: one byte of record count, then the records' bits.
#include "fuzz_support.h"

#include "audio/soundinfo.h"
#include "basis1/bitbuf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1)
    return 0;
  const int nSounds = data[0];
  std::vector<uint8_t> payload(data + 1, data + size);
  bf_read in(payload.data(), int(payload.size()));
  SoundInfo_t base, read;
  for (int i = 0; i < nSounds && !in.IsOverflowed(); ++i) {
    read.ReadDelta(base, in);
    FUZZ_CHECK(read.nEntityIndex >= 0 && read.nEntityIndex < (1 << 11));
    FUZZ_CHECK(read.nSoundNum >= 0 && read.nSoundNum < (1 << 13));
    FUZZ_CHECK(read.nFlags >= 0 && read.nFlags < (1 << 13));
    FUZZ_CHECK(read.nChannel >= 0 && read.nChannel < 8);
    FUZZ_CHECK(read.nPitch >= 0 && read.nPitch < 256);
    FUZZ_CHECK(read.nSoundLevel >= 0 && read.nSoundLevel < 512);
    FUZZ_CHECK(read.nSpecialDSP >= 0 && read.nSpecialDSP < 64);
    FUZZ_CHECK(read.fVolume >= 0.0f && read.fVolume <= 1.0f);
    FUZZ_CHECK(read.nSpeakerEntity >= -2048 && read.nSpeakerEntity < 2048);
    base = read;
  }
  FUZZ_CHECK(in.GetNumBitsRead() <= int(payload.size()) * 8 + 1);
  return 0;
}

std::vector<FuzzSeed> FuzzMakeSeeds() {
  std::vector<FuzzSeed> seeds;
  auto add = [&](const char *pName, std::vector<SoundInfo_t> sounds) {
    std::vector<uint8_t> bytes(512, 0);
    bytes[0] = uint8_t(sounds.size());
    bf_write out(bytes.data() + 1, int(bytes.size()) - 1);
    SoundInfo_t base;
    for (SoundInfo_t &sound : sounds) {
      sound.WriteDelta(base, out, 1.0f);
      base = sound;
    }
    bytes.resize(size_t(1 + out.GetNumBytesWritten()));
    seeds.push_back({pName, bytes});
  };
  SoundInfo_t plain;
  plain.nEntityIndex = 1;
  plain.nSoundNum = 12;
  SoundInfo_t far = plain;
  far.nEntityIndex = 300;
  far.vOrigin.Init(-1024.0f, 512.0f, 64.0f);
  far.nSequenceNumber = 1;
  far.nPitch = 150;
  far.nSpeakerEntity = 7;
  far.nFlags = SND_DELAY;
  far.fDelay = 0.5f;
  far.fTickTime = 0.75f;
  SoundInfo_t stop = plain;
  stop.nFlags = SND_STOP;
  SoundInfo_t after = plain;
  after.nSequenceNumber = 900;
  after.bIsSentence = true;
  after.fVolume = 0.25f;
  add("one", {plain});
  add("delta-chain", {plain, far, far});
  add("stop-then-sound", {stop, after});
  return seeds;
}
