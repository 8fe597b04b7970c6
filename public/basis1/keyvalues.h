// KeyValues: the tree that holds scripts, resource layouts, configuration
// and game data, and that modules pass to each other as structured messages.
// Each node has a name and either one typed value or a list of children.
//
// Ownership: whoever creates a root owns the tree and frees it with
// deleteThis(); children belong to their parent. Nodes come from the
// key-values system's node memory (mstdlib) and names are its symbols, so a
// tree may be built in one module and freed in another. deleteThis() also
// frees every following sibling: unlink a child with RemoveSubKey() before
// deleting it on its own.
//
// Lookups are by name without regard to ASCII case; a name may be a path of
// names separated by '/'. Typed getters return the caller's default for a
// missing key, and some convert the key in place (GetString of an int key
// turns it into a string key).
//
// Threads: a tree is used by one thread at a time. Text loading takes one
// process-wide recursive lock (includes and base files load under it).
//
// Text form: LoadFromBuffer / LoadFromFile / RecursiveSaveToFile (see
// keyvalues_text.cpp). Binary form: WriteAsBinary / ReadAsBinary (see
// keyvalues_binary.cpp). Every reader survives any input bytes.
#pragma once

#include "basis0/platform.h"
#include "color.h"
#include "mstdlib/ikeyvaluessystem.h"

class CUtlBuffer;
class IFileSystem;

// Answers a condition symbol such as "$WIN32" (the text keeps its '$').
using GetSymbolProc_t = bool (*)(const char *pKey);

class KeyValues {
public:
  // Data types; also the type byte of the binary form.
  enum types_t {
    TYPE_NONE = 0, // children, or nothing yet
    TYPE_STRING,
    TYPE_INT,
    TYPE_FLOAT,
    TYPE_PTR,
    TYPE_WSTRING,
    TYPE_COLOR,
    TYPE_UINT64,
    TYPE_NUMTYPES,
  };

  explicit KeyValues(const char *setName);
  KeyValues(const char *setName, const char *firstKey, const char *firstValue);
  KeyValues(const char *setName, const char *firstKey, const char16_t *firstValue);
  KeyValues(const char *setName, const char *firstKey, int firstValue);
  KeyValues(const char *setName, const char *firstKey, const char *firstValue, const char *secondKey,
            const char *secondValue);
  KeyValues(const char *setName, const char *firstKey, int firstValue, const char *secondKey,
            int secondValue);
  KeyValues(const KeyValues &) = delete;
  KeyValues &operator=(const KeyValues &) = delete;

  // Nodes live in the key-values system's memory.
  static void *operator new(size_t size);
  static void operator delete(void *mem);

  // Frees this key, its children and every following sibling.
  void deleteThis();

  // --- Naming ---------------------------------------------------------------

  // The name as set (case kept).
  const char *GetName() const;
  // The case-insensitive symbol of the name.
  int GetNameSymbol() const { return m_iKeyName == kNoSymbol ? INVALID_KEY_SYMBOL : int(m_iKeyName); }
  void SetName(const char *setName);

  // --- Lookup and traversal -------------------------------------------------

  // The key named by a name or a '/'-separated path below this one; null
  // when missing unless bCreate, which creates each missing part. A null or
  // empty name is this key.
  KeyValues *FindKey(const char *keyName, bool bCreate = false);
  // A direct child with the case-insensitive symbol.
  KeyValues *FindKey(int keySymbol) const;

  KeyValues *GetFirstSubKey() const { return m_pSub; }
  KeyValues *GetNextKey() const { return m_pPeer; }
  void SetNextKey(KeyValues *pDat) { m_pPeer = pDat; }
  // Only keys of type none (blocks and keys without a value).
  KeyValues *GetFirstTrueSubKey() const;
  KeyValues *GetNextTrueSubKey() const;
  // Only keys with a value type.
  KeyValues *GetFirstValue() const;
  KeyValues *GetNextValue() const;

