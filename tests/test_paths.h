// Where a test program finds the run tree and the fixture modules. Found at
// run time from basis0's location, so that no absolute path is compiled in
// (the compile commands stay the same in every checkout).
#pragma once

const char *QuarnTestRoot();
const char *QuarnTestFixtureBin();
const char *QuarnTestSourceDir();

#define QUARN_ROOT QuarnTestRoot()
#define QUARN_FIXTURE_BIN QuarnTestFixtureBin()
#define QUARN_SOURCE_DIR QuarnTestSourceDir()
