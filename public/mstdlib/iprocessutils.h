// mstdlib's process utilities ("VProcessUtils002"): an application system the
// launcher's group creates so that later modules find it through the group
// factory. It offers no operations yet.
#pragma once

#include "appframework/iappsystem.h"

#define PROCESS_UTILS_INTERFACE_VERSION "VProcessUtils002"

class IProcessUtils : public IAppSystem {
protected:
  ~IProcessUtils() = default;
};
