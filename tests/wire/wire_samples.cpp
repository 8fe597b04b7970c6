// Writes and reads wire samples with the engine's own code, for the
// independent Python checks beside this file.
//
//   wire_samples bitstream <cases.txt> <stream.bin> <decoded.txt>
//       Writes every case into one bit stream, then reads the stream back
//       and prints one line of decoded values per case.
//   wire_samples usercmd-write <commands.txt> <stream.bin>
//       Lines of 14 fields, "number tick pitch yaw roll forward side up buttons
//       impulse weaponselect weaponsubtype mousedx mousedy" (floats as their
//       bits in hex): writes them as one packet's batch, oldest first, the
//       first against an all-zero command.
//   wire_samples usercmd-read <stream.bin> <count>
//       Reads such a batch and prints each command as those 14 fields and
//       its seed, then "overflow 0|1".
//   wire_samples lzss-compress <window> <manifest>
//       Manifest lines "<input> <output>": compresses each input; prints
//       "<input> refused" when the compressor declines (no output written).
//   wire_samples lzss-decode <manifest>
//   wire_samples lzma-decode <manifest>
//       Manifest lines "<input> <capacity> <output>": decodes with the bounded
//       decoder and prints "<input> <result>"; writes the output on success.
#include "basis1/bitbuf.h"
#include "basis1/lzmadecoder.h"
#include "basis1/lzss.h"
#include "mathlib/vector.h"
#include "usercmd/usercmd.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

bool ReadFile(const std::string &path, Bytes *pOut) {
  std::ifstream f(path, std::ios::binary);
  if (!f)
    return false;
  pOut->assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  return true;
}

bool WriteFile(const std::string &path, const unsigned char *p, size_t n) {
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char *>(p), static_cast<std::streamsize>(n));
  return static_cast<bool>(f);
}

BitCoordKind Kind(int k) { return static_cast<BitCoordKind>(k); }

// Float results are printed as their bit patterns so that nothing is lost.
std::string FloatBits(float f) {
  uint32 u;
  memcpy(&u, &f, 4);
  char text[16];
  snprintf(text, sizeof(text), "%08" PRIx32, u);
  return text;
}

std::string Hex(const char *s) {
  std::string out;
  char text[4];
  for (; *s; ++s) {
    snprintf(text, sizeof(text), "%02x", static_cast<unsigned char>(*s));
    out += text;
  }
  return out.empty() ? "-" : out;
}

std::vector<std::string> Lines(const std::string &path) {
  std::ifstream f(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(f, line);) {
    if (!line.empty() && line[0] != '#')
      lines.push_back(line);
  }
  return lines;
}

void WriteCase(bf_write &w, const std::string &line) {
  std::istringstream in(line);
  std::string op;
  in >> op;
  const size_t space = line.find(' ');
  const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
  long long a = 0, b = 0, c = 0;
  float f = 0, g = 0, h = 0;
  if (op == "onebit" && in >> a)
    w.WriteOneBit(static_cast<int>(a));
  else if (op == "ubitlong" && in >> a >> b)
    w.WriteUBitLong(static_cast<uint32>(a), static_cast<int>(b));
  else if (op == "sbitlong" && in >> a >> b)
    w.WriteSBitLong(static_cast<int>(a), static_cast<int>(b));
  else if (op == "ubitvar" && in >> a)
    w.WriteUBitVar(static_cast<uint32>(a));
  else if (op == "char" && in >> a)
    w.WriteChar(static_cast<int>(a));
  else if (op == "byte" && in >> a)
    w.WriteByte(static_cast<int>(a));
  else if (op == "short" && in >> a)
    w.WriteShort(static_cast<int>(a));
  else if (op == "word" && in >> a)
    w.WriteWord(static_cast<int>(a));
  else if (op == "long" && in >> a)
    w.WriteLong(static_cast<int32>(a));
  else if (op == "longlong" && in >> a)
    w.WriteLongLong(a);
  else if (op == "float" && in >> f)
    w.WriteFloat(f);
  else if (op == "angle" && in >> f >> b)
    w.WriteBitAngle(f, static_cast<int>(b));
  else if (op == "coord" && in >> f)
    w.WriteBitCoord(f);
  else if (op == "coordmp" && in >> f >> b)
    w.WriteBitCoordMP(f, Kind(static_cast<int>(b)));
  else if (op == "cellcoord" && in >> f >> b >> c)
    w.WriteBitCellCoord(f, static_cast<int>(b), Kind(static_cast<int>(c)));
  else if (op == "vec3" && in >> f >> g >> h)
    w.WriteBitVec3Coord(Vector(f, g, h));
  else if (op == "normal" && in >> f)
    w.WriteBitNormal(f);
  else if (op == "string")
    w.WriteString(rest.c_str());
  else if (op == "nullstring")
    w.WriteString(nullptr);
  else {
    fprintf(stderr, "bad case: %s\n", line.c_str());
    exit(2);
  }
}