  // A key that FindKey consults when a name is not found here.
  void ChainKeyValue(KeyValues *pChain) { m_pChain = pChain; }

  // Type of the named key; TYPE_NONE when it is missing.
  types_t GetDataType(const char *keyName = nullptr);
  // True when the named key is missing, or has type none and no children.
  bool IsEmpty(const char *keyName = nullptr);

  // --- Building -------------------------------------------------------------

  // Appends a key at the end of the children.
  void AddSubKey(KeyValues *pSubkey);
  // Unlinks a child without freeing it; its sibling link is cleared.
  void RemoveSubKey(KeyValues *pSubkey);
  // Appends a new child that inherits the escape-sequence setting.
  KeyValues *CreateKey(const char *keyName);
  // Appends a child named one more than the largest number among the
  // children's names (1 when there is none).
  KeyValues *CreateNewKey();
  // Quoted text of this key and of keys created under it uses backslash
  // escapes.
  void UsesEscapeSequences(bool state) { m_bHasEscapeSequences = state; }

  // --- Typed values by child name (a path; null for this key) --------------

  int GetInt(const char *keyName = nullptr, int defaultValue = 0);
  uint64 GetUint64(const char *keyName = nullptr, uint64 defaultValue = 0);
  float GetFloat(const char *keyName = nullptr, float defaultValue = 0.0f);
  // Int, float and 64-bit keys (and wide ones that convert) become string
  // keys holding the text returned.
  const char *GetString(const char *keyName = nullptr, const char *defaultValue = "");
  // String, int, float and 64-bit keys become wide-string keys.
  const char16_t *GetWString(const char *keyName = nullptr, const char16_t *defaultValue = u"");
  void *GetPtr(const char *keyName = nullptr, void *defaultValue = nullptr);
  Color GetColor(const char *keyName = nullptr, const Color &defaultColor = Color());

  // Each finds the key with creation and stores the value and its type.
  void SetString(const char *keyName, const char *value);
  void SetWString(const char *keyName, const char16_t *value);
  void SetInt(const char *keyName, int value);
  void SetUint64(const char *keyName, uint64 value);
  void SetFloat(const char *keyName, float value);
  void SetPtr(const char *keyName, void *value);
  void SetColor(const char *keyName, Color value);

  // --- Copying and deleting -------------------------------------------------

  // A deep copy of the name, type, value and children (not the chained key
  // nor the escape setting). The caller owns it.
  KeyValues *MakeCopy() const;
  // Makes the target's children a deep copy of this key's children; the
  // target's previous children are freed.
  void CopySubkeys(KeyValues *pParent) const;
  // Frees all children and the values; the type becomes none.
  void Clear();
  // Recursively renames children whose name ends in the suffix to the name
  // without it, replacing a sibling of that name. False for a null or empty
  // suffix or a key without children.
  bool ProcessResolutionKeys(const char *pResString);

  // --- Text form --------------------------------------------------------------

  // Reads a whole file through the file system; false when it cannot be
  // opened or read.
  bool LoadFromFile(IFileSystem *filesystem, const char *resourceName, const char *pathID = nullptr,
                    GetSymbolProc_t pfnEvaluateSymbolProc = nullptr);
  // Parses text into this key, its following siblings and their subtrees.
  // A text that starts with the UTF-16 byte-order mark FF FE is UTF-16 and
  // must end with a 16-bit zero. Errors are reported as warnings and
  // loading goes on; false only when the text cannot be taken at all.
  bool LoadFromBuffer(const char *resourceName, const char *pBuffer, IFileSystem *pFileSystem = nullptr,
                      const char *pPathID = nullptr, GetSymbolProc_t pfnEvaluateSymbolProc = nullptr);
  bool LoadFromBuffer(const char *resourceName, CUtlBuffer &buf, IFileSystem *pFileSystem = nullptr,
                      const char *pPathID = nullptr, GetSymbolProc_t pfnEvaluateSymbolProc = nullptr);
  // Text of a known size, as read from a file: UTF-16 (FF FE) or narrow.
  // Bytes from outside come through here, since nothing is read past nSize.
  bool LoadFromBytes(const char *resourceName, const char *pData, int nSize, IFileSystem *pFileSystem = nullptr,
                     const char *pPathID = nullptr, GetSymbolProc_t pfnEvaluateSymbolProc = nullptr);
  // Writes this key and its subtree (not its siblings) as text.
  bool SaveToFile(IFileSystem *filesystem, const char *resourceName, const char *pathID = nullptr);
  void RecursiveSaveToFile(CUtlBuffer &buf, int indentLevel);

