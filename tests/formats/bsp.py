#!/usr/bin/env python3
"""Independent reader and checker of compiled map files (maps/*.bsp).

Written apart from the engine's loaders and the map generator, so that one
mistake in a shared record header cannot hide on both sides.

File (little-endian throughout):
  header, 1036 bytes: ident "MBSP", version i32 (19-21), 64 directory
  entries {offset i32, length i32, version i32, fourCC 4 bytes}, map
  revision i32. A length of 0 means the lump is absent.
  Override file "<map without extension>_l_<n>.lmp", n = 0, 1, ... up to
  127, stopping at the first missing number: header {lump offset, lump id,
  lump version, lump length, map revision} (i32 each), then the lump's
  bytes. An id outside 0..63 is skipped; a later file replaces an earlier
  one for the same id.

Collision records (sizes in bytes):
  1 planes 20: normal 3f, dist f, type i32 (0-2 axial)
  2 texdata 32: reflectivity 3f, name index i32 (into 44), width, height,
    view width, view height i32
  5 nodes 32: plane i32, children 2 i32 (c >= 0 node c, c < 0 leaf -1-c),
    mins 3 i16, maxs 3 i16, first face u16, face count u16, area i16, pad 2
  6 texinfo 72: texture vectors 8f, lightmap vectors 8f, flags i32,
    texdata i32 (negative = none)
  10 leaves, version 1 32 / version 0 56: contents i32, cluster i16, area
    (low 9 bits, signed) and flags (high 7 bits) in one word, mins 3 i16,
    maxs 3 i16, first leaf face, leaf face count, first leaf brush, leaf
    brush count u16, water data i16 (-1 none), pad 2 [, ambient cube 24,
    pad 2]
  14 models 48: mins 3f, maxs 3f, origin 3f, head node, first face, face
    count i32
  17 leaf brushes u16; 18 brushes 12: first side, side count, contents
    i32; 19 brush sides 8: plane u16, texinfo i16, displacement i16,
    bevel u8, thin u8
  20 areas 8: portal count, first portal i32; 21 area portals 12: key,
    other area, first clip vertex, clip vertex count u16, plane i32
  4 visibility: cluster count i32, per cluster PVS and PAS offsets i32,
    rows run-length coded (a zero byte is followed by a count of zeros)
  0 entity text up to a zero byte: blocks "{" key value ... "}"
  29 physics: {model, data size, key size, solid count} i32, data, key
    text; a record whose data size is <= 0 ends the lump

Walks through the tree take the distance to a plane of type 0-2 as the
point's coordinate minus dist, so an axial plane used by a node must face
+axis; any other plane uses normal . point - dist.

Usage:
  bsp.py [--boxroom] [--no-overrides] FILE.bsp
The override files beside the map are read as the engine reads them unless
--no-overrides is given. --boxroom also checks what the generated box room
must hold (entities, door model *1, no lighting yet, solid walls and floor).
Exit status: 0 clean, 1 a fault in the map (named on stderr), 2 usage or a
file that cannot be read.
"""
import math
import os
import struct
import sys

HEADER_SIZE = 1036
LUMP_COUNT = 64
IDENT = b"MBSP"
VERSIONS = (19, 20, 21)
OVERRIDE_HEADER = struct.Struct("<5i")
CONTENTS_SOLID = 0x1

(ENTITIES, PLANES, TEXDATA, VERTEXES, VISIBILITY, NODES, TEXINFO, FACES, LIGHTING, OCCLUSION,
 LEAFS) = range(11)
EDGES, SURFEDGES, MODELS, WORLDLIGHTS, LEAFFACES, LEAFBRUSHES, BRUSHES, BRUSHSIDES, AREAS, \
    AREAPORTALS = range(12, 22)
DISPINFO, PHYSCOLLIDE, VERTNORMALS, VERTNORMALINDICES, GAME_LUMP, LEAFWATERDATA = 26, 29, 30, 31, 35, 36
CLIPPORTALVERTS, TEXDATA_STRING_DATA, TEXDATA_STRING_TABLE, LEAFMINDISTTOWATER = 41, 43, 44, 46
LIGHTING_HDR, WORLDLIGHTS_HDR, MAP_FLAGS = 53, 54, 59

# Lumps of whole records whose size does not depend on the lump's version.
FIXED_RECORD = {
    PLANES: 20, TEXDATA: 32, VERTEXES: 12, NODES: 32, TEXINFO: 72, FACES: 56, EDGES: 4,
    SURFEDGES: 4, MODELS: 48, LEAFFACES: 2, LEAFBRUSHES: 2, BRUSHES: 12, BRUSHSIDES: 8,
    AREAS: 8, AREAPORTALS: 12, DISPINFO: 176, VERTNORMALS: 12, VERTNORMALINDICES: 2,
    LEAFWATERDATA: 12, 37: 10, 38: 12, 39: 2, CLIPPORTALVERTS: 12, 42: 16,
    TEXDATA_STRING_TABLE: 4, 45: 352, LEAFMINDISTTOWATER: 2, 50: 1120, 51: 4, 52: 4, 58: 56,
    MAP_FLAGS: 4, 60: 8, 61: 4,
}

PLANE = struct.Struct("<4fi")
TEXDATA_REC = struct.Struct("<3f5i")
NODE = struct.Struct("<3i6h2Hh2x")
TEXINFO_REC = struct.Struct("<16f2i")
FACE = struct.Struct("<HBBi4h4Bif4iiHHI")
LEAF_V1 = struct.Struct("<ihH6h4Hh2x")
LEAF_V0 = struct.Struct("<ihH6h4Hh24x2x")
MODEL = struct.Struct("<9f3i")
BRUSH = struct.Struct("<3i")
BRUSHSIDE = struct.Struct("<HhhBB")
AREA = struct.Struct("<2i")
AREAPORTAL = struct.Struct("<4Hi")
GAME_LUMP_ENTRY = struct.Struct("<iHHii")


