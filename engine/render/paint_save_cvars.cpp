// Settings and commands of paint maps, dormant client entities, saving to
// memory, client uploads and voice filtering, and the distance attenuation
// of sounds, with the sound-gain computation's reference amplitude that
// "snd_refdb" sets.
#include "basis0/dbg.h"
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "audio/soundgain.h"

#include <cmath>

namespace {

// The value the default "snd_refdb" of 60 gives.
float s_flReferenceAmplitude = 1000.0f;

void SaveInMemoryChanged(IConVar *, const char *, float) {
  Warning("save_in_memory is compatible with only the Xbox 360!\n");
}

} // namespace

float SND_GetReferenceAmplitude() { return s_flReferenceAmplitude; }

void SND_RefDbChanged(IConVar *pConVar, const char *, float) {
  s_flReferenceAmplitude = std::pow(10.0f, ConVarRef(pConVar).GetFloat() * 0.05f);
}

// Paint maps.
ConVar paint_max_surface_border_alpha("paint_max_surface_border_alpha", "0.7f", FCVAR_NOCONSOLE | FCVAR_REPLICATED);
ConVar paint_alpha_offset_enabled("paint_alpha_offset_enabled", "1", FCVAR_NOCONSOLE | FCVAR_REPLICATED);
ConVar paintsplat_bias("paintsplat_bias", "0.1f", FCVAR_REPLICATED | FCVAR_CHEAT,
                       "Change bias value for computing circle buffer");
ConVar paintsplat_noise_enabled("paintsplat_noise_enabled", "1", FCVAR_REPLICATED | FCVAR_CHEAT);
ConVar paintsplat_max_alpha_noise("paintsplat_max_alpha_noise", "0.1f", FCVAR_REPLICATED | FCVAR_CHEAT,
                                  "Max noise value of circle alpha");
ConVar paint_min_valid_alpha_value("paint_min_valid_alpha_value", "0.7f", FCVAR_NOCONSOLE | FCVAR_REPLICATED);
ConVar debug_paint_alpha("debug_paint_alpha", "0", FCVAR_NOCONSOLE);

// In-memory saves.
ConVar save_in_memory("save_in_memory", "0", 0, "Set to 1 to save to memory instead of disk (Xbox 360)",
                      SaveInMemoryChanged);

// Client uploads and voice.
ConVar cl_allowupload("cl_allowupload", "1", FCVAR_ARCHIVE, "Client uploads customization files");
ConVar cl_voice_filter("cl_voice_filter", "", 0, "Filter voice by name substring");
ConVar voice_debugfeedback("voice_debugfeedback", "0");

// Sound attenuation.
ConVar snd_refdist("snd_refdist", "36", FCVAR_CHEAT, "Reference distance for snd_refdb");
ConVar snd_refdb("snd_refdb", "60", FCVAR_CHEAT, "Reference dB at snd_refdist", SND_RefDbChanged);
ConVar snd_foliage_db_loss("snd_foliage_db_loss", "4", FCVAR_CHEAT, "foliage dB loss per 1200 units");
ConVar snd_gain("snd_gain", "1", FCVAR_CHEAT);
ConVar snd_gain_max("snd_gain_max", "1", FCVAR_CHEAT);
ConVar snd_gain_min("snd_gain_min", "0.01", FCVAR_CHEAT);

namespace {

// Nothing is ever saved to memory here, so there is nothing to audit.
void AuditSaveInMemory_f(const CCommand &) {}

ConCommand s_AuditSaveInMemory("audit_save_in_memory", AuditSaveInMemory_f,
                               "Audit the memory usage and files in the save-to-memory system");

} // namespace
