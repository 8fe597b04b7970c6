// The "ScriptVMServer" save-file block: its header, its body with and
// without a VM, the VM's state brought back, and what a mismatched save
// leaves alone.
#include "vscript_test_support.h"

#include "saverestore/isaverestore.h"

#include <cstring>
#include <vector>

namespace {

// The block body as the save system hands it through: bytes in order, the
// framing left to the save system.
class ByteSave final : public ISave {
public:
  void StartBlock() override { ++blocks; }
  void EndBlock() override { --blocks; }
  void WriteShort(const short *value, int count) override { Append(value, 2 * count); }
  void WriteInt(const int *value, int count) override { Append(value, 4 * count); }
  void WriteData(const char *pData, int size) override { Append(pData, size); }
  void Append(const void *p, int n) {
    const auto *b = static_cast<const unsigned char *>(p);
    bytes.insert(bytes.end(), b, b + n);
  }
  std::vector<unsigned char> bytes;
  int blocks = 0;
};

class ByteRestore final : public IRestore {
public:
  explicit ByteRestore(std::vector<unsigned char> data) : bytes(std::move(data)) {}
  void StartBlock(char *, int) override {}
  void EndBlock() override {}
  int ReadShort(short *pValue, int count) override { return Take(pValue, 2, count); }
  int ReadInt() override {
    int value = 0;
    Take(&value, 4, 1);
    return value;
  }
  int ReadData(char *pData, int size) override { return Take(pData, 1, size); }
  int Take(void *p, int width, int count) {
    int n = 0;
    for (; n < count && at + size_t(width) <= bytes.size(); ++n, at += size_t(width))
      std::memcpy(static_cast<char *>(p) + n * width, &bytes[at], size_t(width));
    std::memset(static_cast<char *>(p) + n * width, 0, size_t((count - n) * width));
    return n;
  }
  std::vector<unsigned char> bytes;
  size_t at = 0;
};

std::vector<unsigned char> Le32(std::initializer_list<uint32_t> words) {
  std::vector<unsigned char> out;
  for (uint32_t w : words)
    for (int i = 0; i < 4; ++i)
      out.push_back(uint8_t(w >> (8 * i)));
  return out;
}

// One restore pass of the block: header, body, after-restore.
void RestoreBlock(std::vector<unsigned char> header, ByteRestore &body) {
  ByteRestore headers(std::move(header));
  ScriptVMSaveBlockHandler()->ReadRestoreHeaders(&headers);
  ScriptVMSaveBlockHandler()->Restore(&body, false);
  ScriptVMSaveBlockHandler()->PostRestore();
}

TEST_F(ScriptVMTest, HeaderCarriesVersionTwo) {
  ISaveRestoreBlockHandler *pHandler = ScriptVMSaveBlockHandler();
  EXPECT_STREQ(pHandler->GetBlockName(), "ScriptVMServer");
  ByteSave save;
  pHandler->WriteSaveHeaders(&save);
  EXPECT_EQ(save.bytes, (std::vector<unsigned char>{2, 0}));
}

TEST_F(ScriptVMTest, SavingWithScriptingOffWritesOneZero) {
  ByteSave save;
  ScriptVMSaveBlockHandler()->Save(&save);
  EXPECT_EQ(save.bytes, Le32({0}));
  EXPECT_EQ(save.blocks, 0) << "the block is closed";

  // Loaded into a game with a VM: the VM's fresh state stays.
  ASSERT_TRUE(StartServerScriptVM());
  g_pScriptVM->PutValue(nullptr, "fresh", ScriptVariant_t(7));
  ByteRestore body(save.bytes);
  RestoreBlock({2, 0}, body);
  ScriptVariant_t value;
  EXPECT_TRUE(g_pScriptVM->FetchValue(nullptr, "fresh", &value));
}

TEST_F(ScriptVMTest, StateRoundTripsThroughTheBlock) {
  ASSERT_TRUE(StartServerScriptVM());
  const Vector where(1, 2, 3);
  g_pScriptVM->PutValue(nullptr, "answer", ScriptVariant_t(42));
  g_pScriptVM->PutValue(nullptr, "name", ScriptVariant_t("boxroom"));
  g_pScriptVM->PutValue(nullptr, "where", ScriptVariant_t(&where));
  ByteSave save;
  ScriptVMSaveBlockHandler()->Save(&save);
  ASSERT_GE(save.bytes.size(), 12u);
  const std::vector<unsigned char> head(save.bytes.begin(), save.bytes.begin() + 8);
  EXPECT_EQ(head, Le32({1, SL_SQUIRREL}));
  uint32_t size = 0;
  std::memcpy(&size, &save.bytes[8], 4);
  EXPECT_EQ(size, save.bytes.size() - 12) << "the state's length, then the state";

  StopVM();
  ASSERT_TRUE(StartServerScriptVM());
  ByteRestore body(save.bytes);
  RestoreBlock({2, 0}, body);
  ScriptVariant_t value;
  ASSERT_TRUE(g_pScriptVM->FetchValue(nullptr, "answer", &value));
  EXPECT_EQ(value.m_int, 42);
  ASSERT_TRUE(g_pScriptVM->FetchValue(nullptr, "name", &value));
  EXPECT_STREQ(value.m_pszString, "boxroom");
  ASSERT_TRUE(g_pScriptVM->FetchValue(nullptr, "where", &value));
  EXPECT_EQ(value.m_pVector->z, 3.0f);
}

TEST_F(ScriptVMTest, OtherLanguageOrVersionRestoresNothing) {
  ASSERT_TRUE(StartServerScriptVM());
  g_pScriptVM->PutValue(nullptr, "answer", ScriptVariant_t(42));
  ByteSave save;
  ScriptVMSaveBlockHandler()->Save(&save);
  StopVM();

  struct Case {
    const char *commandLine;
    std::vector<unsigned char> header;
    size_t bytesRead;
  } cases[] = {{"game -scriptlang python", {2, 0}, 8}, {"game", {1, 0}, 0}};
  for (const Case &c : cases) {
    CommandLine()->CreateCmdLine(c.commandLine);
    ASSERT_TRUE(StartServerScriptVM());
    ByteRestore body(save.bytes);
    RestoreBlock(c.header, body);
    EXPECT_EQ(body.at, c.bytesRead) << c.commandLine << ": present and the language, then stop";
    EXPECT_FALSE(g_pScriptVM->FetchValue(nullptr, "answer", nullptr)) << c.commandLine;
    StopVM();
  }
}

TEST_F(ScriptVMTest, DamagedStateLeavesTheVMAlone) {
  ASSERT_TRUE(StartServerScriptVM());
  g_pScriptVM->PutValue(nullptr, "kept", ScriptVariant_t(1));
  for (std::vector<unsigned char> state :
       {std::vector<unsigned char>{}, Le32({0x534d5652}), Le32({0x534d5652, 0, 1, 0xFFFF}),
        Le32({0x534d5652, 0xFFFFFFFF}), Le32({0x12345678, 0, 0})}) {
    std::vector<unsigned char> body = Le32({1, SL_SQUIRREL, uint32_t(state.size())});
    body.insert(body.end(), state.begin(), state.end());
    ByteRestore restore(body);
    CGameWarningRecorder log;
    RestoreBlock({2, 0}, restore);
    EXPECT_TRUE(g_pScriptVM->FetchValue(nullptr, "kept", nullptr));
  }
}

} // namespace
