// The AVI and Bink video services, as systems that start and play nothing
// yet.
#include "morvane_avi/imorvane_avi.h"

#include "appframework/baseappsystem.h"

namespace {
class CAvi final : public CBaseAppSystem<IAvi> {};
class CBik final : public CBaseAppSystem<IBik> {};
} // namespace

EXPOSE_SINGLE_INTERFACE(CAvi, IAvi, AVI_INTERFACE_VERSION);
EXPOSE_SINGLE_INTERFACE(CBik, IBik, BIK_INTERFACE_VERSION);