class BspError(Exception):
    """A fault in the map: the message names it."""


def fail(message):
    raise BspError(message)


class Lump:
    def __init__(self, lump_id, offset, length, version, fourcc, data, source):
        self.id, self.offset, self.length, self.version = lump_id, offset, length, version
        self.fourcc, self.data, self.source = fourcc, data, source


def records(lump, rec, name):
    if len(lump.data) % rec.size:
        fail("lump %d (%s): %d bytes is not a whole number of %d-byte records"
             % (lump.id, name, len(lump.data), rec.size))
    return list(rec.iter_unpack(lump.data))


def u16_array(lump, name):
    return [v[0] for v in records(lump, struct.Struct("<H"), name)]


def sign_extend(value, bits):
    value &= (1 << bits) - 1
    return value - (1 << bits) if value & (1 << (bits - 1)) else value


def in_range(first, count, total):
    return first >= 0 and count >= 0 and first + count <= total


# ---------------------------------------------------------------- header


def read_header(data):
    if len(data) < HEADER_SIZE:
        fail("file of %d bytes is shorter than the %d-byte header" % (len(data), HEADER_SIZE))
    if data[0:4] != IDENT:
        fail("wrong identifier %r (expected %r)" % (bytes(data[0:4]), IDENT))
    version = struct.unpack_from("<i", data, 4)[0]
    if version not in VERSIONS:
        fail("wrong version %d (19, 20 and 21 are read)" % version)
    revision = struct.unpack_from("<i", data, 1032)[0]
    lumps = []
    for i in range(LUMP_COUNT):
        offset, length, lversion = struct.unpack_from("<3i", data, 8 + 16 * i)
        fourcc = bytes(data[20 + 16 * i:24 + 16 * i])
        if length < 0:
            fail("lump %d has a negative length %d" % (i, length))
        if length and offset < HEADER_SIZE:
            fail("lump %d at offset %d overlaps the %d-byte header" % (i, offset, HEADER_SIZE))
        if length and offset + length > len(data):
            fail("lump %d (offset %d, length %d) runs past the end of the %d-byte file"
                 % (i, offset, length, len(data)))
        lumps.append(Lump(i, offset, length, lversion, fourcc,
                          bytes(data[offset:offset + length]) if length else b"", "map"))
    return version, revision, lumps


def read_overrides(map_path):
    """The override files beside the map, as the engine finds them: {id: (n, header, bytes, name)}."""
    base = os.path.splitext(map_path)[0]
    found, skipped = {}, []
    for n in range(128):
        name = "%s_l_%d.lmp" % (base, n)
        if not os.path.exists(name):
            break
        with open(name, "rb") as f:
            data = f.read()
        if len(data) < OVERRIDE_HEADER.size:
            fail("override file %s is shorter than its %d-byte header" % (name, OVERRIDE_HEADER.size))
        offset, lump_id, version, length, revision = OVERRIDE_HEADER.unpack_from(data)
        if not 0 <= lump_id < LUMP_COUNT:
            skipped.append((name, lump_id))
            continue
        if length < 0 or (length and (offset < 0 or offset + length > len(data))):
            fail("override file %s: lump bytes (offset %d, length %d) lie outside its %d bytes"
                 % (name, offset, length, len(data)))
        found[lump_id] = (n, version, data[offset:offset + length] if length else b"", name)
    return found, skipped


# ---------------------------------------------------------------- the map


