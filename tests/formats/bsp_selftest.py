#!/usr/bin/env python3
"""Self-test of the independent map reader (bsp.py).

Builds a small map in Python, shaped like the generated box room (a sealed
room of axis-aligned boxes split by a kd-tree, two crates, a door with its
own tree), and checks that the reader accepts it and refuses broken copies:
bad identifier, versions 18 and 22, lumps past the end of the file, tree
children out of range, brush sides past their list, and more. Truncated and
scrambled copies must give a named fault, never a crash.
"""
import contextlib
import io
import os
import random
import struct
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bsp  # noqa: E402

INF = float("inf")
ROOM = ((-512, -512, 0), (512, 512, 256))
BOUNDS = ((-528, -528, -16), (528, 528, 272))
CRATES = (((-64, -64, 0), (64, 64, 64)), ((256, 256, 0), (320, 320, 64)))
DOOR = ((448, -64, 0), (464, 64, 128))
MATERIALS = ("marrowfen/floor01", "marrowfen/wall01", "marrowfen/ceil01", "marrowfen/crate01",
             "marrowfen/door01")
FLOOR, WALL, CRATE, DOOR_TEX = 0, 1, 3, 4
ENTITY_TEXT = b"""{
"classname" "worldspawn"
"skyname" "sky_marrowfen"
"world_mins" "-528 -528 -16"
"world_maxs" "528 528 272"
}
{
"classname" "info_player_start"
"origin" "-256 0 16"
"angles" "0 0 0"
}
{
"classname" "func_door"
"model" "*1"
"targetname" "door1"
"speed" "100"
"movedir" "0 90 0"
"wait" "3"
"lip" "4"
}
{
"classname" "logic_auto"
"OnMapSpawn" "door1,Open,,2,-1"
}
"""


def inside(region, box):
    return all(box[0][a] <= region[0][a] and region[1][a] <= box[1][a] for a in range(3))


def disjoint(region, box):
    return any(region[1][a] <= box[0][a] or region[0][a] >= box[1][a] for a in range(3))


def clamp(region, box):
    mins = tuple(int(min(max(region[0][a], box[0][a]), box[1][a])) for a in range(3))
    maxs = tuple(int(max(min(region[1][a], box[1][a]), box[0][a])) for a in range(3))
    return mins, maxs