  // A tree from one line: white-space separated words, "name value" pairs,
  // "{" and "}" for blocks, "#int#5" for an int and "#empty#" for "".
  static KeyValues *FromString(const char *pName, const char *pText);

  // --- Binary form ------------------------------------------------------------

  // This key and its following siblings into a binary buffer; false for a
  // text buffer, a buffer in an error state, or a failed write.
  bool WriteAsBinary(CUtlBuffer &buf);
  // Replaces this key and its following siblings; false for a text buffer,
  // a buffer in an error state, or bytes that are not a whole tree.
  bool ReadAsBinary(CUtlBuffer &buf);

private:
  // A node without a name yet, for a reader that names it from symbols it
  // already has.
  struct Unnamed {};
  explicit KeyValues(Unnamed) { Init(); }
  ~KeyValues();
  void Init();
  void SetNameSymbols(HKeySymbol caseInsensitive, HKeySymbol caseSensitive);
  void FreeValues();
  // Frees one node with its children (not its siblings), without recursion.
  static void DeleteSubtree(KeyValues *pKey);
  void CopyValueFrom(const KeyValues &src);
  void SetCaseSensitiveSymbol(HKeySymbol symbol);
  HKeySymbol GetCaseSensitiveSymbol() const;
  void SetStringValue(const char *value);
  void SetStringValue(const char *value, size_t length);
  void SetUint64Value(uint64 value);
  uint64 Uint64Value() const;
  // Appends to the children without walking a sibling list more than once.
  KeyValues *LastSubKey() const;
  KeyValues *FindDirectChild(const char *name, size_t length, bool bCreate);

  // The text reader works on the node's fields.
  friend class CKeyValuesTextReader;

  // Binary reading at a nesting depth.
  bool ReadAsBinaryAtDepth(CUtlBuffer &buf, int depth);

  // A symbol in 24 bits; all ones is "no symbol".
  static constexpr uint32 kNoSymbol = 0xFFFFFF;

  uint32 m_iKeyName : 24;              // case-insensitive symbol
  uint32 m_iKeyNameCaseSensitive1 : 8; // case-sensitive symbol, low 8 bits
  char *m_sValue;                      // string value, or the 8-byte block of TYPE_UINT64
  char16_t *m_wsValue;                 // wide-string value
  union {
    int m_iValue;
    float m_flValue;
    void *m_pValue; // a real pointer in memory; never stored on disk
    unsigned char m_Color[4];
  };
  char m_iDataType;
  char m_bHasEscapeSequences;
  uint16 m_iKeyNameCaseSensitive2; // case-sensitive symbol, high 16 bits
  KeyValues *m_pPeer;
  KeyValues *m_pSub;
  KeyValues *m_pChain;
};

// Nesting limit of every reader, so that hostile input cannot exhaust the
// stack; trees of the system's own files stay far below it.
#define KEYVALUES_MAX_DEPTH 256

// Frees a root tree held by std::unique_ptr (a module-level holder frees it
// when the module unloads).
struct KeyValuesDeleter {
  void operator()(KeyValues *pKeyValues) const {
    if (pKeyValues)
      pKeyValues->deleteThis();
  }
};
