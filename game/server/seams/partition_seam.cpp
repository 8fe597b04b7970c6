// Stand-in for the engine's spatial partition (see partition_seam.h).
#include "seams/partition_seam.h"

unsigned short Partition_CreateHandle(IHandleEntity *) { return PARTITION_NO_HANDLE; }
void Partition_DestroyHandle(unsigned short) {}
void Partition_RemoveAndInsert(int, int, unsigned short) {}
void Partition_ElementMoved(unsigned short, const Vector &, const Vector &) {}