class MapBuilder:
    """Plane pairs (2k faces +axis, 2k+1 flipped), a kd-tree per model, box brushes."""

    def __init__(self):
        self.planes, self.plane_index = [], {}
        self.nodes, self.leaves, self.leaf_brushes, self.brushes, self.sides = [], [], [], [], []
        self.add_leaf(bsp.CONTENTS_SOLID, -1, 0, ((0, 0, 0), (0, 0, 0)), [])

    def plane(self, axis, value, positive=True):
        if (axis, value) not in self.plane_index:
            self.plane_index[(axis, value)] = len(self.planes)
            for sign in (1.0, -1.0):
                normal = [0.0, 0.0, 0.0]
                normal[axis] = sign
                self.planes.append((*normal, sign * value, axis))
        return self.plane_index[(axis, value)] + (0 if positive else 1)

    def box_brush(self, box, texinfo):
        first = len(self.sides)
        for axis in range(3):
            self.sides.append((self.plane(axis, box[1][axis]), texinfo))
            self.sides.append((self.plane(axis, box[0][axis], False), texinfo))
        self.brushes.append((first, 6, bsp.CONTENTS_SOLID))
        return len(self.brushes) - 1

    def add_leaf(self, contents, cluster, area, box, brushes, faces=(0, 0)):
        self.leaves.append((contents, cluster, area, box, len(self.leaf_brushes), len(brushes), faces))
        self.leaf_brushes.extend(brushes)
        return len(self.leaves) - 1

    def tree(self, region, cuts, bounds, leaf_for):
        """Split on the most central box face that cuts the region until every box holds it or misses it."""
        lo, hi = clamp(region, bounds)
        candidates = []
        for box in cuts:
            for axis in range(3):
                if any(box[0][o] >= region[1][o] or box[1][o] <= region[0][o] for o in range(3) if o != axis):
                    continue
                for v in (box[0][axis], box[1][axis]):
                    if region[0][axis] < v < region[1][axis]:
                        candidates.append((abs(v - (lo[axis] + hi[axis]) / 2), axis, v))
        if not candidates:
            return -1 - leaf_for(region)
        _, axis, v = min(candidates)
        index = len(self.nodes)
        self.nodes.append(None)
        front = (tuple(v if a == axis else region[0][a] for a in range(3)), region[1])
        back = (region[0], tuple(v if a == axis else region[1][a] for a in range(3)))
        children = (self.tree(front, cuts, bounds, leaf_for), self.tree(back, cuts, bounds, leaf_for))
        self.nodes[index] = (self.plane(axis, v), children, (lo, hi))
        return index

    def world_leaf(self, region):
        if disjoint(region, BOUNDS):
            return 0
        crates = [i for i, c in enumerate(CRATES) if inside(region, c)]
        if inside(region, ROOM) and not crates:
            faces = (0, 1) if inside(((-256, 0, 16), (-256, 0, 16)), region) else (0, 0)
            return self.add_leaf(0, 0, 1, region, [], faces)
        brushes = [self.crate_brushes[i] for i in crates] or [self.box_brush(region, WALL)]
        return self.add_leaf(bsp.CONTENTS_SOLID, -1, 0, region, brushes)

    def door_leaf(self, region):
        if inside(region, DOOR):
            return self.add_leaf(bsp.CONTENTS_SOLID, -1, 0, region, [self.door_brush])
        return self.add_leaf(0, -1, 0, clamp(region, DOOR), [])

    def build(self):
        unbounded = ((-INF,) * 3, (INF,) * 3)
        self.crate_brushes = [self.box_brush(c, CRATE) for c in CRATES]
        self.tree(unbounded, (BOUNDS, ROOM) + CRATES, BOUNDS, self.world_leaf)
        self.door_brush = self.box_brush(DOOR, DOOR_TEX)
        door_head = self.tree(unbounded, (DOOR,), DOOR, self.door_leaf)
        return self.lumps(door_head)

    def lumps(self, door_head):
        p = struct.pack
        names = b"".join(m.encode() + b"\0" for m in MATERIALS)
        offsets = [0]
        for m in MATERIALS[:-1]:
            offsets.append(offsets[-1] + len(m) + 1)
        verts = [(-512, -512, 0), (512, -512, 0), (512, 512, 0), (-512, 512, 0),
                 (464, -64, 0), (464, 64, 0), (464, 64, 128), (464, -64, 128)]
        edges = [(0, 0), (0, 1), (1, 2), (2, 3), (3, 0), (4, 5), (5, 6), (6, 7), (7, 4)]
        faces = [(self.plane(2, 0), 0, FLOOR), (self.plane(0, 464), 4, DOOR_TEX)]

        def leaf(contents, cluster, area, box, first_brush, brush_count, leaf_faces):
            mins, maxs = clamp(box, BOUNDS) if box != ((0, 0, 0), (0, 0, 0)) else box
            return p("<ihH6h4Hh2x", contents, cluster, area & 0x1FF, *mins, *maxs, *leaf_faces,
                     first_brush, brush_count, -1)

        lumps = {
            bsp.ENTITIES: ENTITY_TEXT + b"\0",
            bsp.PLANES: b"".join(p("<4fi", *pl) for pl in self.planes),
            bsp.TEXDATA: b"".join(p("<3f5i", 0.5, 0.5, 0.5, i, 64, 64, 64, 64) for i in range(len(MATERIALS))),
            bsp.VERTEXES: b"".join(p("<3f", *v) for v in verts),
            bsp.VISIBILITY: p("<3i", 1, 12, 12) + b"\x01",
            bsp.NODES: b"".join(p("<3i6h2Hh2x", pl, c0, c1, *box[0], *box[1], 0, 0, 0)
                                for pl, (c0, c1), box in self.nodes),
            bsp.TEXINFO: b"".join(p("<16f2i", *([0.0] * 16), 0, i) for i in range(len(MATERIALS))),
            bsp.FACES: b"".join(p("<HBBi4h4Bif4iiHHI", pl, 0, 0, first, 4, tex, -1, 0, 255, 255, 255, 255,
                                  -1, 0.0, 0, 0, 32, 32, -1, 0, 0, 0) for pl, first, tex in faces),
            bsp.OCCLUSION: p("<3i", 0, 0, 0),
            bsp.LEAFS: b"".join(leaf(*lf) for lf in self.leaves),
            bsp.EDGES: b"".join(p("<2H", *e) for e in edges),
            bsp.SURFEDGES: b"".join(p("<i", e) for e in range(1, 9)),
            bsp.MODELS: p("<9f3i", *BOUNDS[0], *BOUNDS[1], 0, 0, 0, 0, 0, 1)
            + p("<9f3i", *DOOR[0], *DOOR[1], 0, 0, 0, door_head, 1, 1),
            bsp.LEAFFACES: p("<H", 0),
            bsp.LEAFBRUSHES: b"".join(p("<H", b) for b in self.leaf_brushes),
            bsp.BRUSHES: b"".join(p("<3i", *b) for b in self.brushes),
            bsp.BRUSHSIDES: b"".join(p("<HhhBB", pl, tex, -1, 0, 0) for pl, tex in self.sides),
            bsp.AREAS: p("<2i", 0, 0) * 2,
            bsp.AREAPORTALS: p("<4Hi", 0, 0, 0, 0, 0),
            bsp.PHYSCOLLIDE: p("<4i", -1, -1, 0, 0),
            bsp.VERTNORMALS: p("<3f", 0, 0, 1) + p("<3f", 1, 0, 0),
            bsp.VERTNORMALINDICES: p("<8H", 0, 0, 0, 0, 1, 1, 1, 1),
            bsp.GAME_LUMP: p("<i", 0),
            bsp.TEXDATA_STRING_DATA: names,
            bsp.TEXDATA_STRING_TABLE: b"".join(p("<i", o) for o in offsets),
        }
        versions = {bsp.OCCLUSION: 2, bsp.LEAFS: 1}
        return {i: (data, versions.get(i, 0)) for i, data in lumps.items()}


