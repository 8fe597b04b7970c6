// Map files for the map file layer's tests: the shipped box room built in
// memory with the map generator's library, written into a scratch game
// folder that the real file system serves; host errors armed to unwind so
// that a refused map shows its message.
#pragma once

#include "bsp/maploadhelper.h"
#include "host/host.h"
#include "host/host_local.h"
#include "host/host_recovery.h"
#include "host/host_state.h"
#include "server/server.h"

#include "basis1/interface_connect.h"
#include "mapwrite.h"
#include "outside/filesystem_test_util.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline const mapwrite::BspImage &BoxRoomImage() {
  static const mapwrite::BspImage s_Image = [] {
    std::ifstream in(std::string(QUARN_SOURCE_DIR) + "/content/src/maps/boxroom.map", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    mapwrite::BspImage image;
    std::string error;
    EXPECT_TRUE(mapwrite::BuildMapFromText(text, image, error)) << error;
    return image;
  }();
  return s_Image;
}

class MapFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_pSavedFileSystem = g_pFullFileSystem;
    g_pFullFileSystem = LoadTestFileSystem();
    ASSERT_NE(g_pFullFileSystem, nullptr);
    g_pFullFileSystem->RemoveAllSearchPaths();
    g_pFullFileSystem->AddSearchPath(m_Game.Path().c_str(), "GAME");
    g_HostStatus = HostStatus_t();
    hostStateRecoveryArmed = true;
    sv.m_nMapRevision = 0;
    Map_SetQuietLoad(false);
  }
  void TearDown() override {
    EXPECT_FALSE(CMapLoadHelper::IsMapOpen()) << "a test left the map open";
    hostStateRecoveryArmed = false;
    g_pFullFileSystem->RemoveAllSearchPaths();
    g_pFullFileSystem = m_pSavedFileSystem;
  }

  void WriteBytes(const std::string &name, const std::vector<uint8_t> &bytes) {
    m_Game.Write(name, std::string(bytes.begin(), bytes.end()));
  }
  void WriteMap(const std::string &name, const mapwrite::BspImage &image) {
    WriteBytes(name, mapwrite::WriteBsp(image));
  }

  // Opens and closes the map; the host error it raised, if any, with
  // everything the engine printed meanwhile.
  std::string OpenError(const char *pName) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    bool bUnwound = false;
    try {
      CMapLoadScope scope(nullptr, pName);
    } catch (const CHostRecoveryUnwind &) {
      bUnwound = true;
    }
    const std::string printed =
        testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    return bUnwound ? printed : std::string();
  }

  ScratchFolder m_Game;
  IFileSystem *m_pSavedFileSystem = nullptr;
};
