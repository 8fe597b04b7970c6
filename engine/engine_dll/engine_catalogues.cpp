// Keeps the engine's catalogue files (console variables, commands, logging
// channels, sound operator prototypes) in the module: the engine core is a
// static library, and only referenced object files are linked.
#include "catalogue_link.h"

namespace {

// A call made at load, so that no optimisation drops the reference.
[[maybe_unused]] const bool s_bCataloguesLinked = (EngineCatalogues_Link(), true);

} // namespace
