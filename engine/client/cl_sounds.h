// The sounds the server messages of one packet carried: queued while the
// packet is read, then started in the order of their sequence numbers once
// it has been processed. Main thread.
#pragma once

struct SoundInfo_t;
struct StartSoundParams_t;

void CL_QueueReceivedSound(const SoundInfo_t &sound);
int CL_QueuedSoundCount();
// The queued sound at a position of the play order.
const SoundInfo_t &CL_QueuedSound(int nIndex);
// Starts every queued sound by ascending sequence (equal ones in arrival
// order) and empties the queue.
void CL_PlayQueuedSounds();
void CL_PlayReceivedSound(const SoundInfo_t &sound);

// The start parameters of a received sound.
StartSoundParams_t CL_StartParamsOfReceivedSound(const SoundInfo_t &sound);
// Whether a received sound starts while a demo skips ahead (bSkipping):
// static-channel sounds and those flagged to survive skipping always do.
bool CL_ShouldStartReceivedSound(const SoundInfo_t &sound, bool bSkipping);
// When the delay of a sound is exact enough to pin its start on the mixer's
// clock, the server time it starts at; false otherwise.
bool CL_ReceivedSoundStartTime(const SoundInfo_t &sound, float flLastServerTickTime, int nTicksThisFrame,
                               float flTickInterval, float *pStartTime);
