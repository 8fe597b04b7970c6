// Box trees: a region is split on box faces that cut it until every leaf
// lies wholly inside or outside each box. Nodes use the
// +axis plane, so a point is above a node when its coordinate exceeds dist.
#include "mapbuild.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace mapwrite {

bool Contains(const Box &outer, const Box &inner) {
  for (int a = 0; a < 3; ++a) {
    if (inner.mins[a] < outer.mins[a] || inner.maxs[a] > outer.maxs[a])
      return false;
  }
  return true;
}

bool Overlaps(const Box &a, const Box &b) {
  for (int k = 0; k < 3; ++k) {
    if (a.maxs[k] <= b.mins[k] || b.maxs[k] <= a.mins[k])
      return false;
  }
  return true;
}

Box Grown(const Box &box, int amount) {
  Box out = box;
  for (int a = 0; a < 3; ++a) {
    out.mins[a] -= amount;
    out.maxs[a] += amount;
  }
  return out;
}

namespace {

// Makes a leaf for a region whose class the caller decided.
using Classify = std::function<int(const Box &region)>;

class TreeBuilder {
public:
  TreeBuilder(MapBuild &build, const std::vector<Box> &boxes, Classify classify)
      : m_Build(build), m_Boxes(boxes), m_Classify(std::move(classify)) {}

  // Six nodes that keep region and send everything outside it to the child
  // outside() gives, then the box tree of the region. Returns the head.
  int Carve(const Box &region, const std::function<int()> &outside) {
    int head = -1, prevNode = -1, prevChild = 0;
    for (int side = 0; side < 6; ++side) {
      const int axis = SideAxis(side);
      // The min side keeps what lies above its plane, the max side what
      // lies below.
      const bool bMin = SideSign(side) < 0;
      const int node = int(m_Build.nodes.size());
      BuildNode &n = m_Build.nodes.emplace_back();
      n.axis = axis;
      n.bounds = region;
      n.dist = bMin ? region.mins[axis] : region.maxs[axis];
      const int out = outside();
      m_Build.nodes[size_t(node)].children[bMin ? 1 : 0] = out;
      if (prevNode < 0)
        head = node;
      else
        m_Build.nodes[size_t(prevNode)].children[prevChild] = node;
      prevNode = node;
      prevChild = bMin ? 0 : 1;
    }
    const int inner = Split(region);
    m_Build.nodes[size_t(prevNode)].children[prevChild] = inner;
    return head;
  }

private:
  // The box tree of one region: a node for a face that cuts it, or a leaf
  // when none does. The face chosen cuts the fewest boxes there (so a room's
  // walls come off whole), then lies most centrally.
  int Split(const Box &region) {
    int bestAxis = -1, bestDist = 0;
    size_t bestCuts = 0;
    long long bestNum = 0, bestDen = 1; // centrality: |2c - (min + max)| / (max - min)
    for (const Box &box : m_Boxes) {
      if (!Overlaps(box, region))
        continue; // a box apart from the region cannot cut it
      for (int side = 0; side < 6; ++side) {
        const int axis = SideAxis(side);
        const int c = SideSign(side) < 0 ? box.mins[axis] : box.maxs[axis];
        if (c <= region.mins[axis] || c >= region.maxs[axis])
          continue;
        size_t cuts = 0;
        for (const Box &other : m_Boxes)
          cuts += Overlaps(other, region) && other.mins[axis] < c && c < other.maxs[axis] ? 1 : 0;
        const long long num = std::llabs(2LL * c - region.mins[axis] - region.maxs[axis]);
        const long long den = region.maxs[axis] - region.mins[axis];
        const long long lhs = num * bestDen, rhs = bestNum * den;
        const bool better =
            bestAxis < 0 || cuts < bestCuts ||
            (cuts == bestCuts &&
             (lhs < rhs || (lhs == rhs && (axis < bestAxis || (axis == bestAxis && c < bestDist)))));
        if (better) {
          bestAxis = axis;
          bestDist = c;
          bestCuts = cuts;
          bestNum = num;
          bestDen = den;
        }
      }
    }
    if (bestAxis < 0)
      return -1 - m_Classify(region);

    const int node = int(m_Build.nodes.size());
    BuildNode &n = m_Build.nodes.emplace_back();
    n.axis = bestAxis;
    n.dist = bestDist;
    n.bounds = region;
    Box above = region, below = region;
    above.mins[bestAxis] = bestDist;
    below.maxs[bestAxis] = bestDist;
    const int front = Split(above);
    m_Build.nodes[size_t(node)].children[0] = front;
    const int back = Split(below);
    m_Build.nodes[size_t(node)].children[1] = back;
    return node;
  }

