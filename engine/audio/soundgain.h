// The sound-gain computation's reference amplitude: the amplitude a sound
// has at the reference distance "snd_refdist", from the reference level
// "snd_refdb" in decibels. Main thread only.
#pragma once

class IConVar;

// 10 raised to ("snd_refdb" x 0.05); 1000 until the setting changes.
float SND_GetReferenceAmplitude();

void SND_RefDbChanged(IConVar *pConVar, const char *pOldString, float flOldValue);
