// The world's collision and visibility data: loading a map's collision
// model, box and ray traces through it, point, leaf and box queries, and the
// current visibility set with the table of view clusters it was built from.
// Load and free and the visibility set belong to the main thread; traces and
// queries may run on any thread while a map is loaded.
#pragma once

#include "ienginetrace.h"
#include "mathlib/qangle.h"
#include "mathlib/vector.h"
#include "ray.h"
#include "trace.h"

#include <cstdint>

struct texinfo_t;
struct cmodel_t;

// --- Loading ------------------------------------------------------------------

// Loads the collision model of "maps/<name>.bsp" (the name as the map-file
// layer takes it) with the caller's texture infos; the same name with
// bAllowReuse keeps what is loaded. A malformed map ends the level load
// through Host_Error with the loader's message and leaves no map loaded:
// the answer is then null. Otherwise the submodels (0 is the world).
cmodel_t *CM_LoadMap(const char *pName, bool bAllowReuse, const texinfo_t *pTexInfo, int nTexInfo);
// The loaded map's name ("" without one).
const char *CM_MapName();
// The map's paint flag ("paintinmap" 1 in its entity text).
bool CM_HasPaintmap();

// The brushes of the box under the submodel's head node whose contents share
// a bit with the mask and that the box touches (0x40000 alone asks for every
// brush); the list borrows a trace context until released.
void CM_GetBrushesInAABB(const Vector &mins, const Vector &maxs, CBrushQuery &query, int contentsMask,
                         int submodel);

// --- Traces -------------------------------------------------------------------

// Sweeps the ray through the tree from a head node (0: the world; a
// submodel's head node for a brush model). With bComputeEndpt the start and
// end positions are filled.
void CM_BoxTrace(const Ray_t &ray, int headNode, int brushMask, bool bComputeEndpt, trace_t &trace);
// The same in the space of a brush model placed at origin with angles; the
// hit normal comes back rotated, its dist as in the model's space.
void CM_TransformedBoxTrace(const Ray_t &ray, int headNode, int brushMask, const Vector &origin,
                            const QAngle &angles, trace_t &trace);

// --- Point, leaf and box queries ---------------------------------------------

// The leaf holding the point (0 without a map).
int CM_PointLeafnum(const Vector &point);
// From a node; a negative node is itself the leaf -1 - node.
int CM_PointLeafnumFromNode(const Vector &point, int node);
// The contents of the point's leaf, unmasked; 0 without nodes or when the
// mask shares no bit with any leaf of the map.
int CM_PointContents(const Vector &point, int headNode, int mask);
int CM_TransformedPointContents(const Vector &point, int headNode, const Vector &origin,
                                const QAngle &angles);
// Of a valid leaf: contents, cluster, area (sign-extended), flags.
int CM_LeafContents(int leaf);
int CM_LeafCluster(int leaf);
int CM_LeafArea(int leaf);
int CM_LeafFlags(int leaf);
int CM_NumLeafs();
// Up to capacity leaves touched by the box under the submodel's head node,
// breadth-first; pTopNode (may be null) gets the first node the box
// straddles. Nothing for a submodel index outside the map.
int CM_BoxLeafnums(const Vector &mins, const Vector &maxs, int *pList, int capacity, int *pTopNode,
                   int submodel = 0);
// Null for an index outside the submodels.
cmodel_t *CM_InlineModelNumber(int index);
int CM_NumInlineModels();
// The union of the contents of every brush under the submodel's head node.
int CM_InlineModelContents(int index);
// Moves point into the reference point's leaf, epsilon away from each plane
// on the reference's path.
void CM_SnapPointToReferenceLeaf(const Vector &reference, float epsilon, Vector &point);

// A point's leaf cached for nearby points: valid while the point stays
// closer to the cached point than the nearest plane crossed on its way down.
struct CM_LeafCache_t {
  int leaf = -1;
  Vector point{0, 0, 0};
  float distSqr = -1.0f;
};
int CM_PointLeafnumCached(CM_LeafCache_t &cache, const Vector &point);

// Side count of a brush (its contents stored); minus the count when the
// array is missing or too small; 0 for an index outside the brushes.
int CM_GetBrushInfo(int brush, int *pContents, BrushSideInfo_t *pSides, int capacity);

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

// The loaded map's entity text ("" without a map).
const char *CM_EntityString();
// The number of visibility clusters of the loaded map (0 without one).
int CM_NumClusters();
// Frees the loaded map's collision data (its submodels' physics sets go back
// to the physics module); the record is empty again.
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

// --- Visibility and area queries (cmodel_visquery.cpp) -----------------------

class VPlane;
// Writes the cluster's visibility bits (kind DVIS_PVS or DVIS_PAS of
// formats/bspfile.h) into the buffer (at most its length,
// (clusters + 7) / 8 bytes used). Cluster -1, a map without visibility data
// or damaged data give every bit set.
void CM_Vis(unsigned char *pBuffer, int nLength, int cluster, int kind);
// Any leaf inside the box lies in a cluster whose bit is set.
bool CM_BoxVisible(const Vector &mins, const Vector &maxs, const unsigned char *pVis, int nVisLength);
// Any leaf under the node lies in a cluster whose bit is set.
bool CM_HeadnodeVisible(int node, const unsigned char *pVis, int nVisLength);
// Areas joined through open area portals; area 0 (outside) joins nothing.
bool CM_AreasConnected(int area1, int area2);
// One bit per map area connected to the area (every bit for area 0 or
// out-of-range areas); answers the bytes written.
int CM_WriteAreaBits(unsigned char *pBuffer, int nLength, int area);
void CM_SetAreaPortalState(int portalKey, int isOpen);
void CM_SetAreaPortalStates(const int *pPortalKeys, const int *pIsOpen, int nPortals);
// The plane of the area portal with that key, facing away from the point;
// false when no portal has the key.
bool CM_GetAreaPortalPlane(const Vector &viewOrigin, int portalKey, VPlane *pPlane);
