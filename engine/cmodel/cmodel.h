// The world's collision and visibility data as the host and the renderer's
// queries reach it: the loaded map's entity text and collision tables, the
// trace bookkeeping of nested checks, and the current visibility set with
// the table of view clusters it was built from. Main thread only.
//
// Only the parts the host needs stand here; the map loader and the traces
// fill in the rest. Until the map loader lands, seams/cmodel_seam.cpp
// answers for a world with no map.
#pragma once

#include "mathlib/vector.h"

#include <cstdint>

// One bit per visibility cluster.
constexpr int MAX_MAP_CLUSTERS = 65536;
constexpr int CM_ClusterPVSSize() { return MAX_MAP_CLUSTERS / 8; }
constexpr int MAX_VIS_LEAVES = 32;

struct mleaf_t {
  int contents;
  int16_t cluster; // -1: outside every cluster
  int16_t area;
};

// The world's brush data as far as visibility queries read it.
struct worldbrushdata_t {
  int numleafs = 0;
  mleaf_t *leafs = nullptr;
};

// Bookkeeping of one trace: checks nest, each level with its own counter.
constexpr int MAX_CHECK_COUNT_DEPTH = 2;
struct TraceInfo_t {
  int m_nCheckDepth = -1;
  int m_Count[MAX_CHECK_COUNT_DEPTH] = {};
};
// Opens a check level: raises the depth and advances its counter.
void CM_BeginTraceCheck(TraceInfo_t *pTraceInfo);
// Closes the level the matching begin opened.
void CM_EndTraceCheck(TraceInfo_t *pTraceInfo);

// The loaded map's entity text ("" without a map).
const char *CM_EntityString();
// The number of visibility clusters of the loaded map (0 without one).
int CM_NumClusters();
// Frees the loaded map's collision data.
void CM_ReleaseMap();

// One row of the view-cluster table of the current visibility update.
struct VisViewCluster_t {
  Vector origin;
  int cluster;
  int oldCluster; // the cluster of the previous update
};
// The table (MAX_VIS_LEAVES rows) and the number of rows in use.
VisViewCluster_t *Map_VisViewClusters();
int &Map_VisViewClusterCount();
// Sorts the cluster column ascending, so the same clusters in another order
// compare equal to the previous update; origins stay in their rows.
void Map_VisSortViewClusters();
// The current visibility bit array (CM_ClusterPVSSize bytes).
uint8_t *Map_VisCurrentPVS();
// True when any listed leaf lies in a cluster of the current set.
bool Map_VisAnyLeafVisible(const worldbrushdata_t *pBrushData, const int *pLeafList, int nLeafCount);
