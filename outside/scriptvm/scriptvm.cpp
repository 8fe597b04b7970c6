// The script VM manager, as a system that starts and creates no VM yet.
#include "scriptvm/iscriptvm.h"

#include "appframework/baseappsystem.h"

namespace {
class CScriptManager final : public CBaseAppSystem<IScriptManager> {};
} // namespace

EXPOSE_SINGLE_INTERFACE(CScriptManager, IScriptManager, SCRIPTMANAGER_INTERFACE_VERSION);
