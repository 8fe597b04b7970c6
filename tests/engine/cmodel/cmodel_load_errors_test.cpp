// Malformed collision lumps end the level load through the host's error
// path with the loader's message, and leave no map loaded.
#include "cmodel_map_test.h"

#include "host/host_recovery.h"

#include <functional>

namespace {

using mapwrite::BspImage;

template <typename T>
void Edit(BspImage &image, int lump, const std::function<void(std::vector<T> &)> &edit) {
  std::vector<T> records = image.Records<T>(lump);
  edit(records);
  image.SetRecords(lump, records, image.lumps[size_t(lump)].version);
}

struct BrokenMap {
  const char *what;
  std::function<void(BspImage &)> breakIt;
  const char *message;
};

const BrokenMap kBrokenMaps[] = {
    {"65,537 planes",
     [](BspImage &m) { Edit<dplane_t>(m, LUMP_PLANES, [](auto &p) { p.resize(65537, p[0]); }); },
     "Map has too many planes"},
    {"a plane lump of odd size", [](BspImage &m) { m.lumps[LUMP_PLANES].bytes.push_back(0); },
     "CollisionBSPData_LoadPlanes: funny lump size"},
    {"no planes", [](BspImage &m) { m.lumps[LUMP_PLANES].bytes.clear(); }, "Map with no planes"},
    {"65,537 leaves",
     [](BspImage &m) { Edit<dleaf_t>(m, LUMP_LEAFS, [](auto &l) { l.resize(65537, l[0]); }); },
     "Map has too many leafs"},
    {"leaf 0 not solid",
     [](BspImage &m) { Edit<dleaf_t>(m, LUMP_LEAFS, [](auto &l) { l[0].contents = 0; }); },
     "Map leaf 0 is not CONTENTS_SOLID"},
    {"leaf lump version 2", [](BspImage &m) { m.lumps[LUMP_LEAFS].version = 2; },
     "Unknown LUMP_LEAFS version"},
    {"a leaf listing brushes past the end",
     [](BspImage &m) { Edit<dleaf_t>(m, LUMP_LEAFS, [](auto &l) { l.back().numleafbrushes = 60000; }); },
     "lists brushes past the end"},
    {"no leaf brushes", [](BspImage &m) { m.lumps[LUMP_LEAFBRUSHES].bytes.clear(); },
     "Map with no leafbrushes"},
    {"a leaf brush that is no brush",
     [](BspImage &m) { Edit<uint16_t>(m, LUMP_LEAFBRUSHES, [](auto &b) { b[0] = 8000; }); }, "is no brush"},
    {"8,193 brushes",
     [](BspImage &m) { Edit<dbrush_t>(m, LUMP_BRUSHES, [](auto &b) { b.resize(8193, b[0]); }); },
     "Map has too many brushes"},
    {"a brush with sides past the end",
     [](BspImage &m) { Edit<dbrush_t>(m, LUMP_BRUSHES, [](auto &b) { b[0].firstside = 60000; }); },
     "has sides past the end"},
    {"a side with a texture info past the end",
     [](BspImage &m) { Edit<dbrushside_t>(m, LUMP_BRUSHSIDES, [](auto &s) { s[0].texinfo = 30000; }); },
     "Bad brushside texinfo"},
    {"a side with a plane past the end",
     [](BspImage &m) { Edit<dbrushside_t>(m, LUMP_BRUSHSIDES, [](auto &s) { s[0].planenum = 65535; }); },
     "has a bad plane"},
    {"no textures", [](BspImage &m) { m.lumps[LUMP_TEXDATA].bytes.clear(); }, "Map with no textures"},
    {"a texture name index past the table",
     [](BspImage &m) { Edit<dtexdata_t>(m, LUMP_TEXDATA, [](auto &t) { t[0].nameStringTableID = 99; }); },
     "has no name"},
    {"1,025 models",
     [](BspImage &m) { Edit<dmodel_t>(m, LUMP_MODELS, [](auto &s) { s.resize(1025, s[0]); }); },
     "Map has too many models"},
    {"a model whose head node is outside the tree",
     [](BspImage &m) { Edit<dmodel_t>(m, LUMP_MODELS, [](auto &s) { s[1].headnode = 70000; }); },
     "has a bad head node"},
    {"a node child outside the leaf array",
     [](BspImage &m) { Edit<dnode_t>(m, LUMP_NODES, [](auto &n) { n[0].children[1] = -1 - 60000; }); },
     "has a child outside the tree"},
    {"a node child outside the node array",
     [](BspImage &m) { Edit<dnode_t>(m, LUMP_NODES, [](auto &n) { n[0].children[0] = int32_t(n.size()); }); },
     "has a child outside the tree"},
    {"a node leading back to itself",
     [](BspImage &m) { Edit<dnode_t>(m, LUMP_NODES, [](auto &n) { n[0].children[0] = 0; }); },
     "leads back to itself"},
    {"no nodes", [](BspImage &m) { m.lumps[LUMP_NODES].bytes.clear(); }, "Map has no nodes"},
    {"257 areas",
     [](BspImage &m) { Edit<darea_t>(m, LUMP_AREAS, [](auto &a) { a.resize(257, darea_t{}); }); },
     "Map has too many areas"},
    {"an area with portals past the end",
     [](BspImage &m) { Edit<darea_t>(m, LUMP_AREAS, [](auto &a) { a[0].numareaportals = 5; }); },
     "lists portals past the end"},
};

TEST_F(CollisionMapTest, MalformedLumpsEndTheLoadWithTheLoadersMessage) {
  for (const BrokenMap &broken : kBrokenMaps) {
    BspImage image = BuildTestImage();
    broken.breakIt(image);
    EXPECT_EQ(Load(image), nullptr) << broken.what;
    EXPECT_NE(m_Output.find("Host_Error: "), std::string::npos) << broken.what << ": " << m_Output;
    EXPECT_NE(m_Output.find(broken.message), std::string::npos) << broken.what << ": " << m_Output;
    // Nothing of it stays behind; traces see no world.
    EXPECT_EQ(CM_NumInlineModels(), 0) << broken.what;
    EXPECT_EQ(CM_PointContents(Vector(0, 0, 0), 0, MASK_ALL), 0) << broken.what;
  }
}

TEST_F(CollisionMapTest, AHostErrorInAFrameUnwindsWithNothingLoaded) {
  BspImage image = BuildTestImage();
  image.lumps[LUMP_PLANES].bytes.push_back(0);
  hostStateRecoveryArmed = true;
  EXPECT_THROW(Load(image), CHostRecoveryUnwind);
  EXPECT_NE(m_Output.find("CollisionBSPData_LoadPlanes: funny lump size"), std::string::npos) << m_Output;
  hostStateRecoveryArmed = false;
  EXPECT_EQ(CM_NumInlineModels(), 0);
  EXPECT_FALSE(CMapLoadHelper::IsMapOpen());
  // The next load works.
  EXPECT_NE(Load(BuildTestImage()), nullptr) << m_Output;
}

TEST_F(CollisionMapTest, ExactlyAtTheLimitsLoads) {
  BspImage image = BuildTestImage();
  Edit<dplane_t>(image, LUMP_PLANES, [](auto &p) { p.resize(65536, p[0]); });
  Edit<dbrush_t>(image, LUMP_BRUSHES, [](auto &b) { b.resize(8192, b[0]); });
  Edit<dmodel_t>(image, LUMP_MODELS, [](auto &s) { s.resize(1024, s[0]); });
  Edit<darea_t>(image, LUMP_AREAS, [](auto &a) { a.resize(256, darea_t{}); });
  EXPECT_NE(Load(image), nullptr) << m_Output;
  EXPECT_EQ(CM_NumInlineModels(), 1024);
}

} // namespace