class BspMap:
    """A decoded map. Every lump read here is checked; construction raises BspError at the first fault."""

    def __init__(self, data, overrides=None):
        self.size = len(data)
        self.version, self.revision, self.lumps = read_header(data)
        self.overridden = []
        for lump_id, (n, version, ldata, name) in sorted((overrides or {}).items()):
            self.lumps[lump_id] = Lump(lump_id, 0, len(ldata), version, b"", ldata, name)
            self.overridden.append((lump_id, name))
        self.check_record_sizes()
        self.read_collision()
        self.read_faces()
        self.read_visibility()
        self.read_entities()
        self.read_physics()
        self.read_occlusion()
        self.read_game_lumps()

    def lump(self, lump_id):
        return self.lumps[lump_id]

    def check_record_sizes(self):
        for lump in self.lumps:
            if lump.id == LEAFS:
                if lump.version not in (0, 1):
                    fail("leaf lump has version %d (0 and 1 are read)" % lump.version)
                size = 56 if lump.version == 0 else 32
            elif lump.id in (WORLDLIGHTS, WORLDLIGHTS_HDR):
                if lump.length and lump.version not in (0, 1):
                    fail("world-light lump %d has version %d (0 and 1 are read)"
                         % (lump.id, lump.version))
                size = 88 if lump.version == 0 else 100
            elif lump.id in (55, 56):
                size = 28 if lump.version == 1 else 24
            elif lump.id == OCCLUSION:
                if lump.length and lump.version not in (0, 1, 2):
                    fail("occlusion lump has version %d (0, 1 and 2 are read)" % lump.version)
                continue
            else:
                size = FIXED_RECORD.get(lump.id)
            if size and lump.length % size and not (lump.id == LEAFMINDISTTOWATER and lump.length < 2):
                fail("lump %d: %d bytes is not a whole number of %d-byte records"
                     % (lump.id, lump.length, size))

    # ------------------------------------------------------------ collision

    def read_collision(self):
        self.read_textures()
        self.planes = records(self.lump(PLANES), PLANE, "planes")
        count_limit("planes", len(self.planes), 1, 65536)
        for i, (nx, ny, nz, dist, ptype) in enumerate(self.planes):
            if not all(math.isfinite(v) for v in (nx, ny, nz, dist)):
                fail("plane %d is not finite" % i)
            if abs(math.sqrt(nx * nx + ny * ny + nz * nz) - 1.0) > 1e-3:
                fail("plane %d normal (%g %g %g) is not of unit length" % (i, nx, ny, nz))
            if ptype < 0:
                fail("plane %d has a negative type %d" % (i, ptype))
            if ptype <= 2 and (abs((nx, ny, nz)[ptype]) != 1.0 or
                               any((nx, ny, nz)[a] for a in range(3) if a != ptype)):
                fail("plane %d of axial type %d has normal (%g %g %g), not along its axis"
                     % (i, ptype, nx, ny, nz))

        self.leaf_version = self.lump(LEAFS).version
        self.leaves = [self.unpack_leaf(r) for r in
                       records(self.lump(LEAFS), LEAF_V0 if self.leaf_version == 0 else LEAF_V1, "leaves")]
        count_limit("leaves", len(self.leaves), 1, 65536)
        if self.leaves[0]["contents"] != CONTENTS_SOLID:
            fail("leaf 0 has contents 0x%x; it must be exactly 0x1 (solid)" % self.leaves[0]["contents"])

        self.leaf_brushes = u16_array(self.lump(LEAFBRUSHES), "leaf brushes")
        count_limit("leaf brushes", len(self.leaf_brushes), 1, 65536)
        self.brushes = records(self.lump(BRUSHES), BRUSH, "brushes")
        count_limit("brushes", len(self.brushes), 0, 8192)
        self.brush_sides = records(self.lump(BRUSHSIDES), BRUSHSIDE, "brush sides")
        count_limit("brush sides", len(self.brush_sides), 0, 65536)
        self.models = records(self.lump(MODELS), MODEL, "models")
        count_limit("models", len(self.models), 1, 1024)
        self.nodes = records(self.lump(NODES), NODE, "nodes")
        count_limit("nodes", len(self.nodes), 1, 65536)
        self.areas = records(self.lump(AREAS), AREA, "areas")
        count_limit("areas", len(self.areas), 0, 256)
        self.area_portals = records(self.lump(AREAPORTALS), AREAPORTAL, "area portals")
        count_limit("area portals", len(self.area_portals), 0, 1024)
        if self.lump(VISIBILITY).length > 16777216:
            fail("visibility lump of %d bytes is larger than 16 MiB" % self.lump(VISIBILITY).length)

        self.check_brushes()
        self.check_leaves()
        self.check_nodes()
        self.check_models()
        self.check_areas()

    def read_textures(self):
        self.texdata = records(self.lump(TEXDATA), TEXDATA_REC, "texdata")
        count_limit("texdata", len(self.texdata), 1, 2048)
        table = [v[0] for v in records(self.lump(TEXDATA_STRING_TABLE), struct.Struct("<i"),
                                       "texdata string table")]
        text = self.lump(TEXDATA_STRING_DATA).data
        self.texture_names = []
        for i, rec in enumerate(self.texdata):
            index = rec[3]
            if not 0 <= index < len(table):
                fail("texdata %d names string %d of a %d-entry string table" % (i, index, len(table)))
            start = table[index]
            end = text.find(b"\0", start) if 0 <= start < len(text) else -1
            if end < 0:
                fail("texdata %d: string offset %d has no terminated name inside the %d-byte string data"
                     % (i, start, len(text)))
            self.texture_names.append(text[start:end].decode("latin-1"))
        self.texinfo = records(self.lump(TEXINFO), TEXINFO_REC, "texinfo")
        count_limit("texinfo", len(self.texinfo), 0, 12288)
        for i, rec in enumerate(self.texinfo):
            if rec[17] >= len(self.texdata):
                fail("texinfo %d names texdata %d of %d" % (i, rec[17], len(self.texdata)))

    def unpack_leaf(self, r):
        return {"contents": r[0], "cluster": r[1], "area": sign_extend(r[2], 9),
                "flags": sign_extend(r[2], 16) >> 9, "mins": r[3:6], "maxs": r[6:9],
                "first_face": r[9], "face_count": r[10], "first_brush": r[11],
                "brush_count": r[12], "water": r[13]}

    def check_brushes(self):
        self.box_brushes = {}
        disp_count = self.lump(DISPINFO).length // 176
        for i, (plane, texinfo, disp, _bevel, _thin) in enumerate(self.brush_sides):
            if plane >= len(self.planes):
                fail("brush side %d names plane %d of %d" % (i, plane, len(self.planes)))
            if not -1 <= texinfo < len(self.texinfo):
                fail("brush side %d names texinfo %d of %d" % (i, texinfo, len(self.texinfo)))
            if not -1 <= disp < disp_count:
                fail("brush side %d names displacement %d of %d" % (i, disp, disp_count))
        for i, (first, count, _contents) in enumerate(self.brushes):
            if not in_range(first, count, len(self.brush_sides)) or first > 0xFFFF or count > 0xFFFF:
                fail("brush %d sides %d..%d lie past the %d brush sides"
                     % (i, first, first + count - 1, len(self.brush_sides)))
            sides = self.brush_sides[first:first + count]
            if count == 6 and all(self.planes[s[0]][4] <= 2 for s in sides):
                self.box_brushes[i] = self.box_of(i, sides)

    def box_of(self, brush, sides):
        """The box of a brush of six axial sides, as the collision loader builds it."""
        mins, maxs, seen = [None] * 3, [None] * 3, set()
        for plane in (self.planes[s[0]] for s in sides):
            axis, positive = plane[4], plane[plane[4]] > 0
            if (axis, positive) in seen:
                fail("box brush %d has two sides facing %s%s" % (brush, "+" if positive else "-", "xyz"[axis]))
            seen.add((axis, positive))
            if positive:
                maxs[axis] = plane[3]
            else:
                mins[axis] = -plane[3]
        if any(mins[a] >= maxs[a] for a in range(3)):
            fail("box brush %d is empty: mins %s, maxs %s" % (brush, mins, maxs))
        return tuple(mins), tuple(maxs)

    def check_leaves(self):
        water_count = self.lump(LEAFWATERDATA).length // 12
        face_count = self.lump(LEAFFACES).length // 2
        for i, brush in enumerate(self.leaf_brushes):
            if brush >= len(self.brushes):
                fail("leaf brush %d names brush %d of %d" % (i, brush, len(self.brushes)))
        for i, leaf in enumerate(self.leaves):
            if leaf["cluster"] < -1:
                fail("leaf %d has cluster %d" % (i, leaf["cluster"]))
            if self.areas and not 0 <= leaf["area"] < len(self.areas):
                fail("leaf %d names area %d of %d" % (i, leaf["area"], len(self.areas)))
            if not in_range(leaf["first_face"], leaf["face_count"], face_count):
                fail("leaf %d faces %d+%d lie past the %d leaf faces"
                     % (i, leaf["first_face"], leaf["face_count"], face_count))
            if not in_range(leaf["first_brush"], leaf["brush_count"], len(self.leaf_brushes)):
                fail("leaf %d brushes %d+%d lie past the %d leaf brushes"
                     % (i, leaf["first_brush"], leaf["brush_count"], len(self.leaf_brushes)))
            if not -1 <= leaf["water"] < water_count:
                fail("leaf %d names water data %d of %d" % (i, leaf["water"], water_count))
            if any(lo > hi for lo, hi in zip(leaf["mins"], leaf["maxs"])):
                fail("leaf %d box is inverted: %s..%s" % (i, leaf["mins"], leaf["maxs"]))
        clusters = [leaf["cluster"] for leaf in self.leaves]
        self.cluster_count = max(clusters) + 1 if max(clusters) >= 0 else 0

    def check_nodes(self):
        face_count = self.lump(FACES).length // 56
        for i, node in enumerate(self.nodes):
            plane = node[0]
            if not 0 <= plane < len(self.planes):
                fail("node %d names plane %d of %d" % (i, plane, len(self.planes)))
            if self.planes[plane][4] <= 2 and self.planes[plane][self.planes[plane][4]] < 0:
                fail("node %d uses plane %d, an axial plane facing -%s; walks read such a plane "
                     "as coordinate - dist, so a node needs the +axis plane of the pair"
                     % (i, plane, "xyz"[self.planes[plane][4]]))
            for side, child in enumerate(node[1:3]):
                if child >= len(self.nodes):
                    fail("node %d child %d names node %d of %d" % (i, side, child, len(self.nodes)))
                if child < 0 and -1 - child >= len(self.leaves):
                    fail("node %d child %d names leaf %d of %d"
                         % (i, side, -1 - child, len(self.leaves)))
            if not in_range(node[9], node[10], face_count):
                fail("node %d faces %d+%d lie past the %d faces" % (i, node[9], node[10], face_count))
            if any(lo > hi for lo, hi in zip(node[3:6], node[6:9])):
                fail("node %d box is inverted" % i)

    def check_models(self):
        face_count = self.lump(FACES).length // 56
        self.parent = [None] * len(self.nodes)
        self.model_nodes, self.model_leaves = [], []
        for m, rec in enumerate(self.models):
            head = rec[9]
            if not 0 <= head < len(self.nodes):
                fail("model %d head node %d is not one of the %d nodes" % (m, head, len(self.nodes)))
            if m == 0 and head != 0:
                fail("model 0 (the world) has head node %d; the world tree's root is node 0" % head)
            if not in_range(rec[10], rec[11], face_count):
                fail("model %d faces %d+%d lie past the %d faces" % (m, rec[10], rec[11], face_count))
            if any(lo > hi for lo, hi in zip(rec[0:3], rec[3:6])):
                fail("model %d box is inverted" % m)
            if self.parent[head] is not None:
                fail("model %d head node %d already lies in another tree" % (m, head))
            self.parent[head] = ("model", m)
            nodes, leaves, stack = [], set(), [head]
            while stack:
                n = stack.pop()
                nodes.append(n)
                for child in self.nodes[n][1:3]:
                    if child < 0:
                        leaves.add(-1 - child)
                    elif self.parent[child] is not None:
                        fail("node %d is reached twice (from node %d and from %s); the tree has a "
                             "cycle or shares a node" % (child, n, describe(self.parent[child])))
                    else:
                        self.parent[child] = ("node", n)
                        stack.append(child)
            self.model_nodes.append(nodes)
            self.model_leaves.append(leaves)

    def check_areas(self):
        clip_count = self.lump(CLIPPORTALVERTS).length // 12
        for i, (count, first) in enumerate(self.areas):
            if not in_range(first, count, len(self.area_portals)):
                fail("area %d portals %d+%d lie past the %d area portals"
                     % (i, first, count, len(self.area_portals)))
        for i, (key, other, first_clip, clip_count_i, plane) in enumerate(self.area_portals):
            if key > len(self.area_portals):
                fail("area portal %d has key %d; keys index %d open states"
                     % (i, key, len(self.area_portals) + 1))
            if other >= max(len(self.areas), 1):
                fail("area portal %d names area %d of %d" % (i, other, len(self.areas)))
            if not in_range(first_clip, clip_count_i, clip_count):
                fail("area portal %d clip vertices %d+%d lie past the %d clip vertices"
                     % (i, first_clip, clip_count_i, clip_count))
            if not 0 <= plane < len(self.planes):
                fail("area portal %d names plane %d of %d" % (i, plane, len(self.planes)))

    # ------------------------------------------------------------ faces

    def read_faces(self):
        vertex_count = self.lump(VERTEXES).length // 12
        edges = records(self.lump(EDGES), struct.Struct("<2H"), "edges")
        for i, (a, b) in enumerate(edges):
            if a >= vertex_count or b >= vertex_count:
                fail("edge %d names vertices %d, %d of %d" % (i, a, b, vertex_count))
        surfedges = [v[0] for v in records(self.lump(SURFEDGES), struct.Struct("<i"), "surfedges")]
        count_limit("surfedges", len(surfedges), 1, 511999)
        for i, e in enumerate(surfedges):
            if abs(e) >= len(edges):
                fail("surfedge %d names edge %d of %d" % (i, e, len(edges)))
        self.faces = records(self.lump(FACES), FACE, "faces")
        light_size = self.lump(LIGHTING).length
        disp_count = self.lump(DISPINFO).length // 176
        corners = 0
        for i, f in enumerate(self.faces):
            plane, first_edge, edge_count, texinfo, disp = f[0], f[3], f[4], f[5], f[6]
            light_offset, size_s, size_t = f[12], f[16], f[17]
            if plane >= len(self.planes):
                fail("face %d names plane %d of %d" % (i, plane, len(self.planes)))
            if not in_range(first_edge, edge_count, len(surfedges)):
                fail("face %d surfedges %d+%d lie past the %d surfedges"
                     % (i, first_edge, edge_count, len(surfedges)))
            if not 0 <= texinfo < len(self.texinfo):
                fail("face %d names texinfo %d of %d" % (i, texinfo, len(self.texinfo)))
            if not -1 <= disp < disp_count:
                fail("face %d names displacement %d of %d" % (i, disp, disp_count))
            limit = 128 if disp != -1 else 35
            if not self.texinfo[texinfo][16] & 0x400 and max(size_s, size_t) > limit:
                fail("face %d lightmap size %d x %d exceeds %d luxels" % (i, size_s + 1, size_t + 1, limit + 1))
            if light_offset != -1 and light_size and not (
                    0 <= light_offset and light_offset + 4 * (size_s + 1) * (size_t + 1) <= light_size):
                fail("face %d lighting at %d runs past the %d-byte lighting lump" % (i, light_offset, light_size))
            corners += edge_count
        leaf_faces = u16_array(self.lump(LEAFFACES), "leaf faces")
        for i, face in enumerate(leaf_faces):
            if face >= len(self.faces):
                fail("leaf face %d names face %d of %d" % (i, face, len(self.faces)))
        normals = self.lump(VERTNORMALS).length // 12
        indices = u16_array(self.lump(VERTNORMALINDICES), "vertex normal indices")
        if indices and len(indices) < corners:
            fail("%d vertex normal indices for %d face corners" % (len(indices), corners))
        for i, n in enumerate(indices):
            if n >= normals:
                fail("vertex normal index %d names normal %d of %d" % (i, n, normals))

    # ------------------------------------------------------------ other lumps

    def read_visibility(self):
        data = self.lump(VISIBILITY).data
        self.vis_clusters = None
        if not data:
            return
        if len(data) < 4:
            fail("visibility lump of %d bytes has no cluster count" % len(data))
        count = struct.unpack_from("<i", data)[0]
        if count < 0 or 4 + 8 * count > len(data):
            fail("visibility cluster count %d does not fit the %d-byte lump" % (count, len(data)))
        if self.cluster_count > count:
            fail("leaves use %d clusters; the visibility lump has rows for %d" % (self.cluster_count, count))
        row = (count + 7) // 8
        for c in range(count):
            for kind, offset in zip(("PVS", "PAS"), struct.unpack_from("<2i", data, 4 + 8 * c)):
                pos, filled = offset, 0
                if not 0 <= offset < len(data):
                    fail("cluster %d %s offset %d lies outside the visibility lump" % (c, kind, offset))
                while filled < row:
                    if pos >= len(data):
                        fail("cluster %d %s row runs past the visibility lump" % (c, kind))
                    if data[pos]:
                        filled, pos = filled + 1, pos + 1
                        continue
                    if pos + 1 >= len(data):
                        fail("cluster %d %s row ends inside a zero run" % (c, kind))
                    filled, pos = filled + data[pos + 1], pos + 2
                if filled > row:
                    fail("cluster %d %s row's zero run passes the row's end" % (c, kind))
        self.vis_clusters = count

    def read_entities(self):
        data = self.lump(ENTITIES).data
        end = data.find(b"\0")
        if data and end < 0:
            fail("entity text has no terminating zero byte inside its lump")
        self.entities = parse_entities(data[:end] if data else b"")
        for i, ent in enumerate(self.entities):
            model = ent.get("model", "")
            if model.startswith("*"):
                digits = model[1:]
                if not digits or digits.strip("0123456789") or not 1 <= int(digits) < len(self.models):
                    fail("entity %d (%s) names brush model %r; the map has models *1..*%d"
                         % (i, ent["classname"], model, len(self.models) - 1))

    def read_physics(self):
        data = self.lump(PHYSCOLLIDE).data
        pos, self.physics, self.physics_end = 0, [], False
        while pos + 16 <= len(data):
            model, size, key_size, solids = struct.unpack_from("<4i", data, pos)
            pos += 16
            if size <= 0:
                self.physics_end = True
                break
            if not 0 <= model < len(self.models):
                fail("physics record at %d names model %d of %d" % (pos - 16, model, len(self.models)))
            if key_size < 0 or pos + size + key_size > len(data):
                fail("physics record of model %d (data %d, key text %d bytes) runs past its lump"
                     % (model, size, key_size))
            self.physics.append((model, solids))
            pos += size + key_size
        if not self.physics_end and pos != len(data):
            fail("physics lump ends inside a record header (%d bytes left)" % (len(data) - pos))

    def read_occlusion(self):
        lump = self.lump(OCCLUSION)
        if not lump.data or lump.version == 0:
            return
        data, pos = lump.data, 0

        def block(what, size, fields):
            nonlocal pos
            if pos + 4 > len(data):
                fail("occlusion lump ends before its %s count" % what)
            n = struct.unpack_from("<i", data, pos)[0]
            pos += 4
            if n < 0 or pos + n * size > len(data):
                fail("occlusion %s count %d does not fit the lump" % (what, n))
            start, pos = pos, pos + n * size
            return [struct.unpack_from(fields, data, start + k * size) for k in range(n)]

        occluders = block("occluder", 40 if lump.version == 2 else 36, "<3i")
        polys = block("polygon", 12, "<3i")
        indices = block("vertex index", 4, "<i")
        vertex_count = self.lump(VERTEXES).length // 12
        for i, (_flags, first, n) in enumerate(occluders):
            if not in_range(first, n, len(polys)):
                fail("occluder %d polygons %d+%d lie past the %d polygons" % (i, first, n, len(polys)))
        for i, (first, n, plane) in enumerate(polys):
            if not in_range(first, n, len(indices)) or not 0 <= plane < len(self.planes):
                fail("occluder polygon %d (vertices %d+%d, plane %d) is out of range" % (i, first, n, plane))
        for k, (v,) in enumerate(indices):
            if not 0 <= v < vertex_count:
                fail("occluder vertex index %d names vertex %d of %d" % (k, v, vertex_count))

    def read_game_lumps(self):
        data = self.lump(GAME_LUMP).data
        self.game_lumps = []
        if not data:
            return
        count = struct.unpack_from("<i", data)[0] if len(data) >= 4 else -1
        if count < 0 or 4 + GAME_LUMP_ENTRY.size * count > len(data):
            fail("game-lump directory count %d does not fit its %d-byte lump" % (count, len(data)))
        for k in range(count):
            gid, flags, version, offset, length = GAME_LUMP_ENTRY.unpack_from(data, 4 + 16 * k)
            if length < 0 or (length and (offset < 0 or offset + length > self.size)):
                fail("game lump %d (offset %d, length %d) lies outside the file" % (k, offset, length))
            self.game_lumps.append((struct.pack("<i", gid), flags, version, offset, length))

    # ------------------------------------------------------------ queries

    def point_leaf(self, point, head=0):
        node = head
        while node >= 0:
            plane_index, child0, child1 = self.nodes[node][0:3]
            nx, ny, nz, dist, ptype = self.planes[plane_index]
            d = point[ptype] - dist if ptype <= 2 else nx * point[0] + ny * point[1] + nz * point[2] - dist
            node = child0 if d >= 0 else child1
        return -1 - node

    def leaf_brush_list(self, leaf):
        lf = self.leaves[leaf]
        return self.leaf_brushes[lf["first_brush"]:lf["first_brush"] + lf["brush_count"]]

    def brush_contains(self, brush, point):
        box = self.box_brushes.get(brush)
        return box is not None and all(box[0][a] <= point[a] <= box[1][a] for a in range(3))


