// depotlib: the version-control client, loaded only for tools. An
// application system; its operations are added when the tools need them.
#pragma once

#include "appframework/iappsystem.h"

#define DEPOT_INTERFACE_VERSION "VDepot002"

class IDepot : public IAppSystem {};