std::string ReadCase(bf_read &r, const std::string &line) {
  std::istringstream in(line);
  std::string op;
  in >> op;
  std::string skip;
  int b = 0, c = 0;
  if (op == "onebit")
    return std::to_string(r.ReadOneBit());
  if (op == "ubitlong" && in >> skip >> b)
    return std::to_string(r.ReadUBitLong(b));
  if (op == "sbitlong" && in >> skip >> b)
    return std::to_string(r.ReadSBitLong(b));
  if (op == "ubitvar")
    return std::to_string(r.ReadUBitVar());
  if (op == "char")
    return std::to_string(r.ReadChar());
  if (op == "byte")
    return std::to_string(r.ReadByte());
  if (op == "short")
    return std::to_string(r.ReadShort());
  if (op == "word")
    return std::to_string(r.ReadWord());
  if (op == "long")
    return std::to_string(r.ReadLong());
  if (op == "longlong")
    return std::to_string(r.ReadLongLong());
  if (op == "float")
    return FloatBits(r.ReadFloat());
  if (op == "angle" && in >> skip >> b)
    return FloatBits(r.ReadBitAngle(b));
  if (op == "coord")
    return FloatBits(r.ReadBitCoord());
  if (op == "coordmp" && in >> skip >> b)
    return FloatBits(r.ReadBitCoordMP(Kind(b)));
  if (op == "cellcoord" && in >> skip >> b >> c)
    return FloatBits(r.ReadBitCellCoord(b, Kind(c)));
  if (op == "vec3") {
    Vector v;
    r.ReadBitVec3Coord(v);
    return FloatBits(v.x) + " " + FloatBits(v.y) + " " + FloatBits(v.z);
  }
  if (op == "normal")
    return FloatBits(r.ReadBitNormal());
  if (op == "string" || op == "nullstring") {
    char text[4096];
    r.ReadString(text, sizeof(text));
    return Hex(text);
  }
  return "?";
}

int BitStream(const char *casesPath, const char *streamPath, const char *decodedPath) {
  const std::vector<std::string> cases = Lines(casesPath);
  Bytes buf(1 << 20);
  bf_write w("wire", buf.data(), static_cast<int>(buf.size()));
  for (const std::string &line : cases)
    WriteCase(w, line);
  if (w.IsOverflowed())
    return 1;
  buf.resize(w.GetNumBytesWritten());
  if (!WriteFile(streamPath, buf.data(), buf.size()))
    return 1;

  bf_read r("wire", buf.data(), static_cast<int>(buf.size()));
  std::ofstream out(decodedPath);
  for (const std::string &line : cases)
    out << ReadCase(r, line) << "\n";
  out << "overflow " << r.IsOverflowed() << " bits " << r.GetNumBitsRead() << "\n";
  return out ? 0 : 1;
}

int LzssCompress(int window, const char *manifestPath) {
  CLZSS lzss(window);
  for (const std::string &line : Lines(manifestPath)) {
    std::istringstream in(line);
    std::string inPath, outPath;
    Bytes input;
    if (!(in >> inPath >> outPath) || !ReadFile(inPath, &input))
      return 1;
    Bytes output(input.size());
    unsigned int size = 0;
    if (!lzss.CompressNoAlloc(input.data(), static_cast<unsigned int>(input.size()), output.data(), &size))
      printf("%s refused\n", inPath.c_str());
    else if (!WriteFile(outPath, output.data(), size))
      return 1;
  }
  return 0;
}

using DecodeFn = unsigned int (*)(const unsigned char *, unsigned int, unsigned char *, unsigned int);

