// Stand-in for the console vocabulary of the server infrastructure whose
// owner is not built yet; the declaration moves to the code that reads it
// when that lands.
#include "basis1/convar.h"

namespace {

ConVar developer("developer", "0", FCVAR_BIT19, "Set developer message level");

} // namespace
