// KeyValues nodes: construction, names, lookup, building, copying and
// deleting. Typed values are in keyvalues_values.cpp.
#include "basis1/keyvalues.h"

#include "basis1/strtools.h"
#include "keyvalues_local.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Chained keys are followed at most this far, so a loop of chains cannot
// hang a lookup.
constexpr int kMaxChainHops = 64;

} // namespace

void *KeyValues::operator new(size_t size) { return KeyValuesMemory()->AllocKeyValuesMemory(int(size)); }

void KeyValues::operator delete(void *mem) { KeyValuesMemory()->FreeKeyValuesMemory(mem); }

void KeyValues::Init() {
  m_iKeyName = kNoSymbol;
  m_iKeyNameCaseSensitive1 = kNoSymbol & 0xFF;
  m_iKeyNameCaseSensitive2 = uint16(kNoSymbol >> 8);
  m_sValue = nullptr;
  m_wsValue = nullptr;
  m_pValue = nullptr;
  m_iDataType = TYPE_NONE;
  m_bHasEscapeSequences = false;
  m_pPeer = nullptr;
  m_pSub = nullptr;
  m_pChain = nullptr;
}

KeyValues::KeyValues(const char *setName) {
  Init();
  SetName(setName);
}

KeyValues::KeyValues(const char *setName, const char *firstKey, const char *firstValue) : KeyValues(setName) {
  SetString(firstKey, firstValue);
}

KeyValues::KeyValues(const char *setName, const char *firstKey, const char16_t *firstValue)
    : KeyValues(setName) {
  SetWString(firstKey, firstValue);
}

KeyValues::KeyValues(const char *setName, const char *firstKey, int firstValue) : KeyValues(setName) {
  SetInt(firstKey, firstValue);
}

KeyValues::KeyValues(const char *setName, const char *firstKey, const char *firstValue, const char *secondKey,
                     const char *secondValue)
    : KeyValues(setName) {
  SetString(firstKey, firstValue);
  SetString(secondKey, secondValue);
}

KeyValues::KeyValues(const char *setName, const char *firstKey, int firstValue, const char *secondKey,
                     int secondValue)
    : KeyValues(setName) {
  SetInt(firstKey, firstValue);
  SetInt(secondKey, secondValue);
}

KeyValues::~KeyValues() { FreeValues(); }

void KeyValues::FreeValues() {
  // Most nodes of a parsed tree hold a number or a block, not text: no call
  // into the system for those.
  if (m_sValue)
    KeyValuesMemory()->FreeKeyValuesMemory(m_sValue);
  m_sValue = nullptr;
  delete[] m_wsValue;
  m_wsValue = nullptr;
}

void KeyValues::DeleteSubtree(KeyValues *pKey) {
  // Nodes are freed in the order a parse builds them (a node, then its
  // children, then its next sibling), so a tree parsed after this one is
  // handed the same blocks in the same order and stays laid out in memory as
  // it is read. The siblings still to come sit on a small stack; past its
  // depth they are put behind the last child instead, so any depth is freed
  // without recursion.
  constexpr int kStackDepth = 64;
  KeyValues *resume[kStackDepth];
  int depth = 0;
  pKey->m_pPeer = nullptr;
  KeyValues *work = pKey;
  while (work) {
    KeyValues *node = work;
    work = node->m_pPeer;
    if (KeyValues *child = node->m_pSub) {
      if (work && depth < kStackDepth) {
        resume[depth++] = work;
      } else if (work) {
        KeyValues *last = child;
        while (last->m_pPeer)
          last = last->m_pPeer;
        last->m_pPeer = work;
      }
      work = child;
    } else if (!work && depth > 0) {
      work = resume[--depth];
    }
    delete node;
  }
}

void KeyValues::deleteThis() {
  KeyValues *peer = m_pPeer;
  m_pPeer = nullptr;
  // The following siblings, up to the end or until the list comes back here.
  while (peer && peer != this) {
    KeyValues *next = peer->m_pPeer;
    DeleteSubtree(peer);
    peer = next;
  }
  DeleteSubtree(this);
}

// --- Naming -------------------------------------------------------------------

void KeyValues::SetCaseSensitiveSymbol(HKeySymbol symbol) {
  const uint32 bits = symbol == INVALID_KEY_SYMBOL ? kNoSymbol : uint32(symbol) & kNoSymbol;
  m_iKeyNameCaseSensitive1 = bits & 0xFF;
  m_iKeyNameCaseSensitive2 = uint16(bits >> 8);
}

