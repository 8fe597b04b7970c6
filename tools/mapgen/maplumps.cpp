// From the finished build to lump records: planes in pairs, texture
// mappings per material and axis, deduplicated vertices and edges, leaves,
// nodes, brushes, models, visibility, areas, world lights and the entity
// text.
#include "mapbuild.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace mapwrite {

namespace {

// Until the texture tool exists every texture counts as this size; the
// texture repeats every kTextureSize world units.
constexpr int kTextureSize = 128;
constexpr float kReflectivity = 0.5f;

class Registry {
public:
  explicit Registry(const MapBuild &build) : m_Build(build) {}

  // Plane pair k: 2k faces +axis at dist coord, 2k + 1 the other way.
  int Plane(int axis, int coord, int sign) {
    const auto key = std::make_pair(axis, coord);
    auto it = m_PlanePairs.find(key);
    if (it == m_PlanePairs.end()) {
      it = m_PlanePairs.emplace(key, int(planes.size())).first;
      for (int flip = 0; flip < 2; ++flip) {
        dplane_t plane = {};
        plane.normal[axis] = flip ? -1.0f : 1.0f;
        plane.dist = flip ? -float(coord) : float(coord);
        plane.type = axis;
        planes.push_back(plane);
      }
    }
    return it->second + (sign < 0 ? 1 : 0);
  }

  int Texdata(const std::string &material) {
    auto it = m_Texdata.find(material);
    if (it != m_Texdata.end())
      return it->second;
    dtexdata_t data = {};
    data.reflectivity[0] = data.reflectivity[1] = data.reflectivity[2] = kReflectivity;
    data.nameStringTableID = int32_t(stringTable.size());
    data.width = data.height = data.view_width = data.view_height = kTextureSize;
    stringTable.push_back(int32_t(stringData.size()));
    stringData.insert(stringData.end(), material.begin(), material.end());
    stringData.push_back('\0');
    texdata.push_back(data);
    return m_Texdata.emplace(material, int(texdata.size()) - 1).first->second;
  }

  // One mapping per material and face axis: texture s and t run along the
  // two other axes (t downwards on walls), lightmaps likewise in luxels.
  int Texinfo(const std::string &material, int axis) {
    const auto key = std::make_pair(material, axis);
    auto it = m_Texinfo.find(key);
    if (it != m_Texinfo.end())
      return it->second;
    texinfo_t info = {};
    const int sAxis = axis == 0 ? 1 : 0;
    const int tAxis = axis == 2 ? 1 : 2;
    const float luxelsPerUnit = 1.0f / float(m_Build.desc->luxel);
    info.textureVecsTexelsPerWorldUnits[0][sAxis] = 1.0f;
    info.textureVecsTexelsPerWorldUnits[1][tAxis] = -1.0f;
    info.lightmapVecsLuxelsPerWorldUnits[0][sAxis] = luxelsPerUnit;
    info.lightmapVecsLuxelsPerWorldUnits[1][tAxis] = -luxelsPerUnit;
    info.flags = 0;
    info.texdata = Texdata(material);
    texinfo.push_back(info);
    return m_Texinfo.emplace(key, int(texinfo.size()) - 1).first->second;
  }

  int Vertex(int x, int y, int z) {
    const auto key = std::make_tuple(x, y, z);
    auto it = m_Vertices.find(key);
    if (it != m_Vertices.end())
      return it->second;
    vertexes.push_back(dvertex_t{{float(x), float(y), float(z)}});
    return m_Vertices.emplace(key, int(vertexes.size()) - 1).first->second;
  }

  // Edge 0 is never used: a surfedge's sign gives the direction.
  int32_t Surfedge(int from, int to) {
    if (edges.empty())
      edges.push_back(dedge_t{{0, 0}});
    const auto key = std::make_pair(std::min(from, to), std::max(from, to));
    auto it = m_Edges.find(key);
    if (it == m_Edges.end()) {
      edges.push_back(dedge_t{{uint16_t(from), uint16_t(to)}});
      it = m_Edges.emplace(key, int(edges.size()) - 1).first;
    }
    return edges[size_t(it->second)].v[0] == from ? it->second : -it->second;
  }