def assemble(lumps, ident=b"MBSP", version=21, revision=7):
    """Header, directory and the lumps ({id: (bytes, version)}) in id order, each on a 4-byte boundary."""
    directory, body = [], b""
    for i in range(bsp.LUMP_COUNT):
        data, lversion = lumps.get(i, (b"", 0))
        offset = bsp.HEADER_SIZE + len(body)
        directory.append(struct.pack("<3i4s", offset if data else 0, len(data), lversion, b"\0\0\0\0"))
        body += data + b"\0" * (-len(data) % 4)
    return ident + struct.pack("<i", version) + b"".join(directory) + struct.pack("<i", revision) + body


def replace(lumps, lump_id, data, version=None):
    out = dict(lumps)
    out[lump_id] = (data, lumps[lump_id][1] if version is None else version)
    return out


def patch(lumps, lump_id, fmt, index, field, value):
    """Copy of the lumps with one field of one record replaced (value may be a function of the old one)."""
    rec = struct.Struct(fmt)
    data = bytearray(lumps[lump_id][0])
    fields = list(rec.unpack_from(data, index * rec.size))
    fields[field] = value(fields[field]) if callable(value) else value
    rec.pack_into(data, index * rec.size, *fields)
    return replace(lumps, lump_id, bytes(data))


def set_dir(blob, lump_id, field, value):
    blob = bytearray(blob)
    struct.pack_into("<i", blob, 8 + 16 * lump_id + 4 * field, value)
    return bytes(blob)


def count(lumps, lump_id, size):
    return len(lumps[lump_id][0]) // size


