// The handler of every command whose system is not built yet. The command
// keeps its declaration (name, flags, help, completion) where it is; from
// developer level 1 up, running it says that it is not available yet, and
// otherwise it does nothing. A command leaves it when its owner lands.
#pragma once

class CCommand;

void Cmd_NotBuilt_f(const CCommand &args);