  MapBuild &m_Build;
  const std::vector<Box> &m_Boxes;
  Classify m_Classify;
};

int AddLeaf(MapBuild &build, BuildLeaf leaf) {
  build.leafs.push_back(std::move(leaf));
  return int(build.leafs.size()) - 1;
}

// A brush for a solid leaf that no description brush fills: its sides take
// the materials of the room it walls, by the side's facing.
int AddLeafBrush(MapBuild &build, const Box &box) {
  const MapDescription &desc = *build.desc;
  const Room *pRoom = &desc.rooms.front();
  for (const Room &room : desc.rooms) {
    if (Overlaps(Grown(room.interior, kWallThickness), box)) {
      pRoom = &room;
      break;
    }
  }
  BuildBrush brush;
  brush.box = box;
  for (int side = 0; side < 6; ++side) {
    // The side facing +z is a floor seen from above, -z a ceiling.
    brush.material[side] = side == 5 ? pRoom->floor : side == 4 ? pRoom->ceiling : pRoom->wall;
  }
  build.brushes.push_back(std::move(brush));
  return int(build.brushes.size()) - 1;
}

} // namespace

void BuildWorldTree(MapBuild &build) {
  const MapDescription &desc = *build.desc;
  std::vector<Box> boxes;
  for (const Room &room : desc.rooms)
    boxes.push_back(room.interior);
  for (const Brush &brush : desc.brushes)
    boxes.push_back(brush.box);

  // Leaf 0: everything outside the map.
  BuildLeaf outside;
  outside.box = Box();
  AddLeaf(build, outside);
  for (const Brush &brush : desc.brushes) {
    BuildBrush b;
    b.box = brush.box;
    b.described = true;
    for (std::string &m : b.material)
      m = brush.material;
    build.brushes.push_back(std::move(b));
  }

  auto classify = [&build, &desc](const Box &region) {
    BuildLeaf leaf;
    leaf.box = region;
    for (size_t r = 0; r < desc.rooms.size() && leaf.room < 0; ++r) {
      if (Contains(desc.rooms[r].interior, region))
        leaf.room = int(r);
    }
    for (size_t b = 0; b < desc.brushes.size(); ++b) {
      if (Contains(desc.brushes[b].box, region))
        leaf.brushes.push_back(int(b));
    }
    if (leaf.room >= 0 && leaf.brushes.empty()) {
      leaf.contents = CONTENTS_EMPTY;
      leaf.cluster = 0;
      leaf.area = 1;
    } else {
      leaf.room = -1;
      if (leaf.brushes.empty())
        leaf.brushes.push_back(AddLeafBrush(build, region));
    }
    return AddLeaf(build, std::move(leaf));
  };
  TreeBuilder tree(build, boxes, classify);
  BuildModel world;
  world.bounds = build.worldBounds;
  world.headNode = tree.Carve(build.worldBounds, [] { return -1; });
  build.models.push_back(world);
}

void BuildEntityTree(MapBuild &build, const Entity &entity) {
  std::vector<Box> boxes;
  Box bounds = entity.brushes.front().box;
  const int firstBrush = int(build.brushes.size());
  for (const Brush &brush : entity.brushes) {
    boxes.push_back(brush.box);
    for (int a = 0; a < 3; ++a) {
      bounds.mins[a] = std::min(bounds.mins[a], brush.box.mins[a]);
      bounds.maxs[a] = std::max(bounds.maxs[a], brush.box.maxs[a]);
    }
    BuildBrush b;
    b.box = brush.box;
    b.described = true;
    for (std::string &m : b.material)
      m = brush.material;
    build.brushes.push_back(std::move(b));
  }

  auto emptyLeaf = [&build, bounds] {
    BuildLeaf leaf;
    leaf.box = bounds;
    leaf.contents = CONTENTS_EMPTY;
    return AddLeaf(build, std::move(leaf));
  };
  auto classify = [&build, &boxes, firstBrush, emptyLeaf](const Box &region) {
    BuildLeaf leaf;
    leaf.box = region;
    for (size_t b = 0; b < boxes.size(); ++b) {
      if (Contains(boxes[b], region))
        leaf.brushes.push_back(firstBrush + int(b));
    }
    if (leaf.brushes.empty())
      return emptyLeaf();
    return AddLeaf(build, std::move(leaf));
  };
  TreeBuilder tree(build, boxes, classify);
  BuildModel model;
  model.bounds = bounds;
  model.headNode = tree.Carve(bounds, [&emptyLeaf] { return -1 - emptyLeaf(); });
  build.models.push_back(model);
}

int WorldPointLeaf(const MapBuild &build, const float point[3]) {
  int child = build.models.front().headNode;
  while (child >= 0) {
    const BuildNode &node = build.nodes[size_t(child)];
    child = node.children[point[node.axis] - float(node.dist) >= 0.0f ? 0 : 1];
  }
  return -1 - child;
}

} // namespace mapwrite
