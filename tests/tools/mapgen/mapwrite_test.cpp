// The box room as the generator builds it: the same bytes every time and in
// the run tree, a sealed world tree whose faces look into their leaves, the
// door as its own model, and the lumps of the minimum set.
#include "mapwrite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using mapwrite::BspImage;

std::string ReadFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

const std::string &BoxRoomText() {
  static const std::string s_Text = ReadFile(std::string(QUARN_SOURCE_DIR) + "/content/src/maps/boxroom.map");
  return s_Text;
}

BspImage Build(const std::string &text) {
  BspImage image;
  std::string error;
  EXPECT_TRUE(mapwrite::BuildMapFromText(text, image, error)) << error;
  return image;
}

class BoxRoom : public ::testing::Test {
protected:
  static void SetUpTestSuite() { s_Image = Build(BoxRoomText()); }

  template <typename T> static std::vector<T> Lump(int id) { return s_Image.Records<T>(id); }

  // The leaf holding a point, walking from a head node as the engine does:
  // child 0 when the point is on or above the plane.
  static int PointLeaf(int head, const float p[3]) {
    const std::vector<dnode_t> nodes = Lump<dnode_t>(LUMP_NODES);
    const std::vector<dplane_t> planes = Lump<dplane_t>(LUMP_PLANES);
    int child = head;
    while (child >= 0) {
      const dplane_t &plane = planes[size_t(nodes[size_t(child)].planenum)];
      const float d = plane.normal[0] * p[0] + plane.normal[1] * p[1] + plane.normal[2] * p[2] - plane.dist;
      child = nodes[size_t(child)].children[d >= 0.0f ? 0 : 1];
    }
    return -1 - child;
  }

  static BspImage s_Image;
};
BspImage BoxRoom::s_Image;

TEST_F(BoxRoom, SameBytesEveryTimeAndInTheRunTree) {
  const std::vector<uint8_t> first = mapwrite::WriteBsp(s_Image);
  const std::vector<uint8_t> second = mapwrite::WriteBsp(Build(BoxRoomText()));
  EXPECT_EQ(first, second);
  const std::string shipped = ReadFile(std::string(QUARN_ROOT) + "/marrowfen/maps/boxroom.bsp");
  EXPECT_EQ(std::string(first.begin(), first.end()), shipped);
}

TEST_F(BoxRoom, FileLayoutHeaderAndMinimumLumps) {
  const std::vector<uint8_t> file = mapwrite::WriteBsp(s_Image);
  BSPHeader_t header;
  memcpy(&header, file.data(), sizeof(header));
  EXPECT_EQ(memcmp(file.data(), "MBSP", 4), 0);
  EXPECT_EQ(header.m_nVersion, 21);
  for (int id = 0; id < HEADER_LUMPS; ++id) {
    const lump_t &lump = header.lumps[id];
    EXPECT_EQ(lump.fileofs % 4, 0) << id;
    EXPECT_LE(int64_t(lump.fileofs) + lump.filelen, int64_t(file.size())) << id;
    EXPECT_EQ(size_t(lump.filelen), s_Image.lumps[size_t(id)].bytes.size()) << id;
  }
  const int present[] = {0,  1,  2,  3,  4,  5,  6,  7,  9,  10, 12, 13, 14,
                         15, 16, 17, 18, 19, 20, 21, 29, 30, 31, 35, 43, 44};
  for (int id : present)
    EXPECT_FALSE(s_Image.lumps[size_t(id)].bytes.empty()) << id;
  // No lighting yet: no samples, and every face unlit.
  EXPECT_TRUE(s_Image.lumps[LUMP_LIGHTING].bytes.empty());
  for (const dface_t &face : Lump<dface_t>(LUMP_FACES))
    EXPECT_EQ(face.lightofs, -1);
  EXPECT_EQ(s_Image.lumps[LUMP_LEAFS].version, 1);
  EXPECT_EQ(s_Image.lumps[LUMP_WORLDLIGHTS].version, 1);
  EXPECT_EQ(s_Image.lumps[LUMP_OCCLUSION].version, 2);
  EXPECT_EQ(Lump<int32_t>(LUMP_OCCLUSION), (std::vector<int32_t>{0, 0, 0}));
  EXPECT_EQ(Lump<int32_t>(LUMP_GAME_LUMP), std::vector<int32_t>{0});
  // Lump 29 holds only the record that ends it.
  const std::vector<dphysmodel_t> phys = Lump<dphysmodel_t>(LUMP_PHYSCOLLIDE);
  ASSERT_EQ(phys.size(), 1u);
  EXPECT_LE(phys[0].dataSize, 0);
  // One cluster that sees itself.
  const std::vector<uint8_t> &vis = s_Image.lumps[LUMP_VISIBILITY].bytes;
  int32_t clusters, pvs;
  memcpy(&clusters, vis.data(), 4);
  memcpy(&pvs, vis.data() + 4, 4);
  EXPECT_EQ(clusters, 1);
  EXPECT_EQ(vis[size_t(pvs)], 0x01);
}

