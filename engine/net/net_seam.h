// What the host calls of the network layer and its data-table statistics.
#pragma once

#include "networktables/dt_instrumentation.h"
#include "net.h"
#include "net_socketmgr.h"
