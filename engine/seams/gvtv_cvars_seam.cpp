// Stand-ins for the relay server's change callbacks until the relay exists:
// with no relay there is nothing to republish.
#include "gvtv/gvtv_cvars.h"

void GVTV_NameChanged(IConVar *, const char *, float) {}
void GVTV_TitleChanged(IConVar *, const char *, float) {}
