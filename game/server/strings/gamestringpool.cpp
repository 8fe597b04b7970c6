// The game string pool and its game system.
#include "strings/gamestringpool.h"

#include "gamesystems/igamesystem.h"

#include "basis0/dbg.h"
#include "basis1/convar.h"
#include "basis1/stringpool.h"
#include "basis1/utlvector.h"

namespace {

class CGameStringPool final : public CBaseGameSystem {
public:
  CGameStringPool() : CBaseGameSystem("CGameStringPool") {}
  ~CGameStringPool() override { FreeAll(); }

  void LevelShutdownPostEntity() override { FreeAll(); }

  string_t Alloc(const char *pszValue) {
    if (!pszValue || !*pszValue)
      return NULL_STRING;
    return string_t::FromPooled(m_Pool.Allocate(pszValue));
  }
  string_t Find(const char *pszValue) const {
    return pszValue && *pszValue ? string_t::FromPooled(m_Pool.Find(pszValue)) : NULL_STRING;
  }
  // The text leaves the set but stays readable until the pool is emptied,
  // since entities may still hold its pointer.
  void Remove(const char *pszValue) {
    if (char *pText = m_Pool.Detach(pszValue))
      m_DeferredFree.AddToTail(pText);
  }
  unsigned int Generation() const { return m_nGeneration; }

  void Dump() const {
    int n = 0;
    for (auto i = m_Pool.First(); i != CStringPool::InvalidIndex(); i = m_Pool.Next(i), ++n)
      Msg("  %d (0x%p) : %s\n", n, static_cast<const void *>(m_Pool.String(i)), m_Pool.String(i));
    Msg("\n");
    Msg("Size:  %d items\n", m_Pool.Count());
  }

private:
  void FreeAll() {
    m_Pool.FreeAll();
    for (char *pText : m_DeferredFree)
      delete[] pText;
    m_DeferredFree.Purge();
    ++m_nGeneration;
  }

  CStringPool m_Pool{true};
  CUtlVector<char *> m_DeferredFree;
  unsigned int m_nGeneration = 0;
};

CGameStringPool g_GameStringPool;

ConCommand dumpgamestringtable(
    "dumpgamestringtable", [] { g_GameStringPool.Dump(); },
    "Dump the contents of the game string table to the console.", FCVAR_CHEAT);

} // namespace

string_t AllocPooledString(const char *pszValue) { return g_GameStringPool.Alloc(pszValue); }
string_t FindPooledString(const char *pszValue) { return g_GameStringPool.Find(pszValue); }
void RemovePooledString(const char *pszValue) { g_GameStringPool.Remove(pszValue); }
unsigned int GameStringPoolGeneration() { return g_GameStringPool.Generation(); }
IGameSystem *GameStringSystem() { return &g_GameStringPool; }