HKeySymbol KeyValues::GetCaseSensitiveSymbol() const {
  const uint32 bits = m_iKeyNameCaseSensitive1 | uint32(m_iKeyNameCaseSensitive2) << 8;
  return bits == kNoSymbol ? INVALID_KEY_SYMBOL : HKeySymbol(bits);
}

const char *KeyValues::GetName() const {
  return KeyValuesSystem()->GetStringForSymbol(GetCaseSensitiveSymbol());
}

void KeyValues::SetName(const char *setName) {
  HKeySymbol caseless = INVALID_KEY_SYMBOL;
  const HKeySymbol exact =
      KeyValuesSystem()->GetSymbolForStringCaseSensitive(caseless, setName ? setName : "");
  SetNameSymbols(caseless, exact);
}

void KeyValues::SetNameSymbols(HKeySymbol caseInsensitive, HKeySymbol caseSensitive) {
  m_iKeyName = caseInsensitive == INVALID_KEY_SYMBOL ? kNoSymbol : uint32(caseInsensitive) & kNoSymbol;
  SetCaseSensitiveSymbol(caseSensitive);
}

// --- Lookup -------------------------------------------------------------------

KeyValues *KeyValues::FindKey(int keySymbol) const {
  if (keySymbol == INVALID_KEY_SYMBOL)
    return nullptr;
  for (KeyValues *dat = m_pSub; dat; dat = dat->m_pPeer)
    if (int(dat->m_iKeyName) == keySymbol)
      return dat;
  return nullptr;
}

KeyValues *KeyValues::LastSubKey() const {
  KeyValues *last = m_pSub;
  while (last && last->m_pPeer)
    last = last->m_pPeer;
  return last;
}

KeyValues *KeyValues::FindDirectChild(const char *name, size_t length, bool bCreate) {
  // The last component is used in place; others are copied out of the path
  // whole, whatever their length.
  std::string copy;
  const char *component = name;
  if (name[length] != 0) {
    copy.assign(name, length);
    component = copy.c_str();
  }
  const HKeySymbol symbol = KeyValuesSystem()->GetSymbolForString(component, bCreate);
  if (symbol == INVALID_KEY_SYMBOL)
    return nullptr;
  if (KeyValues *dat = FindKey(symbol))
    return dat;
  int hops = 0;
  for (KeyValues *chain = m_pChain; chain && hops < kMaxChainHops; chain = chain->m_pChain, ++hops)
    if (KeyValues *dat = chain->FindKey(symbol))
      return dat;
  if (!bCreate)
    return nullptr;

  KeyValues *dat = new KeyValues(component);
  dat->UsesEscapeSequences(m_bHasEscapeSequences != 0);
  if (KeyValues *last = LastSubKey())
    last->m_pPeer = dat;
  else
    m_pSub = dat;
  m_iDataType = TYPE_NONE;
  return dat;
}

KeyValues *KeyValues::FindKey(const char *keyName, bool bCreate) {
  if (!keyName)
    return this;
  // One component at a time, so that a long path costs no stack.
  KeyValues *key = this;
  const char *p = keyName;
  while (key && *p) {
    const char *slash = strchr(p, '/');
    const size_t length = slash ? size_t(slash - p) : strlen(p);
    key = key->FindDirectChild(p, length, bCreate);
    if (!slash)
      break;
    p = slash + 1;
  }
  return key;
}

KeyValues *KeyValues::GetFirstTrueSubKey() const {
  KeyValues *ret = m_pSub;
  while (ret && ret->m_iDataType != TYPE_NONE)
    ret = ret->m_pPeer;
  return ret;
}

KeyValues *KeyValues::GetNextTrueSubKey() const {
  KeyValues *ret = m_pPeer;
  while (ret && ret->m_iDataType != TYPE_NONE)
    ret = ret->m_pPeer;
  return ret;
}

KeyValues *KeyValues::GetFirstValue() const {
  KeyValues *ret = m_pSub;
  while (ret && ret->m_iDataType == TYPE_NONE)
    ret = ret->m_pPeer;
  return ret;
}

KeyValues *KeyValues::GetNextValue() const {
  KeyValues *ret = m_pPeer;
  while (ret && ret->m_iDataType == TYPE_NONE)
    ret = ret->m_pPeer;
  return ret;
}

KeyValues::types_t KeyValues::GetDataType(const char *keyName) {
  KeyValues *dat = FindKey(keyName, false);
  return dat ? types_t(dat->m_iDataType) : TYPE_NONE;
}