TEST_F(BoxRoom, EntityTextStartsWithWorldspawnAndNamesTheDoorModel) {
  const std::vector<uint8_t> &bytes = s_Image.lumps[LUMP_ENTITIES].bytes;
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes.back(), 0);
  const std::string text(reinterpret_cast<const char *>(bytes.data()));
  EXPECT_EQ(text.rfind("{\n\"classname\" \"worldspawn\"\n\"skyname\" \"sky_marrowfen\"\n"
                       "\"world_mins\" \"-528 -528 -16\"\n\"world_maxs\" \"528 528 272\"\n}\n",
                       0),
            0u)
      << text;
  for (const char *piece :
       {"\"classname\" \"info_player_start\"\n\"origin\" \"-256 0 16\"\n\"angles\" \"0 0 0\"\n",
        "\"classname\" \"func_door\"\n\"model\" \"*1\"\n\"targetname\" \"door1\"\n",
        "\"classname\" \"logic_auto\"\n\"OnMapSpawn\" \"door1,Open,,2,-1\"\n"})
    EXPECT_NE(text.find(piece), std::string::npos) << piece;
}

TEST_F(BoxRoom, PointsFallInTheRightLeaves) {
  const std::vector<dleaf_t> leafs = Lump<dleaf_t>(LUMP_LEAFS);
  const std::vector<uint16_t> leafBrushes = Lump<uint16_t>(LUMP_LEAFBRUSHES);
  EXPECT_EQ(leafs[0].contents, CONTENTS_SOLID);
  EXPECT_EQ(leafs[0].cluster, -1);
  EXPECT_EQ(leafs[0].numleafbrushes, 0);
  struct Case {
    float point[3];
    bool empty;
    bool outside; // leaf 0
  };
  const Case cases[] = {
      {{-256, 0, 16}, true, false},                                  // the player's start
      {{-256, 0, 0.5f}, true, false},                                // just above the floor
      {{-256, 0, -0.5f}, false, false}, {{0, 0, 32}, false, false},  // floor, crate
      {{190, 190, 63}, false, false},   {{0, 0, 264}, false, false}, // crate, ceiling
      {{520, 0, 100}, false, false},    {{600, 0, 100}, false, true},
      {{0, 0, -40}, false, true},       {{456, 0, 64}, true, false}, // the door is not part of the world
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.point[0] << " " << c.point[1] << " " << c.point[2]);
    const int leaf = PointLeaf(0, c.point);
    const dleaf_t &record = leafs[size_t(leaf)];
    EXPECT_EQ(leaf == 0, c.outside);
    if (c.empty) {
      EXPECT_EQ(record.contents, CONTENTS_EMPTY);
      EXPECT_EQ(record.cluster, 0);
      EXPECT_EQ(DLeafArea(record.areaFlags), 1);
      EXPECT_EQ(record.numleafbrushes, 0);
    } else {
      EXPECT_EQ(record.contents, CONTENTS_SOLID);
      EXPECT_EQ(record.cluster, -1);
      EXPECT_EQ(DLeafArea(record.areaFlags), 0);
      // Every solid leaf but leaf 0 lies in a brush that holds it.
      EXPECT_EQ(record.numleafbrushes > 0, !c.outside);
      const std::vector<dbrush_t> brushes = Lump<dbrush_t>(LUMP_BRUSHES);
      for (int i = 0; i < record.numleafbrushes; ++i)
        EXPECT_EQ(brushes[leafBrushes[size_t(record.firstleafbrush + i)]].contents, CONTENTS_SOLID);
    }
  }
}

