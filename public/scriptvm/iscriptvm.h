// scriptvm: the script VM manager. An application system; VM creation is
// added when content needs scripts (every caller copes with no VM).
#pragma once

#include "appframework/iappsystem.h"

#define SCRIPTMANAGER_INTERFACE_VERSION "ScriptVMManager009"

class IScriptManager : public IAppSystem {};
