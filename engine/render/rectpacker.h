// Packs rectangles into one page, column by column, for the world-model
// atlas of the level build tools. Each rectangle goes in the leftmost window
// of columns whose tallest column is lowest; rectangles at least as large as
// one that already failed are refused at once. Not thread-safe.
#pragma once

class CRectPacker {
public:
  enum { MAX_COLUMNS = 2048 };

  // Starts an empty page of nWidth x nHeight (nWidth at most MAX_COLUMNS).
  // nUser is kept for the caller and not read. Always true.
  bool Reset(int nUser, int nWidth, int nHeight);
  // Places a w x h rectangle; true with its corner in *pX, *pY. A window
  // that is found but too tall still writes its corner before refusing.
  bool AddRect(int w, int h, int *pX, int *pY);
  // The page width and the highest row used, each rounded up to a power
  // of two (an empty page gives height 1).
  void GetMinimumDimensions(int *pWidth, int *pHeight) const;

  int GetAreaUsed() const { return m_nAreaUsed; }
  int GetUserValue() const { return m_nUser; }

private:
  void RecordFailure(int w, int h);

  int m_nUser = 0;
  int m_nPageWidth = 0;
  int m_nPageHeight = 0;
  // The last row used in each column; -1 while the column is empty.
  int m_ColumnHeight[MAX_COLUMNS] = {};
  int m_nAreaUsed = 0;
  // One past the highest row used; -1 while the page is empty.
  int m_nHighestTop = -1;
  // The smallest size that did not fit; anything at least this large in
  // both extents cannot fit either.
  int m_nMinFailedWidth = 0;
  int m_nMinFailedHeight = 0;
};