def cases(lumps, good):
    """(name, map bytes, expected fault text or None, also check the box room)."""
    n_leaves, n_nodes, n_sides = count(lumps, 10, 32), count(lumps, 5, 32), count(lumps, 19, 8)
    node, brush, face = "<3i6h2Hh2x", "<3i", "<HBBi4h4Bif4iiHHI"
    entities = lambda text: assemble(replace(lumps, 0, text + b"\0"))
    return [
        ("valid map", good, None, True),
        ("version 19", assemble(lumps, version=19), None, False),
        ("version 20", assemble(lumps, version=20), None, False),
        ("bad identifier", assemble(lumps, ident=b"XBSP"), "wrong identifier", False),
        ("version 18", assemble(lumps, version=18), "wrong version 18", False),
        ("version 22", assemble(lumps, version=22), "wrong version 22", False),
        ("short header", good[:1000], "shorter than the 1036-byte header", False),
        ("lump past end of file", set_dir(good, 1, 1, len(good)), "lump 1 (offset", False),
        ("lump offset past end", set_dir(good, 5, 0, len(good) - 4), "runs past the end", False),
        ("lump over the header", set_dir(good, 2, 0, 1000), "overlaps the", False),
        ("negative lump length", set_dir(good, 3, 1, -12), "negative length", False),
        ("funny plane lump size", assemble(replace(lumps, 1, lumps[1][0] + b"\0")),
         "lump 1: %d bytes is not a whole number of 20-byte records" % (len(lumps[1][0]) + 1), False),
        ("leaf lump version 2", assemble(replace(lumps, 10, lumps[10][0], 2)),
         "leaf lump has version 2", False),
        ("node child leaf out of range", assemble(patch(lumps, 5, node, 0, 2, -1 - n_leaves)),
         "node 0 child 1 names leaf %d of %d" % (n_leaves, n_leaves), False),
        ("node child node out of range", assemble(patch(lumps, 5, node, 1, 1, n_nodes)),
         "node 1 child 0 names node %d" % n_nodes, False),
        ("node plane out of range", assemble(patch(lumps, 5, node, 2, 0, 9999)), "names plane 9999", False),
        ("node on a flipped plane", assemble(patch(lumps, 5, node, 0, 0, lambda v: v + 1)), "+axis", False),
        ("tree cycle", assemble(patch(lumps, 5, node, 1, 1, 0)), "reached twice", False),
        ("brush side range past list", assemble(patch(lumps, 18, brush, 0, 0, n_sides - 3)),
         "brush 0 sides", False),
        ("brush side plane out of range", assemble(patch(lumps, 19, "<HhhBB", 0, 0, 60000)),
         "brush side 0 names plane 60000", False),
        ("brush side texinfo out of range", assemble(patch(lumps, 19, "<HhhBB", 0, 1, 5)),
         "names texinfo 5 of 5", False),
        ("box brush with two +x sides", assemble(patch(lumps, 19, "<HhhBB", 1, 0, lambda v: v - 1)),
         "two sides facing +x", False),
        ("leaf brush out of range", assemble(patch(lumps, 17, "<H", 0, 0, 500)), "leaf brush 0 names", False),
        ("leaf brush range past list", assemble(patch(lumps, 10, "<ihH6h4Hh2x", 1, 11, 60000)),
         "leaf 1 brushes", False),
        ("leaf 0 not solid", assemble(patch(lumps, 10, "<ihH6h4Hh2x", 0, 0, 0)), "leaf 0 has contents", False),
        ("model head node out of range", assemble(patch(lumps, 14, "<9f3i", 1, 9, n_nodes)), "model 1 head", False),
        ("world not rooted at node 0", assemble(patch(lumps, 14, "<9f3i", 0, 9, 1)), "root is node 0", False),
        ("texdata name out of range", assemble(patch(lumps, 2, "<3f5i", 4, 3, 5)), "texdata 4 names string", False),
        ("face surfedges past list", assemble(patch(lumps, 7, face, 1, 3, 6)), "face 1 surfedges", False),
        ("surfedge edge out of range", assemble(patch(lumps, 13, "<i", 2, 0, -9)), "surfedge 2", False),
        ("visibility row past lump", assemble(patch(lumps, 4, "<3i", 0, 2, 13)), "PAS offset 13", False),
        ("physics record past lump", assemble(replace(lumps, 29, struct.pack("<4i", 0, 64, 0, 1))),
         "runs past its lump", False),
        ("entity without classname", entities(b'{ "origin" "0 0 0" }'), "no classname", False),
        ("entity without closing brace", entities(b'{ "classname" "worldspawn"'), "without closing brace", False),
        ("entity text without zero", assemble(replace(lumps, 0, ENTITY_TEXT)), "terminating zero", False),
        ("door names a missing model", entities(ENTITY_TEXT.replace(b'"*1"', b'"*2"')), "brush model '*2'", False),
        ("box room: lighting offset", assemble(patch(lumps, 7, face, 0, 12, 0)), "lighting offset 0", True),
        ("box room: wrong door output",
         entities(ENTITY_TEXT.replace(b"door1,Open", b"door2,Open")), "OnMapSpawn", True),
        ("box room: no player start",
         entities(ENTITY_TEXT.replace(b"info_player_start", b"info_target")), "no info_player_start", True),
        ("box room: version 20", assemble(lumps, version=20), "version 20", True),
        ("box room: missing area portals", assemble(replace(lumps, 21, b"")), "lumps 21 are empty", True),
    ]


