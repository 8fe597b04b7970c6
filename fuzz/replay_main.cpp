// Replays a fuzz target's corpus without libFuzzer: every file of the
// folders (and every file) named on the command line goes through
// LLVMFuzzerTestOneInput once, in name order. The normal sanitizer test
// build links it with each target, so CI re-runs every committed input.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace fs = std::filesystem;

int main(int argc, char **argv) {
  std::vector<fs::path> files;
  for (int i = 1; i < argc; ++i) {
    std::error_code ec;
    if (fs::is_directory(argv[i], ec)) {
      for (const fs::directory_entry &e : fs::directory_iterator(argv[i], ec))
        if (e.is_regular_file())
          files.push_back(e.path());
    } else if (fs::is_regular_file(argv[i], ec)) {
      files.emplace_back(argv[i]);
    } else {
      fprintf(stderr, "replay: no such file or folder: %s\n", argv[i]);
      return 1;
    }
  }
  if (files.empty()) {
    fprintf(stderr, "replay: no inputs (a target needs a seed corpus)\n");
    return 1;
  }
  std::sort(files.begin(), files.end());
  for (const fs::path &path : files) {
    std::ifstream file(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!file.eof() && file.fail()) {
      fprintf(stderr, "replay: cannot read %s\n", path.c_str());
      return 1;
    }
    // An exact-size copy, as libFuzzer passes it, so that a read one byte
    // beyond the input is caught.
    std::vector<uint8_t> input(bytes.begin(), bytes.end());
    fprintf(stderr, "replay: %s (%zu bytes)\n", path.filename().c_str(), input.size());
    LLVMFuzzerTestOneInput(input.data(), input.size());
  }
  printf("replay: %zu inputs passed\n", files.size());
  return 0;
}
