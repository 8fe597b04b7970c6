// Stand-in for the save/restore code until it lands (see saverestore_seam.h).
#include "seams/saverestore_seam.h"

void SaveRestore_WriteGlobalStateBlock(CSaveRestoreData *) {}
bool SaveRestore_ReadGlobalStateBlock(CSaveRestoreData *) { return false; }
