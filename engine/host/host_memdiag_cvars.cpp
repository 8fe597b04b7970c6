// The host's heap diagnostics and single stepping (see host_memdiag_cvars.h).
// The heap commands need the allocator's statistics and checks, which basis0
// does not offer yet; they run the not-built handler.
#include "host_memdiag_cvars.h"

#include "basis1/ccommand.h"
#include "console/cmd_notbuilt.h"

ConVar mem_test_quiet("mem_test_quiet", "0", 0, "Don't print stats when memtesting");
ConVar mem_test_each_frame("mem_test_each_frame", "0", 0, "Run heap check at end of every frame\n");
ConVar mem_incremental_compact_rate("mem_incremental_compact_rate", ".5", FCVAR_CHEAT,
                                    "Rate at which to attempt internal heap compation");
ConVar mem_test_every_n_seconds("mem_test_every_n_seconds", "0", 0,
                                "Run heap check at a specified interval\n");
ConVar singlestep("singlestep", "0", FCVAR_CHEAT,
                  "Run engine in single step mode ( set next to 1 to advance a frame )");
ConVar next("next", "0", FCVAR_CHEAT, "Set to 1 to advance to next frame ( when singlestep == 1 )");

namespace {

ConCommand s_mem_dump("mem_dump", Cmd_NotBuilt_f, "Dump memory stats to text file.");
ConCommand s_mem_verify("mem_verify", Cmd_NotBuilt_f, "Verify the validity of the heap");
ConCommand s_mem_compact("mem_compact", Cmd_NotBuilt_f);
ConCommand s_mem_incremental_compact("mem_incremental_compact", Cmd_NotBuilt_f);
ConCommand s_mem_eat("mem_eat", Cmd_NotBuilt_f);
ConCommand s_mem_test("mem_test", Cmd_NotBuilt_f);

} // namespace