bool KeyValues::IsEmpty(const char *keyName) {
  KeyValues *dat = FindKey(keyName, false);
  return !dat || (dat->m_iDataType == TYPE_NONE && !dat->m_pSub);
}

// --- Building -----------------------------------------------------------------

void KeyValues::AddSubKey(KeyValues *pSubkey) {
  Assert(pSubkey && pSubkey != this);
  if (KeyValues *last = LastSubKey())
    last->m_pPeer = pSubkey;
  else
    m_pSub = pSubkey;
}

void KeyValues::RemoveSubKey(KeyValues *pSubkey) {
  if (!pSubkey)
    return;
  if (m_pSub == pSubkey) {
    m_pSub = pSubkey->m_pPeer;
  } else {
    for (KeyValues *dat = m_pSub; dat; dat = dat->m_pPeer) {
      if (dat->m_pPeer == pSubkey) {
        dat->m_pPeer = pSubkey->m_pPeer;
        break;
      }
    }
  }
  pSubkey->m_pPeer = nullptr;
}

KeyValues *KeyValues::CreateKey(const char *keyName) {
  KeyValues *dat = new KeyValues(keyName);
  dat->UsesEscapeSequences(m_bHasEscapeSequences != 0);
  AddSubKey(dat);
  return dat;
}

KeyValues *KeyValues::CreateNewKey() {
  int64 largest = 0;
  for (KeyValues *dat = m_pSub; dat; dat = dat->m_pPeer) {
    // The C library's atoi, without its undefined overflow.
    const int value = int(strtol(dat->GetName(), nullptr, 10));
    if (value > largest)
      largest = value;
  }
  char name[32];
  Q_snprintf(name, sizeof(name), "%lld", static_cast<long long>(largest + 1));
  return CreateKey(name);
}

// --- Copying and deleting -----------------------------------------------------

KeyValues *KeyValues::MakeCopy() const {
  KeyValues *copy = new KeyValues(nullptr);
  copy->m_iKeyName = m_iKeyName;
  copy->m_iKeyNameCaseSensitive1 = m_iKeyNameCaseSensitive1;
  copy->m_iKeyNameCaseSensitive2 = m_iKeyNameCaseSensitive2;
  copy->CopyValueFrom(*this);
  KeyValues *last = nullptr;
  for (const KeyValues *sub = m_pSub; sub; sub = sub->m_pPeer) {
    KeyValues *subCopy = sub->MakeCopy();
    if (last)
      last->m_pPeer = subCopy;
    else
      copy->m_pSub = subCopy;
    last = subCopy;
  }
  return copy;
}

void KeyValues::CopySubkeys(KeyValues *pParent) const {
  if (!pParent)
    return;
  // Copy first: this key may itself be one of the children replaced.
  KeyValues *head = nullptr, *last = nullptr;
  for (const KeyValues *sub = m_pSub; sub; sub = sub->m_pPeer) {
    KeyValues *subCopy = sub->MakeCopy();
    if (last)
      last->m_pPeer = subCopy;
    else
      head = subCopy;
    last = subCopy;
  }
  // The previous children are freed rather than dropped and leaked.
  if (pParent->m_pSub)
    pParent->m_pSub->deleteThis();
  pParent->m_pSub = head;
}

void KeyValues::Clear() {
  if (m_pSub)
    m_pSub->deleteThis();
  m_pSub = nullptr;
  FreeValues();
  m_iDataType = TYPE_NONE;
}

bool KeyValues::ProcessResolutionKeys(const char *pResString) {
  if (!pResString || !pResString[0] || !m_pSub)
    return false;
  const int suffixLength = Q_strlen(pResString);
  for (KeyValues *sub = m_pSub; sub; sub = sub->m_pPeer) {
    sub->ProcessResolutionKeys(pResString);

    const char *name = sub->GetName();
    const int length = Q_strlen(name);
    // Names of 128 characters or more are left alone, as a cut copy could
    // end in the suffix by accident.
    if (length >= 128 || length < suffixLength || Q_stricmp(name + length - suffixLength, pResString) != 0)
      continue;
    char base[128];
    Q_strncpy(base, name, length - suffixLength + 1);
    // Only a sibling is replaced, never a key reached through a chain.
    if (KeyValues *replaced = FindKey(KeyValuesSystem()->GetSymbolForString(base, false))) {
      RemoveSubKey(replaced);
      replaced->deleteThis();
    }
    sub->SetName(base);
  }
  return true;
}
