// mapgen: compiles a map description into a map file.
//
//   mapgen [--dump] [--override LUMP]... <description.map> <output.bsp>
//
// --dump prints the lumps written; each --override LUMP also writes that
// lump of the map as a lump override file beside it ("<output>_l_<n>.lmp",
// n counting from 0 in the order given).
#include "mapwrite.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

int Usage() {
  fprintf(stderr, "usage: mapgen [--dump] [--override LUMP]... <description.map> <output.bsp>\n");
  return 2;
}

bool WriteFile(const std::string &path, const std::vector<uint8_t> &bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
  return bool(out);
}

} // namespace

int main(int argc, char **argv) {
  bool dump = false;
  std::vector<int> overrides;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--dump") {
      dump = true;
    } else if (arg == "--override" && i + 1 < argc) {
      const std::string value = argv[++i];
      int lump = -1;
      const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), lump);
      if (ec != std::errc() || end != value.data() + value.size() || lump < 0 || lump >= HEADER_LUMPS)
        return Usage();
      overrides.push_back(lump);
    } else if (!arg.empty() && arg[0] == '-') {
      return Usage();
    } else {
      files.push_back(arg);
    }
  }
  if (files.size() != 2)
    return Usage();

  std::ifstream in(files[0], std::ios::binary);
  if (!in) {
    fprintf(stderr, "mapgen: cannot read %s\n", files[0].c_str());
    return 1;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  mapwrite::BspImage image;
  std::string error;
  if (!mapwrite::BuildMapFromText(text, image, error)) {
    fprintf(stderr, "mapgen: %s: %s\n", files[0].c_str(), error.c_str());
    return 1;
  }
  if (!WriteFile(files[1], mapwrite::WriteBsp(image))) {
    fprintf(stderr, "mapgen: cannot write %s\n", files[1].c_str());
    return 1;
  }
  const std::string base = files[1].size() > 4 && files[1].compare(files[1].size() - 4, 4, ".bsp") == 0
                               ? files[1].substr(0, files[1].size() - 4)
                               : files[1];
  for (size_t n = 0; n < overrides.size(); ++n) {
    const mapwrite::BspLump &lump = image.lumps[size_t(overrides[n])];
    const std::string path = base + "_l_" + std::to_string(n) + ".lmp";
    if (!WriteFile(path,
                   mapwrite::WriteLumpFile(overrides[n], lump.version, lump.bytes, image.mapRevision))) {
      fprintf(stderr, "mapgen: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  if (dump)
    fputs(mapwrite::DumpLumps(image).c_str(), stdout);
  return 0;
}
