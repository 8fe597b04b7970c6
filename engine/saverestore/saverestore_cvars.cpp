// The save/restore console variables and commands. The commands' behaviour
// comes with save/restore; until then their handlers accept the command and
// do nothing.
#include "saverestore_cvars.h"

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

// Stand-in handler for commands whose effect is not built yet.
void Pending(const CCommand &) {}
// Saved-game completion comes with save/restore; nothing is offered yet.
int PendingSaveCompletion(const char *, char[COMMAND_COMPLETION_MAXITEMS][COMMAND_COMPLETION_ITEM_LENGTH]) {
  return 0;
}

ConCommand save("save", Pending, "Saves current game.", FCVAR_DONTRECORD);
ConCommand xsave("xsave", Pending, "Saves current game to a console storage device.", FCVAR_DONTRECORD);
ConCommand minisave("minisave", Pending, "Saves game (for current level only!)", FCVAR_DONTRECORD);
ConCommand _autosave("_autosave", Pending, "Autosave");
ConCommand _autosavedangerous("_autosavedangerous", Pending, "AutoSaveDangerous");
ConCommand autosave("autosave", Pending, "Autosave");
ConCommand autosavedangerous("autosavedangerous", Pending, "AutoSaveDangerous");
ConCommand autosavedangerousissafe("autosavedangerousissafe", Pending);
ConCommand load("load", Pending, "Load a saved game.", 0, PendingSaveCompletion);
ConCommand xload("xload", Pending, "Load a saved game from a console storage device.");
ConCommand save_finish_async("save_finish_async", Pending);

} // namespace
