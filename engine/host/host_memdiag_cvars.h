// The host's heap diagnostics and single stepping. The host frame reads
// "singlestep" and "next" to decide whether the server may tick, and the
// heap checks at the end of each frame.
#pragma once

#include "basis1/convar.h"

extern ConVar mem_test_quiet;
extern ConVar mem_test_each_frame;
extern ConVar mem_incremental_compact_rate;
extern ConVar mem_test_every_n_seconds;
extern ConVar singlestep;
extern ConVar next;