def run_case(blob, boxroom):
    m = bsp.BspMap(blob)
    if boxroom:
        bsp.check_boxroom(m)
    return m


def quiet_main(args):
    with contextlib.redirect_stdout(io.StringIO()), contextlib.redirect_stderr(io.StringIO()):
        return bsp.main(args)


def check_overrides(good, report):
    """Override files beside the map replace their lump; the search stops at the first gap."""
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "mini.bsp")
        with open(path, "wb") as f:
            f.write(good)

        def override(n, lump_id, data, version=0):
            with open(os.path.join(folder, "mini_l_%d.lmp" % n), "wb") as f:
                f.write(struct.pack("<5i", 20, lump_id, version, len(data), 7) + data)

        broken = b'{ "origin" "0 0 0" }\0'
        override(0, 64, broken)                     # id outside 0..63: skipped
        override(1, 0, broken)                      # replaced by file 2 for the same id
        override(2, 0, ENTITY_TEXT + b"\0")
        override(4, 0, broken)                      # after the gap at 3: never read
        found, skipped = bsp.read_overrides(path)
        report("overrides: later file wins, gap stops the search, bad id skipped",
               sorted(found) == [0] and found[0][0] == 2 and skipped == [(os.path.join(folder, "mini_l_0.lmp"), 64)])
        report("overrides: clean map with overrides", quiet_main(["--boxroom", path]) == 0)
        override(2, 0, broken)
        report("overrides: a broken override is refused", quiet_main([path]) == 1)
        report("overrides: --no-overrides reads the map's own lump", quiet_main(["--no-overrides", path]) == 0)
        with open(os.path.join(folder, "mini_l_0.lmp"), "wb") as f:
            f.write(b"\0" * 7)
        report("overrides: a short override header is refused", quiet_main([path]) == 1)
        report("missing map file is reported", quiet_main([os.path.join(folder, "none.bsp")]) == 2)


def check_robustness(good, report):
    """Truncated and scrambled maps give a named fault or decode; nothing else escapes."""
    rng = random.Random(21)
    blobs = [good[:n] for n in range(0, len(good), max(1, len(good) // 200))]
    for _ in range(400):
        blob = bytearray(good)
        for _ in range(rng.randint(1, 8)):
            at = rng.randrange(len(blob)) if rng.random() < 0.5 else rng.randrange(bsp.HEADER_SIZE)
            blob[at] = rng.randrange(256)
        blobs.append(bytes(blob))
    crashes = []
    for blob in blobs:
        try:
            run_case(blob, True)
        except bsp.BspError:
            pass
        except Exception as e:  # noqa: BLE001 - any other exception is the failure being tested
            crashes.append("%s: %s" % (type(e).__name__, e))
    report("truncated and scrambled maps never crash the reader (%d maps)" % len(blobs), not crashes,
           crashes[:3])


def main():
    results = []

    def report(name, ok, detail=""):
        results.append(ok)
        print("%s %s%s" % ("ok  " if ok else "FAIL", name, "" if ok else ": %s" % (detail,)))

    lumps = MapBuilder().build()
    good = assemble(lumps)
    for name, blob, expected, boxroom in cases(lumps, good):
        try:
            m = run_case(blob, boxroom)
            report(name, expected is None, "accepted; expected a fault with %r" % expected)
            if name == "valid map":
                report("valid map: door tree of 6 nodes, world and door models",
                       len(m.model_nodes[1]) == 6 and len(m.models) == 2, (len(m.model_nodes[1]), len(m.models)))
        except bsp.BspError as e:
            report(name, expected is not None and expected in str(e), "refused: %s" % e)
    check_overrides(good, report)
    check_robustness(good, report)
    passed = sum(results)
    print("%d passed, %d failed" % (passed, len(results) - passed))
    return 0 if passed == len(results) else 1


if __name__ == "__main__":
    sys.exit(main())