TEST_F(BoxRoom, FacesLookIntoTheirLeavesAndLieOnTheirPlanes) {
  const std::vector<dleaf_t> leafs = Lump<dleaf_t>(LUMP_LEAFS);
  const std::vector<uint16_t> leafFaces = Lump<uint16_t>(LUMP_LEAFFACES);
  const std::vector<dface_t> faces = Lump<dface_t>(LUMP_FACES);
  const std::vector<dplane_t> planes = Lump<dplane_t>(LUMP_PLANES);
  const std::vector<int32_t> surfedges = Lump<int32_t>(LUMP_SURFEDGES);
  const std::vector<dedge_t> edges = Lump<dedge_t>(LUMP_EDGES);
  const std::vector<dvertex_t> vertexes = Lump<dvertex_t>(LUMP_VERTEXES);
  const std::vector<texinfo_t> texinfo = Lump<texinfo_t>(LUMP_TEXINFO);
  EXPECT_EQ(Lump<uint16_t>(LUMP_VERTNORMALINDICES).size(), surfedges.size());
  size_t listed = 0;
  for (const dleaf_t &leaf : leafs) {
    if (leaf.numleaffaces) {
      EXPECT_EQ(leaf.contents, CONTENTS_EMPTY);
    }
    for (int i = 0; i < leaf.numleaffaces; ++i, ++listed) {
      const dface_t &face = faces[leafFaces[size_t(leaf.firstleafface + i)]];
      const dplane_t &plane = planes[face.planenum];
      float centre[3];
      for (int a = 0; a < 3; ++a)
        centre[a] = 0.5f * float(leaf.mins[a] + leaf.maxs[a]);
      EXPECT_GT(plane.normal[0] * centre[0] + plane.normal[1] * centre[1] + plane.normal[2] * centre[2],
                plane.dist);
      EXPECT_EQ(face.side, 0);
      EXPECT_EQ(face.dispinfo, -1);
      EXPECT_EQ(face.numedges, 4);
      EXPECT_LT(size_t(face.texinfo), texinfo.size());
      for (int k = 0; k < 2; ++k)
        EXPECT_LE(face.m_LightmapTextureSizeInLuxels[k], 32);
      for (int e = 0; e < face.numedges; ++e) {
        const int32_t se = surfedges[size_t(face.firstedge + e)];
        ASSERT_NE(se, 0);
        const dedge_t &edge = edges[size_t(std::abs(se))];
        const dvertex_t &v = vertexes[se > 0 ? edge.v[0] : edge.v[1]];
        EXPECT_EQ(plane.normal[0] * v.point[0] + plane.normal[1] * v.point[1] + plane.normal[2] * v.point[2],
                  plane.dist);
        // Consecutive edges join up.
        const int32_t next = surfedges[size_t(face.firstedge + (e + 1) % face.numedges)];
        const dedge_t &nextEdge = edges[size_t(std::abs(next))];
        EXPECT_EQ(se > 0 ? edge.v[1] : edge.v[0], next > 0 ? nextEdge.v[0] : nextEdge.v[1]);
      }
    }
  }
  const std::vector<dmodel_t> models = Lump<dmodel_t>(LUMP_MODELS);
  EXPECT_EQ(listed, size_t(models[0].numfaces));
  // Nodes split on the even, +axis planes.
  for (const dnode_t &node : Lump<dnode_t>(LUMP_NODES)) {
    EXPECT_EQ(node.planenum % 2, 0);
    EXPECT_EQ(planes[size_t(node.planenum)].normal[planes[size_t(node.planenum)].type], 1.0f);
  }
}

TEST_F(BoxRoom, TheFloorUnderTheStartIsOneFloorFace) {
  const float start[3] = {-256, 0, 16};
  const dleaf_t leaf = Lump<dleaf_t>(LUMP_LEAFS)[size_t(PointLeaf(0, start))];
  const std::vector<uint16_t> leafFaces = Lump<uint16_t>(LUMP_LEAFFACES);
  const std::vector<dface_t> faces = Lump<dface_t>(LUMP_FACES);
  const std::vector<dplane_t> planes = Lump<dplane_t>(LUMP_PLANES);
  const std::vector<texinfo_t> texinfo = Lump<texinfo_t>(LUMP_TEXINFO);
  const std::vector<dtexdata_t> texdata = Lump<dtexdata_t>(LUMP_TEXDATA);
  const std::vector<int32_t> table = Lump<int32_t>(LUMP_TEXDATA_STRING_TABLE);
  const std::vector<char> names = Lump<char>(LUMP_TEXDATA_STRING_DATA);
  int floors = 0;
  for (int i = 0; i < leaf.numleaffaces; ++i) {
    const dface_t &face = faces[leafFaces[size_t(leaf.firstleafface + i)]];
    const dplane_t &plane = planes[face.planenum];
    if (plane.normal[2] != 1.0f || plane.dist != 0.0f)
      continue;
    const int32_t name =
        table[size_t(texdata[size_t(texinfo[size_t(face.texinfo)].texdata)].nameStringTableID)];
    EXPECT_STREQ(&names[size_t(name)], "marrowfen/floor01");
    ++floors;
  }
  EXPECT_GT(floors, 0);
}