def describe(owner):
    return "%s %d" % owner


def count_limit(what, count, low, high):
    if count < low:
        fail("the map has no %s" % what if low == 1 else "the map has %d %s, fewer than %d" % (count, what, low))
    if count > high:
        fail("the map has %d %s, more than %d" % (count, what, high))


# ---------------------------------------------------------------- entity text

BREAKS = b"{}()'"


def next_token(text, pos):
    """One token of the entity text: (token or None at the end, position after it)."""
    n = len(text)
    while True:
        while pos < n and text[pos] <= 32:
            pos += 1
        if text.startswith(b"//", pos):
            while pos < n and text[pos] != 10:
                pos += 1
            continue
        break
    if pos >= n:
        return None, pos
    if text[pos] == 34:
        end = text.find(b'"', pos + 1)
        end = n if end < 0 else end
        token, pos = text[pos + 1:end], end + 1
    elif text[pos] in BREAKS:
        token, pos = text[pos:pos + 1], pos + 1
    else:
        start = pos
        while pos < n and text[pos] > 32 and text[pos] not in BREAKS:
            pos += 1
        token = text[start:pos]
    if len(token) > 2047:
        fail("entity text token of %d characters; at most 2047 are kept" % len(token))
    return token.decode("latin-1"), pos


def parse_entities(text):
    """Blocks of key/value pairs; each block a dict (first value of a key) with '_pairs' in order."""
    entities, pos = [], 0
    while True:
        token, pos = next_token(text, pos)
        if token is None:
            return entities
        if token != "{":
            fail("entity text: found %r where a block's '{' was expected" % token)
        pairs = []
        while True:
            key, pos = next_token(text, pos)
            if key is None:
                fail("entity %d: end of text without closing brace" % len(entities))
            if key == "}":
                break
            value, pos = next_token(text, pos)
            if value is None:
                fail("entity %d: end of text without closing brace" % len(entities))
            if value == "}":
                fail("entity %d: closing brace without data after key %r" % (len(entities), key))
            pairs.append((key.rstrip(" "), value))
        ent = {}
        for key, value in pairs:
            ent.setdefault(key, value)
        if "classname" not in ent:
            fail("entity %d has no classname" % len(entities))
        ent["_pairs"] = pairs
        entities.append(ent)


