// Stands in for the relay server's change callbacks: with no relay there is nothing to republish.
#include "gvtv/gvtv_cvars.h"

void GVTV_NameChanged(IConVar *, const char *, float) {}
void GVTV_TitleChanged(IConVar *, const char *, float) {}
