// The host's save/restore pointer; set once the save/restore code exists.
#include "saverestore_iface.h"

ISaveRestore *saverestore = nullptr;
