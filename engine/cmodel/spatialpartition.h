// The engine's spatial partition: the one served to the game libraries and
// used by the engine's traces, touch links and static props, plus further
// partitions made on request. Each map, SV_ClearWorld calls Init once every
// handle of the previous map has been destroyed.
#pragma once

#include "ispatialpartition.h"

class ISpatialPartitionInternal : public ISpatialPartition {
public:
  // Returns every handle and empties the lists for a new map.
  virtual void Init(const Vector &worldMins, const Vector &worldMaxs) = 0;
  virtual void DrawDebugOverlays() = 0;
  // Places the element in each side its lists name and that does not hold
  // it yet.
  virtual void InsertIntoTree(SpatialPartitionHandle_t handle, const Vector &mins, const Vector &maxs) = 0;
  virtual void RemoveFromTree(SpatialPartitionHandle_t handle) = 0;
};

ISpatialPartitionInternal *SpatialPartition();

// A further partition, ready for use; the caller gives it back to
// DestroySpatialPartition.
ISpatialPartition *CreateSpatialPartition(const Vector &worldMin, const Vector &worldMax);
void DestroySpatialPartition(ISpatialPartition *pPartition);