# ---------------------------------------------------------------- the box room

# Every lump of the minimum set but lighting (and what lighting derives:
# world lights, ambient samples); the game-lump directory may be absent
# while it holds no game lumps.
BOXROOM_LUMPS = (ENTITIES, PLANES, TEXDATA, VERTEXES, VISIBILITY, NODES, TEXINFO, FACES, OCCLUSION,
                 LEAFS, EDGES, SURFEDGES, MODELS, LEAFFACES, LEAFBRUSHES, BRUSHES, BRUSHSIDES, AREAS,
                 AREAPORTALS, PHYSCOLLIDE, VERTNORMALS, VERTNORMALINDICES, TEXDATA_STRING_DATA,
                 TEXDATA_STRING_TABLE)
ROOM_MINS, ROOM_MAXS, WALL = (-512, -512, 0), (512, 512, 256), 16


def floats(ent, key, count=3):
    try:
        values = [float(v) for v in ent.get(key, "").split()]
    except ValueError:
        values = []
    if len(values) != count:
        fail("%s key %r is %r, not %d numbers" % (ent["classname"], key, ent.get(key), count))
    return values


def check_boxroom(m):
    """The generated box room holds what the content plan asks of it (stage without lighting)."""
    if m.version != 21:
        fail("box room: version %d, the generator writes 21" % m.version)
    missing = [i for i in BOXROOM_LUMPS if not m.lump(i).length]
    if missing:
        fail("box room: lumps %s are empty" % ", ".join(map(str, missing)))
    for lump in m.lumps:
        if lump.length and lump.source == "map" and lump.offset % 4:
            fail("box room: lump %d starts at %d, not on a 4-byte boundary" % (lump.id, lump.offset))
    spans = sorted((l.offset, l.offset + l.length, l.id) for l in m.lumps if l.length and l.source == "map")
    for (_s0, e0, a), (s1, _e1, b) in zip(spans, spans[1:]):
        if s1 < e0:
            fail("box room: lumps %d and %d overlap" % (a, b))
    if m.size > 1 << 20:
        fail("box room: %d bytes, more than 1 MiB" % m.size)
    if m.leaf_version != 1 or m.lump(OCCLUSION).version != 2:
        fail("box room: leaf lump version %d and occlusion version %d (1 and 2 are written)"
             % (m.leaf_version, m.lump(OCCLUSION).version))
    if m.lump(LIGHTING).length or m.lump(LIGHTING_HDR).length:
        fail("box room: this stage writes no lighting, but lump 8 or 53 holds %d bytes"
             % (m.lump(LIGHTING).length or m.lump(LIGHTING_HDR).length))
    for i, f in enumerate(m.faces):
        if f[12] != -1:
            fail("box room: face %d has lighting offset %d; unlit faces use -1" % (i, f[12]))
    if not m.physics_end:
        fail("box room: the physics lump has no end record")
    check_boxroom_entities(m)
    check_boxroom_world(m)
    check_boxroom_door(m)


