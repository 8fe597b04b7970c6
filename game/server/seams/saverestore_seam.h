// Stand-in for the save/restore code (CSave, CRestore, the block set) and
// the data descriptions it walks, until they land: the global-state table
// is not written into saves and a restore of it finds nothing.
#pragma once

class CSaveRestoreData;

// Writes the "GLOBAL" block of the global-state table.
void SaveRestore_WriteGlobalStateBlock(CSaveRestoreData *pSaveData);
// Reads it back into the (emptied) table; false when it cannot.
bool SaveRestore_ReadGlobalStateBlock(CSaveRestoreData *pSaveData);
