// Private to the server's script code.
#pragma once

#include "scriptvm/iscriptvm.h"

// The global functions, in their registration order.
void RegisterServerScriptFunctions(IScriptVM *pVM);
// The "Entities" object and its root value.
void RegisterEntitiesValue(IScriptVM *pVM);
