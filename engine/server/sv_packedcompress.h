// Packed entities kept compressed against their class's instance baseline.
// A relay holding a whole demo stores each changed entity state this way
// (most properties keep their baseline values, so the delta is small) and
// expands it on use through the snapshot manager's expanded-data cache.
#pragma once

class PackedEntity;
class ServerClass;

// Writes the delta of the data against the class's instance baseline into
// one shared buffer and returns it; nBits goes in as the data's bit count
// and comes out as the delta's. Null when the class has no baseline or the
// delta does not fit. Not safe for concurrent calls.
const unsigned char *CompressPackedEntity(ServerClass *pServerClass, const void *pData, int &nBits);

// The expanded data of a compressed packed entity, from the cache or merged
// anew; nBits is set to its bit count. Null when it cannot be expanded.
const unsigned char *UncompressPackedEntity(const PackedEntity *pPacked, int &nBits);

// A packed entity's data as it must be used: expanded first when stored
// compressed. Null, with 0 bits, when that fails.
const unsigned char *PackedEntityData(const PackedEntity *pPacked, int &nBits);
