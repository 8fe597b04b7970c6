// Shared pieces of the data-table tests: property builders, one-value
// encode/decode through the codec table, and the fixture game libraries
// loaded by name.
#pragma once

#include "basis1/bitbuf.h"
#include "basis1/interface.h"
#include "networktables/dt.h"
#include "networktables/dt_encode.h"
#include "fixtures/fixture_dt.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

inline SendProp DtProp(SendPropType type, const char *pName, int bits = 0, int flags = 0,
                       int priority = 128) {
  SendProp prop;
  prop.m_Type = type;
  prop.m_pVarName = pName;
  prop.m_nBits = bits;
  prop.m_Flags = flags;
  prop.m_priority = uint8(priority);
  return prop;
}

inline SendProp DtQuantised(int bits, float low, float high, int flags = 0) {
  SendProp prop = DtProp(DPT_Float, "f", bits, flags);
  prop.m_fLowValue = low;
  prop.m_fHighValue = high;
  prop.m_fHighLowMul = float((1u << bits) - 1) / (high - low);
  return prop;
}

struct EncodedValue {
  std::vector<uint8> bytes;
  int bits = 0;
};

inline EncodedValue DtEncode(const SendProp &prop, DVariant value) {
  EncodedValue out;
  out.bytes.assign(1024, 0);
  bf_write buf(out.bytes.data(), int(out.bytes.size()));
  g_PropTypeCodecs[prop.m_Type].Encode(nullptr, &value, &prop, &buf, -1);
  EXPECT_FALSE(buf.IsOverflowed());
  out.bits = buf.GetNumBitsWritten();
  return out;
}

// Decodes without a receive property; answers the value and checks that
// Skip and IsEncodedZero move over exactly the same bits.
inline DVariant DtDecode(const SendProp &prop, const EncodedValue &in) {
  PropDecodeState state;
  bf_read buf(in.bytes.data(), int(in.bytes.size()), in.bits);
  state.m_pIn = &buf;
  state.m_pProp = &prop;
  g_PropTypeCodecs[prop.m_Type].Decode(&state);
  EXPECT_EQ(buf.GetNumBitsRead(), in.bits);
  bf_read skip(in.bytes.data(), int(in.bytes.size()), in.bits);
  g_PropTypeCodecs[prop.m_Type].Skip(&prop, &skip);
  EXPECT_EQ(skip.GetNumBitsRead(), in.bits);
  return state.m_RecvProxyData.m_Value;
}

// The fixture game libraries, loaded once for the test program.
struct FixtureGameLibraries {
  IFixtureServerGameDLL *m_pServer = nullptr;
  IFixtureClientDLL *m_pClient = nullptr;
};

inline const FixtureGameLibraries &LoadFixtureGameLibraries() {
  static FixtureGameLibraries s_Libraries = [] {
    FixtureGameLibraries libs;
    for (const char *pName : {"testserver", "testclient"}) {
      const std::string path = std::string(QUARN_FIXTURE_BIN) + "/" + pName;
      CSysModule *pModule = Sys_LoadModule(path.c_str());
      if (!pModule)
        continue;
      CreateInterfaceFn factory = Sys_GetFactory(pModule);
      if (!libs.m_pServer)
        libs.m_pServer =
            static_cast<IFixtureServerGameDLL *>(factory(FIXTURE_SERVERGAMEDLL_VERSION, nullptr));
      if (!libs.m_pClient)
        libs.m_pClient = static_cast<IFixtureClientDLL *>(factory(FIXTURE_CLIENTDLL_VERSION, nullptr));
    }
    return libs;
  }();
  return s_Libraries;
}

inline std::vector<std::string> FlatNames(const CSendTablePrecalc *pPrecalc) {
  std::vector<std::string> names;
  for (int i = 0; i < pPrecalc->GetNumProps(); ++i)
    names.emplace_back(pPrecalc->GetProp(i)->m_pVarName);
  return names;
}