def check_boxroom_entities(m):
    ents = m.entities
    if not ents or ents[0]["classname"] != "worldspawn":
        fail("box room: the first entity is not worldspawn")
    by_class = {}
    for ent in ents:
        by_class.setdefault(ent["classname"], []).append(ent)
    if len(by_class["worldspawn"]) != 1:
        fail("box room: %d worldspawn entities" % len(by_class["worldspawn"]))
    world = ents[0]
    if not world.get("skyname"):
        fail("box room: worldspawn has no skyname")
    floats(world, "world_mins")
    floats(world, "world_maxs")
    for cls in ("info_player_start", "func_door", "logic_auto"):
        if cls not in by_class:
            fail("box room: no %s entity" % cls)
    start = by_class["info_player_start"][0]
    floats(start, "origin")
    floats(start, "angles")
    doors = [d for d in by_class["func_door"] if d.get("model") == "*1"]
    if not doors:
        fail("box room: no func_door with model *1")
    door = doors[0]
    for key in ("targetname", "speed", "movedir", "lip", "wait"):
        if key not in door:
            fail("box room: func_door has no %r" % key)
    outputs = [a.get("OnMapSpawn") for a in by_class["logic_auto"]]
    if "door1,Open,,2,-1" not in outputs:
        fail("box room: logic_auto OnMapSpawn is %r, not 'door1,Open,,2,-1'" % outputs)
    if door["targetname"] != "door1":
        fail("box room: logic_auto opens door1 but the door is named %r" % door["targetname"])


