// Faces: where an empty leaf meets solid, a face looks into the leaf. Each
// side of each empty leaf is pushed half a unit outward down the world tree;
// the parts that land in solid leaves become faces with the material of the
// brush there, or of the room's floor, walls or ceiling. Pieces of one side
// are merged back into rectangles where they can be, then cut on the face
// grid.
#include "mapbuild.h"

#include <algorithm>

namespace mapwrite {

namespace {

struct Rect {
  int lo[2], hi[2];
};

struct Piece {
  Rect rect;
  std::string material;
};

const std::string &RoomMaterial(const Room &room, int axis, int sign) {
  if (axis == 2)
    return sign > 0 ? room.floor : room.ceiling;
  return room.wall;
}

// Walks a rectangle lying just outside an empty leaf's side down the tree,
// splitting it at the nodes that cut it, and keeps the parts in solid.
void Probe(const MapBuild &build, int child, int axis, int twiceCoord, const Rect &rect, int faceSign,
           const Room &room, std::vector<Piece> &out) {
  while (child >= 0) {
    const BuildNode &node = build.nodes[size_t(child)];
    if (node.axis == axis) {
      child = node.children[twiceCoord > 2 * node.dist ? 0 : 1];
      continue;
    }
    const int k = node.axis == (axis + 1) % 3 ? 0 : 1;
    if (rect.hi[k] <= node.dist) {
      child = node.children[1];
    } else if (rect.lo[k] >= node.dist) {
      child = node.children[0];
    } else {
      Rect above = rect, below = rect;
      above.lo[k] = node.dist;
      below.hi[k] = node.dist;
      Probe(build, node.children[0], axis, twiceCoord, above, faceSign, room, out);
      Probe(build, node.children[1], axis, twiceCoord, below, faceSign, room, out);
      return;
    }
  }
  const BuildLeaf &leaf = build.leafs[size_t(-1 - child)];
  if (leaf.contents == CONTENTS_EMPTY)
    return;
  std::string material = RoomMaterial(room, axis, faceSign);
  for (int b : leaf.brushes) {
    if (build.brushes[size_t(b)].described) {
      material = build.brushes[size_t(b)].material[0];
      break;
    }
  }
  out.push_back({rect, std::move(material)});
}

// Joins pieces of one material that share a whole edge, until none do.
void Merge(std::vector<Piece> &pieces) {
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < pieces.size() && !merged; ++i) {
      for (size_t j = i + 1; j < pieces.size() && !merged; ++j) {
        Rect &a = pieces[i].rect;
        const Rect &b = pieces[j].rect;
        if (pieces[i].material != pieces[j].material)
          continue;
        for (int k = 0; k < 2 && !merged; ++k) {
          const int o = 1 - k;
          if (a.lo[o] != b.lo[o] || a.hi[o] != b.hi[o] || (a.hi[k] != b.lo[k] && b.hi[k] != a.lo[k]))
            continue;
          a.lo[k] = std::min(a.lo[k], b.lo[k]);
          a.hi[k] = std::max(a.hi[k], b.hi[k]);
          merged = true;
        }
        if (merged)
          pieces.erase(pieces.begin() + std::ptrdiff_t(j));
      }
    }
  }
}

// The cuts of [lo, hi] on the face grid.
std::vector<int> Cuts(int lo, int hi) {
  std::vector<int> cuts{lo};
  int next = (lo >= 0 ? lo / kFaceTile + 1 : -((-lo) / kFaceTile)) * kFaceTile;
  for (; next < hi; next += kFaceTile) {
    if (next > lo)
      cuts.push_back(next);
  }
  cuts.push_back(hi);
  return cuts;
}

void AddTiledFaces(MapBuild &build, int axis, int sign, int coord, const Piece &piece) {
  const std::vector<int> us = Cuts(piece.rect.lo[0], piece.rect.hi[0]);
  const std::vector<int> vs = Cuts(piece.rect.lo[1], piece.rect.hi[1]);
  for (size_t i = 0; i + 1 < us.size(); ++i) {
    for (size_t j = 0; j + 1 < vs.size(); ++j) {
      BuildFace face;
      face.axis = axis;
      face.sign = sign;
      face.coord = coord;
      face.lo[0] = us[i];
      face.hi[0] = us[i + 1];
      face.lo[1] = vs[j];
      face.hi[1] = vs[j + 1];
      face.material = piece.material;
      build.faces.push_back(std::move(face));
    }
  }
}

} // namespace

void BuildWorldFaces(MapBuild &build) {
  const int head = build.models.front().headNode;
  for (BuildLeaf &leaf : build.leafs) {
    if (leaf.contents != CONTENTS_EMPTY || leaf.room < 0)
      continue;
    leaf.firstFace = int(build.faces.size());
    const Room &room = build.desc->rooms[size_t(leaf.room)];
    for (int side = 0; side < 6; ++side) {
      const int axis = SideAxis(side);
      const int outward = SideSign(side);
      const int coord = outward < 0 ? leaf.box.mins[axis] : leaf.box.maxs[axis];
      const int u = (axis + 1) % 3, v = (axis + 2) % 3;
      const Rect rect{{leaf.box.mins[u], leaf.box.mins[v]}, {leaf.box.maxs[u], leaf.box.maxs[v]}};
      std::vector<Piece> pieces;
      Probe(build, head, axis, 2 * coord + outward, rect, -outward, room, pieces);
      Merge(pieces);
      for (const Piece &piece : pieces)
        AddTiledFaces(build, axis, -outward, coord, piece);
    }
    leaf.faceCount = int(build.faces.size()) - leaf.firstFace;
  }
  build.models.front().firstFace = 0;
  build.models.front().faceCount = int(build.faces.size());
}

void BuildEntityFaces(MapBuild &build, const Entity &entity) {
  BuildModel &model = build.models.back();
  model.firstFace = int(build.faces.size());
  for (const Brush &brush : entity.brushes) {
    for (int side = 0; side < 6; ++side) {
      const int axis = SideAxis(side);
      const int sign = SideSign(side);
      const int u = (axis + 1) % 3, v = (axis + 2) % 3;
      const Piece piece{{{brush.box.mins[u], brush.box.mins[v]}, {brush.box.maxs[u], brush.box.maxs[v]}},
                        brush.material};
      AddTiledFaces(build, axis, sign, sign < 0 ? brush.box.mins[axis] : brush.box.maxs[axis], piece);
    }
  }
  model.faceCount = int(build.faces.size()) - model.firstFace;
}

} // namespace mapwrite
