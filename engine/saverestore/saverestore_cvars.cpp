// The save/restore console variables and commands. The commands' behaviour
// comes with save/restore; until then they run the not-built handler.
#include "saverestore_cvars.h"

#include "console/cmd_notbuilt.h"

ConVar save_history_count("save_history_count", "1", 0,
                          "Keep this many old copies in history of autosaves and quicksaves.");
ConVar sv_autosave("sv_autosave", "1", 0,
                   "Set to 1 to autosave game on level transition. Does not affect autosave triggers.");
ConVar save_async("save_async", "1");
ConVar save_disable("save_disable", "0");
ConVar map_wants_save_disable("map_wants_save_disable", "0");
ConVar save_noxsave("save_noxsave", "0");
ConVar save_screenshot("save_screenshot", "1", 0, "0 = none, 1 = non-autosave, 2 = always");
ConVar save_spew("save_spew", "0");
ConVar save_multiplayer_override("save_multiplayer_override", "0", FCVAR_NOCONSOLE | FCVAR_UNLISTED);
ConVar save_console("save_console", "0", 0, "Autosave on the PC behaves like it does on the consoles.");
ConVar save_huddelayframes("save_huddelayframes", "1", 0,
                           "Number of frames to defer for drawing the Saving message.");
ConVar save_asyncdelay("save_asyncdelay", "0", 0,
                       "For testing, adds this many milliseconds of delay to the save operation.");

namespace {

// Saved-game completion comes with save/restore; nothing is offered yet.
int PendingSaveCompletion(const char *, char[COMMAND_COMPLETION_MAXITEMS][COMMAND_COMPLETION_ITEM_LENGTH]) {
  return 0;
}

ConCommand save("save", Cmd_NotBuilt_f, "Saves current game.", FCVAR_DONTRECORD);
ConCommand xsave("xsave", Cmd_NotBuilt_f, "Saves current game to a console storage device.",
                 FCVAR_DONTRECORD);
ConCommand minisave("minisave", Cmd_NotBuilt_f, "Saves game (for current level only!)", FCVAR_DONTRECORD);
ConCommand _autosave("_autosave", Cmd_NotBuilt_f, "Autosave");
ConCommand _autosavedangerous("_autosavedangerous", Cmd_NotBuilt_f, "AutoSaveDangerous");
ConCommand autosave("autosave", Cmd_NotBuilt_f, "Autosave");
ConCommand autosavedangerous("autosavedangerous", Cmd_NotBuilt_f, "AutoSaveDangerous");
ConCommand autosavedangerousissafe("autosavedangerousissafe", Cmd_NotBuilt_f);
ConCommand load("load", Cmd_NotBuilt_f, "Load a saved game.", 0, PendingSaveCompletion);
ConCommand xload("xload", Cmd_NotBuilt_f, "Load a saved game from a console storage device.");
ConCommand save_finish_async("save_finish_async", Cmd_NotBuilt_f);

} // namespace