def check_boxroom_world(m):
    if len(m.models) != 2:
        fail("box room: %d models (the world and the door)" % len(m.models))
    leaf0 = m.leaves[0]
    if leaf0["brush_count"] or leaf0["cluster"] != -1:
        fail("box room: leaf 0 has %d brushes and cluster %d (none and -1)" % (leaf0["brush_count"], leaf0["cluster"]))
    world_brushes = set()
    for leaf in sorted(m.model_leaves[0] - {0}):
        lf = m.leaves[leaf]
        solid = bool(lf["contents"] & CONTENTS_SOLID)
        brushes = m.leaf_brush_list(leaf)
        world_brushes.update(brushes)
        if solid and (lf["cluster"] != -1 or lf["area"] != 0 or not brushes):
            fail("box room: solid leaf %d has cluster %d, area %d, %d brushes (-1, 0, at least one)"
                 % (leaf, lf["cluster"], lf["area"], len(brushes)))
        if not solid and (lf["contents"] != 0 or lf["cluster"] < 0 or lf["area"] != 1):
            fail("box room: empty leaf %d has contents 0x%x, cluster %d, area %d (0, >= 0, 1)"
                 % (leaf, lf["contents"], lf["cluster"], lf["area"]))
        centre = [(lo + hi) / 2 for lo, hi in zip(lf["mins"], lf["maxs"])]
        if m.point_leaf(centre) != leaf:
            fail("box room: the centre %s of leaf %d's box walks to leaf %d" % (centre, leaf, m.point_leaf(centre)))
        if solid and not any(m.brush_contains(b, centre) for b in brushes):
            fail("box room: no brush of solid leaf %d holds its centre %s" % (leaf, centre))
    m.world_brushes = world_brushes
    for leaf in m.model_leaves[0] - {0}:
        lf = m.leaves[leaf]
        centre = [(lo + hi) / 2 for lo, hi in zip(lf["mins"], lf["maxs"])]
        if not lf["contents"] & CONTENTS_SOLID and any(m.brush_contains(b, centre) for b in world_brushes):
            fail("box room: empty leaf %d's centre %s lies inside a world brush" % (leaf, centre))

    origin = floats([e for e in m.entities if e["classname"] == "info_player_start"][0], "origin")
    x, y = origin[0], origin[1]
    probes = [
        (origin, False, "the player start"),
        ((x, y, ROOM_MINS[2] + 0.5), False, "just above the floor under the player start"),
        ((x, y, ROOM_MINS[2] - 0.5), True, "just below the floor under the player start"),
        ((x, y, ROOM_MAXS[2] + WALL / 2), True, "inside the ceiling above the player start"),
        ((ROOM_MINS[0] - WALL / 2, y, 128), True, "inside the -x wall"),
        ((x, ROOM_MAXS[1] + WALL / 2, 128), True, "inside the +y wall"),
    ]
    for point, solid, what in probes:
        leaf = m.point_leaf(point)
        is_solid = bool(m.leaves[leaf]["contents"] & CONTENTS_SOLID)
        if is_solid != solid:
            fail("box room: %s %s lies in %s leaf %d"
                 % (what, tuple(point), "a solid" if is_solid else "an empty", leaf))
        if solid and not any(m.brush_contains(b, point) for b in m.leaf_brush_list(leaf)):
            fail("box room: %s %s is in leaf %d, but none of its brushes holds it" % (what, tuple(point), leaf))
    far = m.point_leaf((0, 0, ROOM_MAXS[2] + 4096))
    if far != 0:
        fail("box room: a point far above the room walks to leaf %d, not leaf 0" % far)


