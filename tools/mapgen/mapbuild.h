// The compiler's working form of a map: box trees, leaves, brushes and faces
// in whole world units, before they become lump records. Private to
// mapwrite.
#pragma once

#include "mapwrite.h"

#include <string>
#include <vector>

namespace mapwrite {

constexpr int kWallThickness = 16;
constexpr int kFaceTile = 512; // faces are cut on a world-aligned grid of this size

// Box sides in brush-side order: -x, +x, -y, +y, -z, +z.
constexpr int SideAxis(int side) { return side / 2; }
constexpr int SideSign(int side) { return side % 2 ? 1 : -1; }

bool Contains(const Box &outer, const Box &inner);
bool Overlaps(const Box &a, const Box &b);
Box Grown(const Box &box, int amount);

struct BuildNode {
  int axis = 0;
  int dist = 0;         // the node's plane: coordinate on axis = dist, normal +axis
  int children[2] = {}; // 0: the side above dist, 1: below; negative: leaf -1-child
  Box bounds;
};

struct BuildLeaf {
  Box box;
  int32_t contents = CONTENTS_SOLID;
  int cluster = -1;
  int area = 0;
  int room = -1;                    // the room an empty world leaf lies in
  std::vector<int> brushes;         // brushes that contain the leaf
  int firstFace = 0, faceCount = 0; // faces listed in the leaf
};

struct BuildBrush {
  Box box;
  int32_t contents = CONTENTS_SOLID;
  std::string material[6]; // per side, in side order
  bool described = false;  // from the description, not made for a leaf
};

// An axis-aligned rectangle on plane axis = coord, facing sign along axis.
struct BuildFace {
  int axis = 0;
  int sign = 1;
  int coord = 0;
  int lo[2] = {}, hi[2] = {}; // on the axes (axis + 1) % 3 and (axis + 2) % 3
  std::string material;
};

struct BuildModel {
  Box bounds;
  int headNode = 0;
  int firstFace = 0, faceCount = 0;
};

struct MapBuild {
  const MapDescription *desc = nullptr;
  Box worldBounds;
  std::vector<BuildNode> nodes;
  std::vector<BuildLeaf> leafs;
  std::vector<BuildBrush> brushes;
  std::vector<BuildFace> faces;
  std::vector<BuildModel> models;
};

// The world's tree (model 0): six nodes that cut the map's bounds out of
// leaf 0, then a box tree inside, with a brush for every solid leaf.
void BuildWorldTree(MapBuild &build);
// A brush entity's tree (model n): empty outside its boxes.
void BuildEntityTree(MapBuild &build, const Entity &entity);
// The leaf holding a point of the world.
int WorldPointLeaf(const MapBuild &build, const float point[3]);

// Faces of every empty world leaf where it meets solid, merged and cut to
// the face grid, listed in their leaf.
void BuildWorldFaces(MapBuild &build);
// The outward faces of a brush entity's boxes.
void BuildEntityFaces(MapBuild &build, const Entity &entity);

// Every lump from the finished build; false with a message when a limit is
// exceeded.
bool WriteLumps(const MapBuild &build, BspImage &image, std::string &error);

} // namespace mapwrite
