// Stand-in for the engine's spatial partition ("SpatialPartition001",
// world collision and spatial queries) until its interface is on this
// side: handles are never made, so entities keep the invalid handle and
// nothing is placed or moved. Queries the library makes before its owner
// lands run the dirty list's pre- and post-query hooks by hand.
#pragma once

class IHandleEntity;
class Vector;

constexpr unsigned short PARTITION_NO_HANDLE = 0xFFFF;

unsigned short Partition_CreateHandle(IHandleEntity *pEntity);
void Partition_DestroyHandle(unsigned short handle);
void Partition_RemoveAndInsert(int removeMask, int insertMask, unsigned short handle);
void Partition_ElementMoved(unsigned short handle, const Vector &mins, const Vector &maxs);
