#include "test_paths.h"

#include "os/os_module.h"

#include <cstdlib>
#include <string>

const char *QuarnTestRoot() { return os::RootDir(); }

const char *QuarnTestFixtureBin() {
  // The fixture modules sit beside the run tree: <build>/fixtures/bin.
  static const std::string s_bin = [] {
    std::string root = os::RootDir();
    return root.substr(0, root.rfind('/')) + "/fixtures/bin";
  }();
  return s_bin.c_str();
}

const char *QuarnTestSourceDir() {
  const char *dir = getenv("QUARN_SOURCE_DIR");
  return dir ? dir : QUARN_SOURCE_DIR_DEFAULT;
}