  int Normal(int axis, int sign) {
    const auto key = std::make_pair(axis, sign);
    auto it = m_Normals.find(key);
    if (it != m_Normals.end())
      return it->second;
    dvertex_t normal = {};
    normal.point[axis] = float(sign);
    normals.push_back(normal);
    return m_Normals.emplace(key, int(normals.size()) - 1).first->second;
  }

  std::vector<dplane_t> planes;
  std::vector<dtexdata_t> texdata;
  std::vector<int32_t> stringTable;
  std::vector<char> stringData;
  std::vector<texinfo_t> texinfo;
  std::vector<dvertex_t> vertexes;
  std::vector<dedge_t> edges;
  std::vector<dvertex_t> normals;

private:
  const MapBuild &m_Build;
  std::map<std::pair<int, int>, int> m_PlanePairs;
  std::map<std::string, int> m_Texdata;
  std::map<std::pair<std::string, int>, int> m_Texinfo;
  std::map<std::tuple<int, int, int>, int> m_Vertices;
  std::map<std::pair<int, int>, int> m_Edges;
  std::map<std::pair<int, int>, int> m_Normals;
};

void ToShorts(const Box &box, int16_t mins[3], int16_t maxs[3]) {
  for (int a = 0; a < 3; ++a) {
    mins[a] = int16_t(box.mins[a]);
    maxs[a] = int16_t(box.maxs[a]);
  }
}

// The four corners of a face, clockwise seen from its front.
void FaceCorners(const BuildFace &face, int corners[4][3]) {
  const int u = (face.axis + 1) % 3, v = (face.axis + 2) % 3;
  const int ccw[4][2] = {
      {face.lo[0], face.lo[1]}, {face.hi[0], face.lo[1]}, {face.hi[0], face.hi[1]}, {face.lo[0], face.hi[1]}};
  for (int i = 0; i < 4; ++i) {
    // (u, v, axis) is right-handed: seen from +axis that order runs
    // anticlockwise, so a face looking along +axis takes it backwards.
    const int k = face.sign > 0 ? (4 - i) % 4 : i;
    corners[i][face.axis] = face.coord;
    corners[i][u] = ccw[k][0];
    corners[i][v] = ccw[k][1];
  }
}

struct FaceLumps {
  std::vector<dface_t> faces;
  std::vector<int32_t> surfedges;
  std::vector<uint16_t> normalIndices;
};

void WriteFaces(const MapBuild &build, Registry &reg, FaceLumps &out) {
  for (const BuildFace &face : build.faces) {
    dface_t record = {};
    record.planenum = uint16_t(reg.Plane(face.axis, face.coord, face.sign));
    record.firstedge = int32_t(out.surfedges.size());
    record.numedges = 4;
    record.texinfo = int16_t(reg.Texinfo(face.material, face.axis));
    record.dispinfo = -1;
    record.styles[0] = 0;
    record.styles[1] = record.styles[2] = record.styles[3] = LIGHTSTYLE_NONE;
    record.lightofs = -1;
    record.area = float(face.hi[0] - face.lo[0]) * float(face.hi[1] - face.lo[1]);
    record.origFace = int32_t(out.faces.size());

    int corners[4][3];
    FaceCorners(face, corners);
    int vertex[4];
    for (int i = 0; i < 4; ++i)
      vertex[i] = reg.Vertex(corners[i][0], corners[i][1], corners[i][2]);
    const int normal = reg.Normal(face.axis, face.sign);
    for (int i = 0; i < 4; ++i) {
      out.surfedges.push_back(reg.Surfedge(vertex[i], vertex[(i + 1) % 4]));
      out.normalIndices.push_back(uint16_t(normal));
    }
    // Lightmap extents in luxels; on the grid the minimums are whole.
    const texinfo_t &info = reg.texinfo[size_t(record.texinfo)];
    for (int k = 0; k < 2; ++k) {
      float lo = 0.0f, hi = 0.0f;
      for (int i = 0; i < 4; ++i) {
        float value = info.lightmapVecsLuxelsPerWorldUnits[k][3];
        for (int a = 0; a < 3; ++a)
          value += float(corners[i][a]) * info.lightmapVecsLuxelsPerWorldUnits[k][a];
        lo = i ? std::min(lo, value) : value;
        hi = i ? std::max(hi, value) : value;
      }
      record.m_LightmapTextureMinsInLuxels[k] = int32_t(std::floor(lo));
      record.m_LightmapTextureSizeInLuxels[k] = int32_t(std::ceil(hi)) - int32_t(std::floor(lo));
    }
    out.faces.push_back(record);
  }
}

std::string Quoted(const std::string &key, const std::string &value) {
  return "\"" + key + "\" \"" + value + "\"\n";
}

std::string BoxCorner(const int v[3]) {
  return std::to_string(v[0]) + " " + std::to_string(v[1]) + " " + std::to_string(v[2]);
}

// Worldspawn first, then the description's entities in order; brush
// entities name their model "*n".
std::vector<char> EntityText(const MapBuild &build) {
  const MapDescription &desc = *build.desc;
  std::string text = "{\n" + Quoted("classname", "worldspawn");
  if (!desc.sky.empty())
    text += Quoted("skyname", desc.sky);
  text += Quoted("world_mins", BoxCorner(build.worldBounds.mins));
  text += Quoted("world_maxs", BoxCorner(build.worldBounds.maxs));
  text += "}\n";
  int model = 0;
  for (const Entity &entity : desc.entities) {
    text += "{\n" + Quoted("classname", entity.classname);
    if (!entity.brushes.empty())
      text += Quoted("model", "*" + std::to_string(++model));
    for (const KeyValue &kv : entity.keys)
      text += Quoted(kv.first, kv.second);
    text += "}\n";
  }
  std::vector<char> bytes(text.begin(), text.end());
  bytes.push_back('\0');
  return bytes;
}

template <typename T> void AppendValue(std::vector<uint8_t> &out, const T &value) {
  const auto *p = reinterpret_cast<const uint8_t *>(&value);
  out.insert(out.end(), p, p + sizeof(T));
}

// One cluster that sees and hears itself.
std::vector<uint8_t> Visibility() {
  std::vector<uint8_t> out;
  AppendValue(out, int32_t(1));
  AppendValue(out, int32_t(12)); // PVS row
  AppendValue(out, int32_t(13)); // PAS row
  out.push_back(0x01);
  out.push_back(0x01);
  return out;
}

struct Limit {
  const char *name;
  size_t count, max;
};

} // namespace