TEST_F(BoxRoom, TheDoorIsModelOneWithItsOwnSixNodeTree) {
  const std::vector<dmodel_t> models = Lump<dmodel_t>(LUMP_MODELS);
  ASSERT_EQ(models.size(), 2u);
  const dmodel_t &door = models[1];
  EXPECT_EQ(door.mins[0], 448.0f);
  EXPECT_EQ(door.maxs[2], 128.0f);
  EXPECT_EQ(door.firstface, models[0].numfaces);
  // Six sides, those of x and z cut where the grid line y = 0 crosses them.
  EXPECT_EQ(door.numfaces, 10);

  const std::vector<dnode_t> nodes = Lump<dnode_t>(LUMP_NODES);
  const std::vector<dleaf_t> leafs = Lump<dleaf_t>(LUMP_LEAFS);
  const std::vector<dbrush_t> brushes = Lump<dbrush_t>(LUMP_BRUSHES);
  const std::vector<dbrushside_t> sides = Lump<dbrushside_t>(LUMP_BRUSHSIDES);
  const std::vector<dplane_t> planes = Lump<dplane_t>(LUMP_PLANES);
  const std::vector<uint16_t> leafBrushes = Lump<uint16_t>(LUMP_LEAFBRUSHES);
  int nodeCount = 0, solid = 0, empty = 0;
  std::vector<int> stack{door.headnode};
  while (!stack.empty()) {
    const int child = stack.back();
    stack.pop_back();
    if (child >= 0) {
      ++nodeCount;
      stack.push_back(nodes[size_t(child)].children[0]);
      stack.push_back(nodes[size_t(child)].children[1]);
      continue;
    }
    const dleaf_t &leaf = leafs[size_t(-1 - child)];
    EXPECT_EQ(leaf.cluster, -1);
    if (leaf.contents == CONTENTS_EMPTY) {
      ++empty;
      continue;
    }
    ++solid;
    ASSERT_EQ(leaf.numleafbrushes, 1);
    // A box brush: six axial sides, each facing out of the box.
    const dbrush_t &brush = brushes[leafBrushes[leaf.firstleafbrush]];
    ASSERT_EQ(brush.numsides, 6);
    for (int s = 0; s < 6; ++s) {
      const dplane_t &plane = planes[sides[size_t(brush.firstside + s)].planenum];
      ASSERT_LE(plane.type, 2);
      const float n = plane.normal[plane.type];
      EXPECT_EQ(n * plane.dist, n > 0 ? door.maxs[plane.type] : door.mins[plane.type]);
    }
  }
  EXPECT_EQ(nodeCount, 6);
  EXPECT_EQ(solid, 1);
  EXPECT_EQ(empty, 6);
  const float inside[3] = {456, 0, 64}, beside[3] = {440, 0, 64};
  EXPECT_EQ(leafs[size_t(PointLeaf(door.headnode, inside))].contents, CONTENTS_SOLID);
  EXPECT_EQ(leafs[size_t(PointLeaf(door.headnode, beside))].contents, CONTENTS_EMPTY);
}

TEST(MapWrite, FilesPlaceLumpsOnFourByteBoundariesAndOverridesCarryTheirHead) {
  BspImage image;
  image.version = 19;
  image.mapRevision = 5;
  image.SetBytes(LUMP_ENTITIES, "ab", 3);
  image.SetRecords(LUMP_PLANES, std::vector<dplane_t>(2), 0);
  const std::vector<uint8_t> file = mapwrite::WriteBsp(image);
  BSPHeader_t header;
  memcpy(&header, file.data(), sizeof(header));
  EXPECT_EQ(header.ident, IDBSPHEADER);
  EXPECT_EQ(header.m_nVersion, 19);
  EXPECT_EQ(header.mapRevision, 5);
  EXPECT_EQ(header.lumps[0].fileofs, 1036);
  EXPECT_EQ(header.lumps[0].filelen, 3);
  EXPECT_EQ(header.lumps[1].fileofs, 1040);
  EXPECT_EQ(header.lumps[1].filelen, 40);
  EXPECT_EQ(header.lumps[2].fileofs, 0);
  EXPECT_EQ(file.size(), 1080u);

  const std::vector<uint8_t> lump = mapwrite::WriteLumpFile(7, 3, {1, 2, 3}, 11);
  LumpFileHeader head;
  memcpy(&head, lump.data(), sizeof(head));
  EXPECT_EQ(head.lumpOffset, 20);
  EXPECT_EQ(head.lumpID, 7);
  EXPECT_EQ(head.lumpVersion, 3);
  EXPECT_EQ(head.lumpLength, 3);
  EXPECT_EQ(head.mapRevision, 11);
  EXPECT_EQ(std::vector<uint8_t>(lump.begin() + 20, lump.end()), (std::vector<uint8_t>{1, 2, 3}));
}

} // namespace
