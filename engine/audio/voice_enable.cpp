// The change callback of "voice_enable" (see voice.h).
#include "voice.h"

#include "basis1/convar.h"

void Voice_EnableChanged(IConVar *pConVar, const char *, float) {
  if (ConVarRef(pConVar).GetInt() == 0)
    return;
  // Looked up by name: the codec setting is the server's, and the callback
  // may run before every variable is registered.
  const ConVarRef codec("sv_voicecodec", true);
  if (codec.IsValid())
    Voice_Init(codec.GetString()); // "FCVAR_NEVER_AS_STRING" for a numeric-only one
}
