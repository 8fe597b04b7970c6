// The server library's standard send proxies beyond the plain copies, the
// table of standard proxies handed to the engine and the list of
// non-modified pointer proxies.
#include "sendtables/dt_send_builders.h"

#include <cmath>

namespace {

// Constant-initialised, so nodes of any file may link in before it.
CNonModifiedPointerProxy *g_pNonModifiedPointerProxies = nullptr;

// The angle folded into [0, 360) at 16-bit precision: × 65536/360,
// truncated toward zero, its low 16 bits, × 360/65536. The remainder keeps
// the low bits of any magnitude without an integer conversion that could
// overflow; a value that is no number sends 0.
float FoldAngle(float angle) {
  const float scaled = angle * (65536.0f / 360.0f);
  if (!std::isfinite(scaled))
    return 0.0f;
  const int32 whole = int32(std::trunc(std::fmod(scaled, 65536.0f)));
  return float(whole & 0xFFFF) * (360.0f / 65536.0f);
}

} // namespace

CNonModifiedPointerProxy::CNonModifiedPointerProxy(SendTableProxy fn) : m_Fn(fn), m_pNext(g_pNonModifiedPointerProxies) {
  g_pNonModifiedPointerProxies = this;
}

CNonModifiedPointerProxy *GetNonModifiedPointerProxies() { return g_pNonModifiedPointerProxies; }

void SendProxy_AngleToFloat(const SendProp *, const void *, const void *pData, DVariant *pOut, int, int) {
  float angle;
  memcpy(&angle, pData, sizeof(angle));
  pOut->m_Float = FoldAngle(angle);
}

void SendProxy_QAngles(const SendProp *, const void *, const void *pData, DVariant *pOut, int, int) {
  float angles[3];
  memcpy(angles, pData, sizeof(angles));
  for (int i = 0; i < 3; ++i)
    pOut->m_Vector[i] = FoldAngle(angles[i]);
}

void *SendProxy_DataTablePtrToDataTable(const SendProp *, const void *, const void *pData, ProxyRecipients *, int) {
  void *pPointee;
  memcpy(&pPointee, pData, sizeof(pPointee));
  return pPointee;
}

void SendProxy_Empty(const SendProp *, const void *, const void *, DVariant *, int, int) {}

StandardSendProxies *GetStandardSendProxies() {
  // The unsigned 32- and 64-bit entries are the signed copies: those are the
  // proxies the integer builder gives unsigned members of those sizes.
  static StandardSendProxies s_Proxies = [] {
    StandardSendProxies proxies;
    proxies.m_Int8ToInt32 = SendProxy_Int8ToInt32;
    proxies.m_Int16ToInt32 = SendProxy_Int16ToInt32;
    proxies.m_Int32ToInt32 = SendProxy_Int32ToInt32;
    proxies.m_Int64ToInt64 = SendProxy_Int64ToInt64;
    proxies.m_UInt8ToInt32 = SendProxy_UInt8ToInt32;
    proxies.m_UInt16ToInt32 = SendProxy_UInt16ToInt32;
    proxies.m_UInt32ToInt32 = SendProxy_Int32ToInt32;
    proxies.m_UInt64ToInt64 = SendProxy_Int64ToInt64;
    proxies.m_FloatToFloat = SendProxy_FloatToFloat;
    proxies.m_VectorToVector = SendProxy_VectorToVector;
    proxies.m_DataTableToDataTable = SendProxy_DataTableToDataTable;
    proxies.m_ppNonModifiedPointerProxies = &g_pNonModifiedPointerProxies;
    return proxies;
  }();
  return &s_Proxies;
}
