// "editdemo": opens the demo editor on a recorded demo; completes demo file
// names. The editor is not built yet, so the command only completes and
// runs the not-built handler.
#include "basis1/ccommand.h"
#include "console/cmd_notbuilt.h"
#include "console/filecompletion.h"

namespace {

CFileAutoCompleteList g_EditDemoCompletion("editdemo", nullptr, "dem");

int EditDemoComplete(const char *partial,
                     char commands[COMMAND_COMPLETION_MAXITEMS][COMMAND_COMPLETION_ITEM_LENGTH]) {
  return g_EditDemoCompletion.AutoComplete(partial, commands);
}

ConCommand s_EditDemo("editdemo", Cmd_NotBuilt_f, "Edit a recorded demo file (.dem ).", 0, EditDemoComplete);

} // namespace
