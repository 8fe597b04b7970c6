// CUtlRBTree: the ordered container. A red-black tree whose nodes live in one
// CUtlMemory array and link to each other by index, with a free list of
// removed nodes; indices are stable handles for an element's life.
// Iteration is in the order of the less function; equal elements are kept,
// a new one after the old ones.
//
// Running out of node indices is fatal ("CUtlRBTree overflow!"), at 65535
// nodes for a 16-bit tree.
#pragma once

#include "basis0/dbg.h"
#include "basis1/utlmemory.h"

#include <type_traits>
#include <utility>

template <class I> struct UtlRBTreeLinks_t {
  I m_Left;
  I m_Right;
  I m_Parent;
  I m_Tag;
};

template <class T, class I> struct UtlRBTreeNode_t : UtlRBTreeLinks_t<I> { T m_Data; };

// The default ordering, by the type's operator<.
template <class T> struct CDefOps {
  static bool LessFunc(const T &lhs, const T &rhs) { return lhs < rhs; }
};
#define DefLessFunc(type) CDefOps<type>::LessFunc
// Orders a tree or map by its key type's operator<.
template <class C> void SetDefLessFunc(C &container) {
  container.SetLessFunc(CDefOps<typename C::KeyType_t>::LessFunc);
}

template <class T, class I = int, class L = bool (*)(const T &, const T &)> class CUtlRBTree {
public:
  using KeyType_t = T;
  using ElemType_t = T;
  using IndexType_t = I;
  using LessFunc_t = L;

  enum NodeColor_t { RED = 0, BLACK };

  constexpr CUtlRBTree(int growSize = 0, int initSize = 0, const L &lessfunc = L())
      : m_LessFunc(lessfunc), m_Elements(growSize, initSize), m_Root(InvalidIndex()), m_NumElements(0),
        m_FirstFree(InvalidIndex()), m_LastAlloc(InvalidIndex()), m_pElements(m_Elements.Base()) {}
  constexpr explicit CUtlRBTree(const L &lessfunc) : CUtlRBTree(0, 0, lessfunc) {}
  ~CUtlRBTree() { Purge(); }
  CUtlRBTree(const CUtlRBTree &) = delete;
  CUtlRBTree &operator=(const CUtlRBTree &) = delete;

  static constexpr I InvalidIndex() { return I(-1); }

  T &Element(I i) { return m_Elements[i].m_Data; }
  const T &Element(I i) const { return m_Elements[i].m_Data; }
  T &operator[](I i) { return Element(i); }
  const T &operator[](I i) const { return Element(i); }

  I Root() const { return m_Root; }
  I Parent(I i) const { return Links(i).m_Parent; }
  I LeftChild(I i) const { return Links(i).m_Left; }
  I RightChild(I i) const { return Links(i).m_Right; }
  bool IsRoot(I i) const { return i == m_Root; }
  bool IsLeaf(I i) const { return LeftChild(i) == InvalidIndex() && RightChild(i) == InvalidIndex(); }
  bool IsRed(I i) const { return Links(i).m_Tag == RED; }
  bool IsBlack(I i) const { return Links(i).m_Tag == BLACK; }

  int Count() const { return m_NumElements; }
  // One past the highest slot an element may use, for walks over all slots.
  int MaxElement() const { return m_Elements.NumAllocated(); }
  // A node in use: a slot taken whose left link is not on itself.
  bool IsValidIndex(I i) const {
    if (!m_Elements.IsIdxValid(i) || m_LastAlloc == InvalidIndex() || i > m_LastAlloc)
      return false;
    return LeftChild(i) != i;
  }

  void SetLessFunc(const L &lessfunc) { m_LessFunc = lessfunc; }
  const L &GetLessFunc() const { return m_LessFunc; }
  void EnsureCapacity(int num) {
    m_Elements.EnsureCapacity(num);
    ResetDbgInfo();
  }

  // Adds a copy of insert after every element equal to it; returns its index.
  I Insert(const T &insert) {
    // The source may be an element of this tree, which moves when it grows.
    if (m_Elements.Contains(&insert)) {
      T copy(insert);
      return Insert(copy);
    }
    Assert(HasLessFunc());
    I parent = InvalidIndex();
    bool leftchild = false;
    for (I current = m_Root; current != InvalidIndex();) {
      parent = current;
      leftchild = m_LessFunc(insert, Element(current));
      current = leftchild ? LeftChild(current) : RightChild(current);
    }
    I node = InsertAt(parent, leftchild);
    CopyConstruct(&Element(node), insert);
    return node;
  }
  // The index of an element equal to insert, inserting one when there is none.
  I InsertIfNotFound(const T &insert) {
    I found = Find(insert);
    return found != InvalidIndex() ? found : Insert(insert);
  }

  // An element equal to search (the first met from the root), or invalid.
  I Find(const T &search) const {
    Assert(HasLessFunc());
    I current = m_Root;
    while (current != InvalidIndex()) {
      if (m_LessFunc(search, Element(current)))
        current = LeftChild(current);
      else if (m_LessFunc(Element(current), search))
        current = RightChild(current);
      else
        break;
    }
    return current;
  }
  bool HasElement(const T &search) const { return Find(search) != InvalidIndex(); }

  // Takes node i out, destroys its element and frees the node.
  void RemoveAt(I i) {
    if (i == InvalidIndex())
      return;
    Assert(IsValidIndex(i));
    Unlink(i);
    Destruct(&Element(i));
    FreeNode(i);
    --m_NumElements;
  }
  bool Remove(const T &search) {
    I i = Find(search);
    if (i == InvalidIndex())
      return false;
    RemoveAt(i);
    return true;
  }

  // Frees every node in slot order, so the highest slot is reused first.
  void RemoveAll() {
    if (m_LastAlloc != InvalidIndex()) {
      for (int i = 0; i <= int(m_LastAlloc); ++i) {
        if (IsValidIndex(I(i))) {
          Destruct(&Element(I(i)));
          FreeNode(I(i));
        }
      }
    }
    m_Root = InvalidIndex();
    m_NumElements = 0;
  }
  void Purge() {
    RemoveAll();
    m_Elements.Purge();
    m_FirstFree = InvalidIndex();
    m_LastAlloc = InvalidIndex();
    ResetDbgInfo();
  }

  I FirstInorder() const { return Extreme(m_Root, &Links_t::m_Left); }
  I LastInorder() const { return Extreme(m_Root, &Links_t::m_Right); }
  I NextInorder(I i) const { return Step(i, &Links_t::m_Left, &Links_t::m_Right); }
  I PrevInorder(I i) const { return Step(i, &Links_t::m_Right, &Links_t::m_Left); }

  // Checks the links, the order, the colours and the black heights; for
  // tests and debugging.
  bool IsValid() const {
    if (m_Root == InvalidIndex())
      return m_NumElements == 0;
    if (Parent(m_Root) != InvalidIndex() || !IsBlack(m_Root))
      return false;
    int count = 0;
    if (BlackHeight(m_Root, count) < 0 || count != m_NumElements)
      return false;
    for (I i = FirstInorder(), next; i != InvalidIndex(); i = next) {
      next = NextInorder(i);
      if (next != InvalidIndex() && m_LessFunc(Element(next), Element(i)))
        return false;
    }
    return true;
  }

private:
  using Links_t = UtlRBTreeLinks_t<I>;
  using Node_t = UtlRBTreeNode_t<T, I>;

  // What the links of the invalid index read as: an empty black leaf.
  static constexpr Links_t s_Sentinel = {I(-1), I(-1), I(-1), I(BLACK)};

  const Links_t &Links(I i) const { return i != InvalidIndex() ? m_Elements[i] : s_Sentinel; }
  Links_t &Links(I i) {
    Assert(i != InvalidIndex());
    return m_Elements[i];
  }
  void SetParent(I i, I parent) { Links(i).m_Parent = parent; }
  void SetLeftChild(I i, I child) { Links(i).m_Left = child; }
  void SetRightChild(I i, I child) { Links(i).m_Right = child; }
  void SetColor(I i, NodeColor_t color) { Links(i).m_Tag = I(color); }
  bool IsLeftChild(I i) const { return LeftChild(Parent(i)) == i; }
  // Points the link that led to old (a child link of its parent, or the
  // root) at replacement.
  void ReplaceChild(I old, I replacement) {
    if (IsRoot(old))
      m_Root = replacement;
    else if (IsLeftChild(old))
      SetLeftChild(Parent(old), replacement);
    else
      SetRightChild(Parent(old), replacement);
  }

  bool HasLessFunc() const {
    if constexpr (std::is_constructible_v<bool, const L &>)
      return bool(m_LessFunc);
    else
      return true;
  }

  // A free node first, else the slot after the last one taken.
  I NewNode() {
    I elem;
    if (m_FirstFree != InvalidIndex()) {
      elem = m_FirstFree;
      m_FirstFree = RightChild(elem);
    } else {
      const int next = m_LastAlloc == InvalidIndex() ? 0 : int(m_LastAlloc) + 1;
      if (next >= m_Elements.NumAllocated()) {
        m_Elements.Grow();
        ResetDbgInfo();
        if (next >= m_Elements.NumAllocated())
          Error("CUtlRBTree overflow!\n");
      }
      elem = m_LastAlloc = I(next);
    }
    return elem;
  }
  // A free node has its left link on itself; its right link chains the
  // free list.
  void FreeNode(I i) {
    SetLeftChild(i, i);
    SetRightChild(i, m_FirstFree);
    m_FirstFree = i;
  }

  I InsertAt(I parent, bool leftchild) {
    I i = NewNode();
    SetParent(i, parent);
    SetLeftChild(i, InvalidIndex());
    SetRightChild(i, InvalidIndex());
    SetColor(i, RED);
    if (parent == InvalidIndex())
      m_Root = i;
    else if (leftchild)
      SetLeftChild(parent, i);
    else
      SetRightChild(parent, i);
    ++m_NumElements;
    InsertRebalance(i);
    return i;
  }

  // Rotates the child on side `up` of elem up into elem's place; `down` is
  // the other side. Left rotation: up = right.
  void Rotate(I elem, I Links_t::*up, I Links_t::*down) {
    const I child = Links(elem).*up;
    const I grandchild = Links(child).*down;
    Links(elem).*up = grandchild;
    if (grandchild != InvalidIndex())
      SetParent(grandchild, elem);
    ReplaceChild(elem, child);
    SetParent(child, Parent(elem));
    Links(child).*down = elem;
    SetParent(elem, child);
  }

  void InsertRebalance(I elem) {
    while (!IsRoot(elem) && IsRed(Parent(elem))) {
      I parent = Parent(elem);
      I grandparent = Parent(parent);
      // The sides relative to the parent's place under the grandparent.
      const bool parentIsLeft = IsLeftChild(parent);
      I Links_t::*const near = parentIsLeft ? &Links_t::m_Left : &Links_t::m_Right;
      I Links_t::*const far = parentIsLeft ? &Links_t::m_Right : &Links_t::m_Left;
      const I uncle = Links(grandparent).*far;
      if (IsRed(uncle)) {
        SetColor(parent, BLACK);
        SetColor(uncle, BLACK);
        SetColor(grandparent, RED);
        elem = grandparent;
        continue;
      }
      if (elem == Links(parent).*far) {
        elem = parent;
        Rotate(elem, far, near);
        parent = Parent(elem);
        grandparent = Parent(parent);
      }
      SetColor(parent, BLACK);
      SetColor(grandparent, RED);
      Rotate(grandparent, near, far);
    }
    SetColor(m_Root, BLACK);
  }

  // Classic red-black deletion. A node with two children is replaced by its
  // in-order successor, which takes over its links, colour and position.
  void Unlink(I z) {
    I y = z; // the node leaving its place
    I x;     // the child that moves up into it
    I xParent;
    if (LeftChild(z) == InvalidIndex()) {
      x = RightChild(z);
    } else if (RightChild(z) == InvalidIndex()) {
      x = LeftChild(z);
    } else {
      y = Extreme(RightChild(z), &Links_t::m_Left);
      x = RightChild(y);
    }
    NodeColor_t removedColor;
    if (y != z) {
      SetParent(LeftChild(z), y);
      SetLeftChild(y, LeftChild(z));
      if (y != RightChild(z)) {
        xParent = Parent(y);
        if (x != InvalidIndex())
          SetParent(x, xParent);
        SetLeftChild(xParent, x);
        SetRightChild(y, RightChild(z));
        SetParent(RightChild(z), y);
      } else {
        xParent = y;
      }
      ReplaceChild(z, y);
      SetParent(y, Parent(z));
      removedColor = NodeColor_t(Links(y).m_Tag);
      Links(y).m_Tag = Links(z).m_Tag;
    } else {
      xParent = Parent(z);
      if (x != InvalidIndex())
        SetParent(x, xParent);
      ReplaceChild(z, x);
      removedColor = NodeColor_t(Links(z).m_Tag);
    }
    if (removedColor == BLACK)
      RemoveRebalance(x, xParent);
  }

  // Restores the black heights after a black node left the place now held
  // by x (possibly empty) under xParent.
  void RemoveRebalance(I x, I xParent) {
    while (x != m_Root && IsBlack(x)) {
      const bool xIsLeft = x == LeftChild(xParent);
      I Links_t::*const near = xIsLeft ? &Links_t::m_Left : &Links_t::m_Right;
      I Links_t::*const far = xIsLeft ? &Links_t::m_Right : &Links_t::m_Left;
      I sibling = Links(xParent).*far;
      if (IsRed(sibling)) {
        SetColor(sibling, BLACK);
        SetColor(xParent, RED);
        Rotate(xParent, far, near);
        sibling = Links(xParent).*far;
      }
      if (IsBlack(Links(sibling).*near) && IsBlack(Links(sibling).*far)) {
        SetColor(sibling, RED);
        x = xParent;
        xParent = Parent(x);
        continue;
      }
      if (IsBlack(Links(sibling).*far)) {
        SetColor(Links(sibling).*near, BLACK);
        SetColor(sibling, RED);
        Rotate(sibling, near, far);
        sibling = Links(xParent).*far;
      }
      SetColor(sibling, NodeColor_t(Links(xParent).m_Tag));
      SetColor(xParent, BLACK);
      SetColor(Links(sibling).*far, BLACK);
      Rotate(xParent, far, near);
      x = m_Root;
    }
    if (x != InvalidIndex())
      SetColor(x, BLACK);
  }

  // The last node reached by following side from i.
  I Extreme(I i, I Links_t::*side) const {
    if (i == InvalidIndex())
      return i;
    while (Links(i).*side != InvalidIndex())
      i = Links(i).*side;
    return i;
  }
  // In-order step towards `ahead`: the `behind`-most node of the subtree on
  // that side, else the first ancestor reached from the `behind` side.
  I Step(I i, I Links_t::*behind, I Links_t::*ahead) const {
    Assert(IsValidIndex(i));
    if (Links(i).*ahead != InvalidIndex())
      return Extreme(Links(i).*ahead, behind);
    I parent = Parent(i);
    while (parent != InvalidIndex() && Links(parent).*ahead == i) {
      i = parent;
      parent = Parent(i);
    }
    return parent;
  }

  // Black height of the subtree, or -1 when a rule is broken; counts nodes.
  int BlackHeight(I i, int &count) const {
    if (i == InvalidIndex())
      return 1;
    ++count;
    const I left = LeftChild(i), right = RightChild(i);
    if ((left != InvalidIndex() && Parent(left) != i) || (right != InvalidIndex() && Parent(right) != i))
      return -1;
    if (IsRed(i) && (IsRed(left) || IsRed(right)))
      return -1;
    const int lh = BlackHeight(left, count), rh = BlackHeight(right, count);
    if (lh < 0 || lh != rh)
      return -1;
    return lh + (IsBlack(i) ? 1 : 0);
  }

  void ResetDbgInfo() { m_pElements = m_Elements.Base(); }

  L m_LessFunc;
  CUtlMemory<Node_t, I> m_Elements;
  I m_Root;
  int m_NumElements;
  I m_FirstFree;
  I m_LastAlloc;
  // Only for debuggers: the nodes as an array.
  Node_t *m_pElements;
};