bool WriteLumps(const MapBuild &build, BspImage &image, std::string &error) {
  const MapDescription &desc = *build.desc;
  Registry reg(build);
  image = BspImage();
  image.version = desc.version;
  image.mapRevision = desc.revision;

  // Texture data in the description's order of materials.
  for (const Room &room : desc.rooms) {
    reg.Texdata(room.floor);
    reg.Texdata(room.wall);
    reg.Texdata(room.ceiling);
  }
  for (const Brush &brush : desc.brushes)
    reg.Texdata(brush.material);
  for (const Entity &entity : desc.entities) {
    for (const Brush &brush : entity.brushes)
      reg.Texdata(brush.material);
  }

  std::vector<dnode_t> nodes;
  for (const BuildNode &node : build.nodes) {
    dnode_t record = {};
    record.planenum = reg.Plane(node.axis, node.dist, 1);
    record.children[0] = node.children[0];
    record.children[1] = node.children[1];
    ToShorts(node.bounds, record.mins, record.maxs);
    nodes.push_back(record);
  }

  FaceLumps faces;
  WriteFaces(build, reg, faces);

  std::vector<dleaf_t> leafs;
  std::vector<uint16_t> leafFaces, leafBrushes;
  for (const BuildLeaf &leaf : build.leafs) {
    dleaf_t record = {};
    record.contents = leaf.contents;
    record.cluster = int16_t(leaf.cluster);
    record.areaFlags = DLeafAreaFlags(leaf.area, 0);
    ToShorts(leaf.box, record.mins, record.maxs);
    record.firstleafface = uint16_t(leafFaces.size());
    record.numleaffaces = uint16_t(leaf.faceCount);
    for (int f = 0; f < leaf.faceCount; ++f)
      leafFaces.push_back(uint16_t(leaf.firstFace + f));
    record.firstleafbrush = uint16_t(leafBrushes.size());
    record.numleafbrushes = uint16_t(leaf.brushes.size());
    for (int b : leaf.brushes)
      leafBrushes.push_back(uint16_t(b));
    record.leafWaterDataID = -1;
    leafs.push_back(record);
  }

  std::vector<dbrush_t> brushes;
  std::vector<dbrushside_t> sides;
  for (const BuildBrush &brush : build.brushes) {
    brushes.push_back(dbrush_t{int32_t(sides.size()), 6, brush.contents});
    for (int side = 0; side < 6; ++side) {
      const int axis = SideAxis(side), sign = SideSign(side);
      dbrushside_t record = {};
      record.planenum =
          uint16_t(reg.Plane(axis, sign < 0 ? brush.box.mins[axis] : brush.box.maxs[axis], sign));
      record.texinfo = int16_t(reg.Texinfo(brush.material[side], axis));
      record.dispinfo = -1;
      sides.push_back(record);
    }
  }

  std::vector<dmodel_t> models;
  for (const BuildModel &model : build.models) {
    dmodel_t record = {};
    for (int a = 0; a < 3; ++a) {
      record.mins[a] = float(model.bounds.mins[a]);
      record.maxs[a] = float(model.bounds.maxs[a]);
    }
    record.headnode = model.headNode;
    record.firstface = model.firstFace;
    record.numfaces = model.faceCount;
    models.push_back(record);
  }

  std::vector<dworldlight_t> lights;
  for (const Light &light : desc.lights) {
    dworldlight_t record = {};
    for (int a = 0; a < 3; ++a) {
      record.origin[a] = light.origin[a];
      record.intensity[a] = float(light.color[a]) / 255.0f * light.brightness;
    }
    record.cluster = build.leafs[size_t(WorldPointLeaf(build, light.origin))].cluster;
    record.type = EMIT_POINT;
    record.constant_attn = light.attenuation[0];
    record.linear_attn = light.attenuation[1];
    record.quadratic_attn = light.attenuation[2];
    lights.push_back(record);
  }

  const Limit limits[] = {
      {"planes", reg.planes.size(), size_t(MAX_MAP_PLANES)},
      {"nodes", nodes.size(), size_t(MAX_MAP_NODES)},
      {"leafs", leafs.size(), size_t(MAX_MAP_LEAFS)},
      {"brushes", brushes.size(), size_t(MAX_MAP_BRUSHES)},
      {"brush sides", sides.size(), size_t(MAX_MAP_BRUSHSIDES)},
      {"leaf brushes", leafBrushes.size(), size_t(MAX_MAP_LEAFBRUSHES)},
      {"models", models.size(), size_t(MAX_MAP_MODELS)},
      {"textures", reg.texdata.size(), size_t(MAX_MAP_TEXDATA)},
      {"texture infos", reg.texinfo.size(), size_t(MAX_MAP_TEXINFO)},
      {"surfedges", faces.surfedges.size(), size_t(MAX_MAP_SURFEDGES)},
      {"faces", faces.faces.size(), 65535},
      {"leaf faces", leafFaces.size(), 65535},
      {"vertices", reg.vertexes.size(), 65536},
      {"edges", reg.edges.size(), 65536},
  };
  for (const Limit &limit : limits) {
    if (limit.count > limit.max) {
      error = "the map has " + std::to_string(limit.count) + " " + limit.name + ", more than " +
              std::to_string(limit.max);
      return false;
    }
  }

  const std::vector<char> entities = EntityText(build);
  image.SetBytes(LUMP_ENTITIES, entities.data(), entities.size());
  image.SetRecords(LUMP_PLANES, reg.planes);
  image.SetRecords(LUMP_TEXDATA, reg.texdata);
  image.SetRecords(LUMP_VERTEXES, reg.vertexes);
  const std::vector<uint8_t> vis = Visibility();
  image.SetRecords(LUMP_VISIBILITY, vis);
  image.SetRecords(LUMP_NODES, nodes);
  image.SetRecords(LUMP_TEXINFO, reg.texinfo);
  image.SetRecords(LUMP_FACES, faces.faces);
  image.SetRecords(LUMP_OCCLUSION, std::vector<int32_t>{0, 0, 0}, LUMP_OCCLUSION_VERSION_2);
  image.SetRecords(LUMP_LEAFS, leafs, LUMP_LEAFS_VERSION_1);
  image.SetRecords(LUMP_EDGES, reg.edges);
  image.SetRecords(LUMP_SURFEDGES, faces.surfedges);
  image.SetRecords(LUMP_MODELS, models);
  image.SetRecords(LUMP_WORLDLIGHTS, lights, LUMP_WORLDLIGHTS_VERSION_1);
  image.SetRecords(LUMP_LEAFFACES, leafFaces);
  image.SetRecords(LUMP_LEAFBRUSHES, leafBrushes);
  image.SetRecords(LUMP_BRUSHES, brushes);
  image.SetRecords(LUMP_BRUSHSIDES, sides);
  image.SetRecords(LUMP_AREAS, std::vector<darea_t>{{0, 0}, {0, 0}});
  image.SetRecords(LUMP_AREAPORTALS, std::vector<dareaportal_t>{dareaportal_t{}});
  // No collision solids yet: only the record that ends the lump.
  image.SetRecords(LUMP_PHYSCOLLIDE, std::vector<dphysmodel_t>{{-1, -1, 0, 0}});
  image.SetRecords(LUMP_VERTNORMALS, reg.normals);
  image.SetRecords(LUMP_VERTNORMALINDICES, faces.normalIndices);
  image.SetRecords(LUMP_GAME_LUMP, std::vector<dgamelumpheader_t>{{0}});
  image.SetRecords(LUMP_TEXDATA_STRING_DATA, reg.stringData);
  image.SetRecords(LUMP_TEXDATA_STRING_TABLE, reg.stringTable);
  image.SetRecords(LUMP_MAP_FLAGS, std::vector<dflagslump_t>{{0}});
  return true;
}

