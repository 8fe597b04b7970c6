#include "vmstate.h"

#include "basis1/utlbuffer.h"
#include "scriptvm/iscriptvm.h"

#include <cstring>

namespace {

constexpr uint32_t kStateMagic = 0x534d5652; // "RVMS"
// Bounds, so that a damaged save cannot ask for much.
constexpr uint32_t kMaxSavedItems = 4096;
constexpr uint32_t kMaxSavedText = 4096;

void PutU32(CUtlBuffer &buf, uint32_t v) {
  const unsigned char b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
  buf.Put(b, 4);
}
void PutFloat(CUtlBuffer &buf, float f) {
  uint32_t v;
  std::memcpy(&v, &f, 4);
  PutU32(buf, v);
}
void PutText(CUtlBuffer &buf, const std::string &text) {
  PutU32(buf, uint32_t(text.size()));
  buf.Put(text.data(), int(text.size()));
}

struct Reader {
  CUtlBuffer &buf;
  bool ok = true;
  uint32_t U32() {
    unsigned char b[4] = {};
    if (!ok || buf.GetBytesRemaining() < 4) {
      ok = false;
      return 0;
    }
    buf.Get(b, 4);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
  }
  float Float() {
    const uint32_t v = U32();
    float f;
    std::memcpy(&f, &v, 4);
    return f;
  }
  std::string Text() {
    const uint32_t n = U32();
    if (!ok || n > kMaxSavedText || uint32_t(buf.GetBytesRemaining()) < n) {
      ok = false;
      return {};
    }
    std::string text(n, '\0');
    if (n)
      buf.Get(text.data(), int(n));
    return text;
  }
};

} // namespace

void WriteVMState(CUtlBuffer &buf, const SavedVMState &state) {
  PutU32(buf, kStateMagic);
  PutU32(buf, uint32_t(state.instances.size()));
  for (const SavedVMInstance &instance : state.instances) {
    PutText(buf, instance.className);
    PutText(buf, instance.id);
  }
  PutU32(buf, uint32_t(state.values.size()));
  for (const SavedVMValue &value : state.values) {
    PutText(buf, value.key);
    PutU32(buf, uint32_t(uint16_t(value.type)));
    switch (value.type) {
    case FIELD_CSTRING:
      PutText(buf, value.text);
      break;
    case FIELD_VECTOR:
      PutFloat(buf, value.vector.x);
      PutFloat(buf, value.vector.y);
      PutFloat(buf, value.vector.z);
      break;
    case FIELD_HSCRIPT:
      PutU32(buf, value.instanceRef);
      break;
    case FIELD_FLOAT:
      PutFloat(buf, value.floatValue);
      break;
    default:
      PutU32(buf, uint32_t(value.intValue));
      break;
    }
  }
}

bool ReadVMState(CUtlBuffer &buf, SavedVMState &state) {
  Reader in{buf};
  if (in.U32() != kStateMagic)
    return false;
  const uint32_t nInstances = in.U32();
  if (!in.ok || nInstances > kMaxSavedItems)
    return false;
  for (uint32_t i = 0; in.ok && i < nInstances; ++i) {
    SavedVMInstance instance;
    instance.className = in.Text();
    instance.id = in.Text();
    state.instances.push_back(std::move(instance));
  }
  const uint32_t nValues = in.U32();
  if (!in.ok || nValues > kMaxSavedItems)
    return false;
  for (uint32_t i = 0; in.ok && i < nValues; ++i) {
    SavedVMValue value;
    value.key = in.Text();
    const uint32_t type = in.U32();
    value.type = int16_t(type);
    switch (type) {
    case FIELD_CSTRING:
      value.text = in.Text();
      break;
    case FIELD_VECTOR:
      value.vector.x = in.Float();
      value.vector.y = in.Float();
      value.vector.z = in.Float();
      break;
    case FIELD_HSCRIPT:
      value.instanceRef = in.U32();
      if (value.instanceRef > state.instances.size())
        return false;
      break;
    case FIELD_FLOAT:
      value.floatValue = in.Float();
      break;
    case FIELD_BOOLEAN: {
      // Written as 0 or 1; anything else is a damaged save.
      const uint32_t flag = in.U32();
      if (flag > 1)
        return false;
      value.intValue = int32_t(flag);
      break;
    }
    case FIELD_VOID:
    case FIELD_INTEGER:
    case FIELD_CHARACTER:
      value.intValue = int32_t(in.U32());
      break;
    default:
      return false;
    }
    state.values.push_back(std::move(value));
  }
  return in.ok;
}
