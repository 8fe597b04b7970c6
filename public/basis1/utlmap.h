// CUtlMap: keys and values in a CUtlRBTree ordered by the keys' less
// function. Insert never looks for an existing key: a second insert of a key
// adds a second node after the first. Indices are stable handles.
#pragma once

#include "basis0/dbg.h"
#include "basis1/utlrbtree.h"

template <class K, class V, class I = int> class CUtlMap {
public:
  using KeyType_t = K;
  using ElemType_t = V;
  using IndexType_t = I;
  using LessFunc_t = bool (*)(const K &, const K &);

  struct Node_t {
    K key;
    V elem;
  };

  // Orders nodes by key with the map's less function.
  class CKeyLess {
  public:
    constexpr CKeyLess(LessFunc_t lessFunc = nullptr) : m_LessFunc(lessFunc) {}
    bool operator()(const Node_t &lhs, const Node_t &rhs) const { return m_LessFunc(lhs.key, rhs.key); }
    explicit operator bool() const { return m_LessFunc != nullptr; }
    LessFunc_t m_LessFunc;
  };
  using CTree = CUtlRBTree<Node_t, I, CKeyLess>;

  constexpr CUtlMap(int growSize = 0, int initSize = 0, LessFunc_t lessfunc = nullptr)
      : m_Tree(growSize, initSize, CKeyLess(lessfunc)) {}
  constexpr explicit CUtlMap(LessFunc_t lessfunc) : m_Tree(CKeyLess(lessfunc)) {}

  static constexpr I InvalidIndex() { return CTree::InvalidIndex(); }

  V &Element(I i) { return m_Tree.Element(i).elem; }
  const V &Element(I i) const { return m_Tree.Element(i).elem; }
  V &operator[](I i) { return Element(i); }
  const V &operator[](I i) const { return Element(i); }
  K &Key(I i) { return m_Tree.Element(i).key; }
  const K &Key(I i) const { return m_Tree.Element(i).key; }

  int Count() const { return m_Tree.Count(); }
  int MaxElement() const { return m_Tree.MaxElement(); }
  bool IsValidIndex(I i) const { return m_Tree.IsValidIndex(i); }
  bool IsValid() const { return m_Tree.IsValid(); }

  void SetLessFunc(LessFunc_t func) { m_Tree.SetLessFunc(CKeyLess(func)); }
  void EnsureCapacity(int num) { m_Tree.EnsureCapacity(num); }

  I Insert(const K &key, const V &insert) { return m_Tree.Insert(Node_t{key, insert}); }
  I Insert(const K &key) { return m_Tree.Insert(Node_t{key, V()}); }
  // Replaces the value of an existing key, else inserts.
  I InsertOrReplace(const K &key, const V &insert) {
    I i = Find(key);
    if (i != InvalidIndex()) {
      Element(i) = insert;
      return i;
    }
    return Insert(key, insert);
  }

  // A node with an equal key, or invalid.
  I Find(const K &key) const {
    const LessFunc_t less = m_Tree.GetLessFunc().m_LessFunc;
    Assert(less);
    I i = m_Tree.Root();
    while (i != InvalidIndex()) {
      const K &nodeKey = Key(i);
      if (less(key, nodeKey))
        i = m_Tree.LeftChild(i);
      else if (less(nodeKey, key))
        i = m_Tree.RightChild(i);
      else
        break;
    }
    return i;
  }
  bool HasElement(const K &key) const { return Find(key) != InvalidIndex(); }

  void RemoveAt(I i) { m_Tree.RemoveAt(i); }
  bool Remove(const K &key) {
    I i = Find(key);
    if (i == InvalidIndex())
      return false;
    RemoveAt(i);
    return true;
  }
  void RemoveAll() { m_Tree.RemoveAll(); }
  void Purge() { m_Tree.Purge(); }
  // For maps whose values are owning pointers.
  void PurgeAndDeleteElements() {
    for (I i = FirstInorder(); i != InvalidIndex(); i = NextInorder(i))
      delete Element(i);
    Purge();
  }

  I FirstInorder() const { return m_Tree.FirstInorder(); }
  I NextInorder(I i) const { return m_Tree.NextInorder(i); }
  I PrevInorder(I i) const { return m_Tree.PrevInorder(i); }
  I LastInorder() const { return m_Tree.LastInorder(); }

private:
  CTree m_Tree;
};