bool CompileMap(const MapDescription &desc, BspImage &image, std::string &error) {
  if (desc.rooms.empty()) {
    error = "a map needs at least one room";
    return false;
  }
  MapBuild build;
  build.desc = &desc;
  build.worldBounds = Grown(desc.rooms.front().interior, kWallThickness);
  auto grow = [&build](const Box &box) {
    for (int a = 0; a < 3; ++a) {
      build.worldBounds.mins[a] = std::min(build.worldBounds.mins[a], box.mins[a]);
      build.worldBounds.maxs[a] = std::max(build.worldBounds.maxs[a], box.maxs[a]);
    }
  };
  for (const Room &room : desc.rooms)
    grow(Grown(room.interior, kWallThickness));
  for (const Brush &brush : desc.brushes)
    grow(brush.box);

  BuildWorldTree(build);
  BuildWorldFaces(build);
  for (const Entity &entity : desc.entities) {
    if (entity.brushes.empty())
      continue;
    BuildEntityTree(build, entity);
    BuildEntityFaces(build, entity);
  }
  return WriteLumps(build, image, error);
}

bool BuildMapFromText(std::string_view text, BspImage &image, std::string &error) {
  MapDescription desc;
  return ParseMapDescription(text, desc, error) && CompileMap(desc, image, error);
}

} // namespace mapwrite
