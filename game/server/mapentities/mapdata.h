// Reading a level's entity text: the tokenizer and the cursor over one
// entity block ("{", key/value pairs, "}"). The text comes from the map
// file, so every reader stops cleanly at the end of the text or of the
// block, whatever the bytes. Main (server) thread only.
#pragma once

// Token buffers hold 2,047 characters and the terminator.
constexpr int MAPKEY_MAXLENGTH = 2048;

// Reads one token into newToken: a quoted text, one of the break
// characters "{}()'", or a run up to a separator (a byte of 32 or below)
// or break character; "//" comments run to the end of the line. Returns
// the position after the token, or null at the end of the text.
const char *MapEntity_ParseToken(const char *data, char *newToken);
// The position after the "}" that closes the current block (nested blocks
// counted), or null at the end of the text.
const char *MapEntity_SkipToEndOfEntity(const char *pEntData, char *pWorkBuffer);

// A cursor over one block, which starts just after its "{".
class CEntityMapData {
public:
  explicit CEntityMapData(const char *entBlock, int nEntBlockSize = -1)
      : m_pEntData(entBlock), m_nEntDataSize(nEntBlockSize), m_pCurrentKey(entBlock) {}

  // The value of the first key equal (case-sensitive) to keyName.
  bool ExtractValue(const char *keyName, char *value);
  // Pairs in text order; false at the block's end or on a broken block
  // (with a warning).
  bool GetFirstKey(char *keyName, char *value);
  bool GetNextKey(char *keyName, char *value);
  int GetNumberOfKeys();

  const char *CurrentBufferPosition() const { return m_pCurrentKey; }
  void SetCurrentBufferPosition(const char *pPos) { m_pCurrentKey = pPos; }

private:
  const char *m_pEntData;
  int m_nEntDataSize; // -1 when not given
  const char *m_pCurrentKey;
};
