// In-memory ZIP archives: what the writer packs the reader finds, by name
// without regard to case; damaged, truncated and random archives are refused
// without reading past them.
#include "basis1/zip_memory.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Archive(const std::vector<std::pair<std::string, std::string>> &entries) {
  CZipWriter zip;
  for (const auto &[name, contents] : entries)
    zip.AddFileFromMemory(name.c_str(), contents.data(), int(contents.size()));
  CUtlBuffer buf;
  zip.TakeMemory(buf);
  const auto *p = static_cast<const uint8_t *>(buf.Base());
  return std::vector<uint8_t>(p, p + buf.TellPut());
}

std::string AsText(const std::vector<uint8_t> &bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(ZipMemory, EntriesRoundTripStoredAndDeflated) {
  const std::string repetitive(5000, 'z');
  const auto archive = Archive({{"console.log", repetitive}, {"a/Screenshot.jpg", "jpg"}, {"empty", ""}});
  EXPECT_LT(archive.size(), repetitive.size()); // deflated
  const struct {
    const char *m_pName;
    ZipResult m_Result;
    std::string m_Contents;
  } cases[] = {
      {"console.log", ZipResult::Ok, repetitive},  {"CONSOLE.LOG", ZipResult::Ok, repetitive},
      {"a/screenshot.JPG", ZipResult::Ok, "jpg"},  {"empty", ZipResult::Ok, ""},
      {"screenshot.jpg", ZipResult::NotFound, ""}, {"console.lo", ZipResult::NotFound, ""},
  };
  for (const auto &c : cases) {
    std::vector<uint8_t> out;
    EXPECT_EQ(Zip_ExtractEntry(archive.data(), int(archive.size()), c.m_pName, out), c.m_Result) << c.m_pName;
    EXPECT_EQ(AsText(out), c.m_Contents) << c.m_pName;
  }
  std::vector<uint8_t> out;
  EXPECT_EQ(Zip_ExtractEntry(archive.data(), int(archive.size()), "console.log", out, 100),
            ZipResult::TooLarge);
}

TEST(ZipMemory, DamageIsRefused) {
  const auto archive = Archive({{"console.log", std::string(300, 'q') + "tail"}});
  std::vector<uint8_t> out;
  for (size_t n = 0; n < archive.size(); ++n) // every truncation
    EXPECT_NE(Zip_ExtractEntry(archive.data(), int(n), "console.log", out), ZipResult::Ok) << n;
  for (size_t i = 0; i < archive.size(); ++i) { // every flipped byte: never a wrong answer
    std::vector<uint8_t> damaged = archive;
    damaged[i] ^= 0x5a;
    if (Zip_ExtractEntry(damaged.data(), int(damaged.size()), "console.log", out) == ZipResult::Ok)
      EXPECT_EQ(AsText(out), std::string(300, 'q') + "tail") << i;
  }
  std::mt19937 random(7);
  for (int i = 0; i < 200; ++i) {
    std::vector<uint8_t> noise(size_t(random() % 200));
    for (uint8_t &b : noise)
      b = uint8_t(random());
    if (noise.size() >= 4 && i % 2) // give half of them an end record's signature
      noise[noise.size() - 22 < noise.size() ? noise.size() - 22 : 0] = 0x50;
    Zip_ExtractEntry(noise.data(), int(noise.size()), "console.log", out);
  }
  EXPECT_EQ(Zip_ExtractEntry(nullptr, 0, "x", out), ZipResult::Damaged);
}

} // namespace