def check_boxroom_door(m):
    nodes, leaves = m.model_nodes[1], m.model_leaves[1]
    if len(nodes) != 6:
        fail("box room: the door's tree has %d nodes (a box takes 6)" % len(nodes))
    if leaves & m.model_leaves[0]:
        fail("box room: the door's tree shares leaves %s with the world" % sorted(leaves & m.model_leaves[0]))
    solid = [l for l in leaves if m.leaves[l]["contents"] & CONTENTS_SOLID]
    if len(solid) != 1 or m.leaves[solid[0]]["brush_count"] != 1:
        fail("box room: the door's tree has %d solid leaves (one, with one brush)" % len(solid))
    for leaf in leaves - set(solid):
        lf = m.leaves[leaf]
        if lf["contents"] != 0 or lf["cluster"] != -1:
            fail("box room: door leaf %d has contents 0x%x, cluster %d (0 and -1)"
                 % (leaf, lf["contents"], lf["cluster"]))
    brush = m.leaf_brush_list(solid[0])[0]
    if brush in m.world_brushes:
        fail("box room: the door's brush %d is also in the world tree" % brush)
    if brush not in m.box_brushes:
        fail("box room: the door's brush %d is not a box" % brush)
    bmins, bmaxs = m.box_brushes[brush]
    rec = m.models[1]
    if any(bmins[a] < rec[a] or bmaxs[a] > rec[3 + a] for a in range(3)):
        fail("box room: the door's brush %s..%s lies outside model *1's box %s..%s"
             % (bmins, bmaxs, rec[0:3], rec[3:6]))
    centre = [(bmins[a] + bmaxs[a]) / 2 for a in range(3)]
    if m.point_leaf(centre, m.models[1][9]) != solid[0]:
        fail("box room: the door's centre does not walk to its solid leaf")


# ---------------------------------------------------------------- command line


def summary(m, path):
    lines = ["%s: MBSP version %d, map revision %d, %d bytes, %d lumps"
             % (path, m.version, m.revision, m.size, sum(1 for l in m.lumps if l.length))]
    lines.append("  planes %d, nodes %d, leaves %d, leaf brushes %d, brushes %d (%d boxes), brush sides %d"
                 % (len(m.planes), len(m.nodes), len(m.leaves), len(m.leaf_brushes), len(m.brushes),
                    len(m.box_brushes), len(m.brush_sides)))
    lines.append("  models %d, texdata %d, texinfo %d, faces %d, clusters %d, areas %d, physics sets %d"
                 % (len(m.models), len(m.texdata), len(m.texinfo), len(m.faces), m.cluster_count,
                    len(m.areas), len(m.physics)))
    unreached = sum(1 for p in m.parent if p is None)
    if unreached:
        lines.append("  %d nodes lie in no model's tree" % unreached)
    lines.append("  entities: " + ", ".join(
        e["classname"] + (" (%s)" % e["model"] if "model" in e else "") for e in m.entities))
    for lump_id, name in m.overridden:
        lines.append("  lump %d from %s" % (lump_id, name))
    return "\n".join(lines)


def main(argv):
    args = [a for a in argv if not a.startswith("--")]
    flags = [a for a in argv if a.startswith("--")]
    if len(args) != 1 or any(f not in ("--boxroom", "--no-overrides") for f in flags):
        print(__doc__.split("Usage:")[1].strip(), file=sys.stderr)
        return 2
    path = args[0]
    if not os.path.isfile(path):
        print("bsp: no map at %s (maps are written by the map generator during the build)" % path,
              file=sys.stderr)
        return 2
    with open(path, "rb") as f:
        data = f.read()
    try:
        overrides = {}
        if "--no-overrides" not in flags:
            overrides, skipped = read_overrides(path)
            for name, lump_id in skipped:
                print("bsp: skipped override file %s: lump id %d is outside 0..63" % (name, lump_id))
        m = BspMap(data, overrides)
        if "--boxroom" in flags:
            check_boxroom(m)
    except BspError as e:
        print("bsp: %s: %s" % (path, e), file=sys.stderr)
        return 1
    print(summary(m, path))
    if "--boxroom" in flags:
        print("  box room content: as planned")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