int Decode(DecodeFn decode, const char *manifestPath) {
  for (const std::string &line : Lines(manifestPath)) {
    std::istringstream in(line);
    std::string inPath, outPath;
    unsigned int capacity = 0;
    Bytes input;
    if (!(in >> inPath >> capacity >> outPath) || !ReadFile(inPath, &input))
      return 1;
    Bytes output(capacity); // exactly sized: stray writes show under the sanitizers
    const unsigned int result =
        decode(input.data(), static_cast<unsigned int>(input.size()), output.data(), capacity);
    printf("%s %u\n", inPath.c_str(), result);
    if (result && !WriteFile(outPath, output.data(), result))
      return 1;
  }
  return 0;
}

float FloatOfBits(const std::string &hex) {
  const uint32 u = static_cast<uint32>(strtoul(hex.c_str(), nullptr, 16));
  float f;
  memcpy(&f, &u, 4);
  return f;
}

int UserCmdWrite(const char *casesPath, const char *streamPath) {
  Bytes stream(62 * 48);
  bf_write w(stream.data(), static_cast<int>(stream.size()));
  CUserCmd previous;
  for (const std::string &line : Lines(casesPath)) {
    std::istringstream in(line);
    std::string f[6];
    CUserCmd cmd;
    int impulse = 0, dx = 0, dy = 0;
    in >> cmd.command_number >> cmd.tick_count >> f[0] >> f[1] >> f[2] >> f[3] >> f[4] >> f[5] >> cmd.buttons >>
        impulse >> cmd.weaponselect >> cmd.weaponsubtype >> dx >> dy;
    if (!in)
      return 1;
    cmd.viewangles.Init(FloatOfBits(f[0]), FloatOfBits(f[1]), FloatOfBits(f[2]));
    cmd.forwardmove = FloatOfBits(f[3]);
    cmd.sidemove = FloatOfBits(f[4]);
    cmd.upmove = FloatOfBits(f[5]);
    cmd.impulse = static_cast<uint8>(impulse);
    cmd.mousedx = static_cast<int16>(dx);
    cmd.mousedy = static_cast<int16>(dy);
    WriteUsercmd(&w, &cmd, &previous);
    previous = cmd;
  }
  return !w.IsOverflowed() && WriteFile(streamPath, stream.data(), static_cast<size_t>(w.GetNumBytesWritten()))
             ? 0
             : 1;
}

int UserCmdRead(const char *streamPath, int count) {
  Bytes stream;
  if (!ReadFile(streamPath, &stream))
    return 1;
  bf_read r(stream.data(), static_cast<int>(stream.size()));
  CUserCmd previous, cmd;
  for (int i = 0; i < count; ++i) {
    ReadUsercmd(&r, &cmd, &previous);
    printf("%d %d %s %s %s %s %s %s %d %d %d %d %d %d %d\n", cmd.command_number, cmd.tick_count,
           FloatBits(cmd.viewangles.x).c_str(), FloatBits(cmd.viewangles.y).c_str(),
           FloatBits(cmd.viewangles.z).c_str(), FloatBits(cmd.forwardmove).c_str(), FloatBits(cmd.sidemove).c_str(),
           FloatBits(cmd.upmove).c_str(), cmd.buttons, cmd.impulse, cmd.weaponselect, cmd.weaponsubtype,
           cmd.mousedx, cmd.mousedy, cmd.command_seed);
    previous = cmd;
  }
  printf("overflow %d\n", r.IsOverflowed() ? 1 : 0);
  return 0;
}

} // namespace

int main(int argc, char **argv) {
  const std::string cmd = argc > 1 ? argv[1] : "";
  if (cmd == "bitstream" && argc == 5)
    return BitStream(argv[2], argv[3], argv[4]);
  if (cmd == "usercmd-write" && argc == 4)
    return UserCmdWrite(argv[2], argv[3]);
  if (cmd == "usercmd-read" && argc == 4)
    return UserCmdRead(argv[2], atoi(argv[3]));
  if (cmd == "lzss-compress" && argc == 4)
    return LzssCompress(atoi(argv[2]), argv[3]);
  if (cmd == "lzss-decode" && argc == 3)
    return Decode(CLZSS::SafeUncompress, argv[2]);
  if (cmd == "lzma-decode" && argc == 3)
    return Decode(CLZMA::SafeUncompress, argv[2]);
  fprintf(stderr, "usage: see the comment at the top of wire_samples.cpp\n");
  return 2;
}
