// A precache slot: what one index of a model, sound, generic or decal
// precache table stands for, with a count of its uses. The game server's
// tables and the client state's mirrors of them are arrays of these. Plain
// value, main thread only.
#pragma once

#include <cstdint>

struct model_t;
class CSfxTable;

constexpr int MAX_MODELS = 1024;     // model precache slots
constexpr int MAX_GENERIC = 512;     // generic resource slots
constexpr int MAX_SOUNDS = 8192;     // sound slots
constexpr int MAX_BASE_DECALS = 512; // decal slots

// Flags in the one byte of user data of a precache table entry.
constexpr int RES_FATALIFMISSING = 1 << 0; // the client cannot go on without it
constexpr int RES_PRELOAD = 1 << 1;        // load it at level start

// The flags as the precache listings print them.
inline const char *PrecacheFlagsText(int flags) {
  switch (flags & (RES_FATALIFMISSING | RES_PRELOAD)) {
  case RES_FATALIFMISSING:
    return "RES_FATALIFMISSING";
  case RES_PRELOAD:
    return "RES_PRELOAD";
  case RES_FATALIFMISSING | RES_PRELOAD:
    return "RES_FATALIFMISSING | RES_PRELOAD";
  default:
    return "None";
  }
}

class CPrecacheItem {
public:
  enum Kind { TYPE_UNK = 0, TYPE_MODEL = 1, TYPE_SOUND = 2, TYPE_GENERIC = 3, TYPE_DECAL = 4 };

  // Setting a value stores its kind; a value (not none) restarts the use
  // count.
  void SetModel(model_t *pModel) { Set(TYPE_MODEL, pModel); }
  void SetSound(CSfxTable *pSound) { Set(TYPE_SOUND, pSound); }
  // The game server keeps a sound's name, the client its loaded sound; an
  // item holds one or the other.
  void SetSoundName(const char *pName) { Set(TYPE_SOUND, pName); }
  void SetGeneric(const char *pName) { Set(TYPE_GENERIC, pName); }
  void SetDecal(const char *pName) { Set(TYPE_DECAL, pName); }

  // Reading the model or sound counts a use when there is one.
  model_t *GetModel() {
    if (GetKind() != TYPE_MODEL || !m_pValue)
      return nullptr;
    Use();
    return static_cast<model_t *>(const_cast<void *>(m_pValue));
  }
  CSfxTable *GetSound() {
    if (GetKind() != TYPE_SOUND || !m_pValue)
      return nullptr;
    Use();
    return static_cast<CSfxTable *>(const_cast<void *>(m_pValue));
  }
  const char *GetSoundName() const {
    return GetKind() == TYPE_SOUND ? static_cast<const char *>(m_pValue) : nullptr;
  }
  const char *GetGeneric() const {
    return GetKind() == TYPE_GENERIC ? static_cast<const char *>(m_pValue) : nullptr;
  }
  const char *GetDecal() const {
    return GetKind() == TYPE_DECAL ? static_cast<const char *>(m_pValue) : nullptr;
  }

  // Without counting a use.
  bool HasModel() const { return GetKind() == TYPE_MODEL && m_pValue; }
  int GetKind() const { return int(m_Word & 7u); }
  int GetReferenceCount() const { return int(m_Word >> 3); }
  // Use times are not kept; both read 0.
  float GetFirstReference() const { return 0.0f; }
  float GetMostRecentReference() const { return 0.0f; }

private:
  void Set(Kind kind, const void *pValue) {
    m_pValue = pValue;
    m_Word = pValue ? uint32_t(kind) : (m_Word & ~7u) | uint32_t(kind);
  }
  void Use() { m_Word += 8; }

  uint32_t m_Word = TYPE_UNK; // kind in the low 3 bits, uses above
  const void *m_pValue = nullptr;
};
