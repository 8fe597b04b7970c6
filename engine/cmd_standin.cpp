// Stand-in for the engine's command execution: the buffers keep the text
// (nothing executes it) and the exemption set keeps the names.
#include "cmd.h"

#include "basis0/dbg.h"
#include "basis1/commandbuffer.h"
#include "basis1/utldict.h"

namespace {

constexpr int kBufferSlots = 2;

CCommandBuffer *Buffers() {
  static CCommandBuffer s_Buffers[kBufferSlots];
  return s_Buffers;
}

CUtlDict<bool, int> &Exemptions() {
  static CUtlDict<bool, int> s_Exemptions(true);
  return s_Exemptions;
}

} // namespace

CCommandBuffer &Cbuf_StandInBuffer(int nSlot) {
  Assert(nSlot >= 0 && nSlot < kBufferSlots);
  return Buffers()[nSlot >= 0 && nSlot < kBufferSlots ? nSlot : 0];
}

void Cbuf_AddText(int nSlot, const char *pText, int nTickDelay) {
  if (!Cbuf_StandInBuffer(nSlot).AddText(pText, nTickDelay))
    ConMsg("Cbuf_AddText: buffer overflow\n");
}

void Cmd_AddClientCommandExemption(const char *pName) {
  if (pName && !Exemptions().HasElement(pName))
    Exemptions().Insert(pName, true);
}

bool Cmd_IsClientCommandExempt(const char *pName) { return pName && Exemptions().HasElement(pName); }
