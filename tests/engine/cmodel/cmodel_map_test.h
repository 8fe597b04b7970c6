// Collision-model tests over real map files: a map built in memory by the
// map generator's library, written into the scratch game folder, and loaded
// through the map-file layer and CM_LoadMap, with the physics module loaded
// by name.
#pragma once

#include "engine/host/host_test_util.h"

#include "basis1/interface.h"
#include "bsp/maploadhelper.h"
#include "cmodel/cmodel.h"
#include "host/sys.h"
#include "mapwrite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A room of 1024 x 1024 x 256 inside 16-unit walls, a crate at its centre
// and a lower crate touching the crate's +x side, the player start to the
// crate's -x side, and a door as brush model *1.
inline constexpr const char *kTestMapText = R"(map cmtest 21
sky sky_marrowfen
room  -512 -512 0  512 512 256  floor=marrowfen/floor01 wall=marrowfen/wall01 ceiling=marrowfen/ceil01
brush -64 -64 0  64 64 64  marrowfen/crate01
brush 64 -64 0  192 64 32  marrowfen/crate01
entity info_player_start origin="-256 0 16" angles="0 0 0"
entity func_door targetname=door1 speed=100 movedir="0 90 0" wait=3 lip=4 {
  brush 448 -64 0  464 64 128  marrowfen/door01
}
)";

class CollisionMapTest : public HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    m_pPhysics = Sys_LoadModule((std::string(QUARN_ROOT) + "/bin/mphysics.dll").c_str());
    ASSERT_NE(m_pPhysics, nullptr);
    m_SavedFactory = g_AppSystemFactory;
    g_AppSystemFactory = Sys_GetFactory(m_pPhysics);
  }
  void TearDown() override {
    CM_ReleaseMap();
    g_AppSystemFactory = m_SavedFactory;
    HostTest::TearDown();
  }

  static mapwrite::BspImage BuildTestImage(const char *pText = kTestMapText) {
    mapwrite::BspImage image;
    std::string error;
    EXPECT_TRUE(mapwrite::BuildMapFromText(pText, image, error)) << error;
    return image;
  }

  // Writes the map as "maps/<name>.bsp" and loads its collision model with
  // its own texture infos; the printed output is kept in m_Output.
  cmodel_t *Load(const mapwrite::BspImage &image, const char *pName = "cmtest") {
    const std::vector<uint8_t> bytes = mapwrite::WriteBsp(image);
    const std::string path = std::string("maps/") + pName + ".bsp";
    WriteGameFile(path, std::string(bytes.begin(), bytes.end()));
    const std::vector<texinfo_t> texInfo = image.Records<texinfo_t>(LUMP_TEXINFO);
    testing::internal::CaptureStdout();
    cmodel_t *pModels = nullptr;
    try {
      pModels = CM_LoadMap(path.c_str(), false, texInfo.data(), int(texInfo.size()));
    } catch (...) { // an armed host error unwinds
      m_Output = testing::internal::GetCapturedStdout();
      throw;
    }
    m_Output = testing::internal::GetCapturedStdout();
    return pModels;
  }

  std::string m_Output;

private:
  CSysModule *m_pPhysics = nullptr;
  CreateInterfaceFn m_SavedFactory = nullptr;
};
