// Writes a fuzz target's seeds (FuzzMakeSeeds) into the folder given, one
// file each, replacing older seeds of the same name. The output is the same
// on every run, so the committed corpus only changes when the seeds do.
#include "fuzz_support.h"

#include <filesystem>
#include <fstream>

int main(int argc, char **argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir(argv[1]);
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const std::vector<FuzzSeed> seeds = FuzzMakeSeeds();
  for (const FuzzSeed &seed : seeds) {
    const std::filesystem::path path = dir / ("seed-" + seed.name);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char *>(seed.bytes.data()), std::streamsize(seed.bytes.size()));
    if (!file) {
      fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
  }
  printf("%zu seeds in %s\n", seeds.size(), dir.c_str());
  return 0;
}
