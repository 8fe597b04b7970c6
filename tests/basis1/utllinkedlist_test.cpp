// Index-linked lists: link order, node reuse, handles and exhaustion.
#include "basis1/utllinkedlist.h"
#include "basis1/utlmultilist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Owns heap memory, so a leaked or doubly destroyed element shows under ASan.
struct Boxed {
  int *value;
  Boxed(int v = 0) : value(new int(v)) {}
  Boxed(const Boxed &o) : value(new int(*o.value)) {}
  Boxed &operator=(const Boxed &) = delete;
  ~Boxed() { delete value; }
  bool operator==(const Boxed &o) const { return *value == *o.value; }
};

template <class L> std::vector<int> Forward(const L &list) {
  std::vector<int> out;
  for (auto i = list.Head(); i != list.InvalidIndex(); i = list.Next(i))
    out.push_back(*list[i].value);
  return out;
}
template <class L> std::vector<int> Backward(const L &list) {
  std::vector<int> out;
  for (auto i = list.Tail(); i != list.InvalidIndex(); i = list.Previous(i))
    out.push_back(*list[i].value);
  return out;
}

TEST(UtlLinkedListTest, InsertionsLinkInOrderBothWays) {
  CUtlLinkedList<Boxed> list;
  int two = list.AddToTail(2);
  list.AddToHead(0);
  list.InsertBefore(two, 1);
  int three = list.InsertAfter(two, 3);
  list.AddToTail(4);
  EXPECT_EQ(Forward(list), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(Backward(list), (std::vector<int>{4, 3, 2, 1, 0}));
  EXPECT_EQ(list.Count(), 5);
  EXPECT_EQ(list.Find(Boxed(3)), three);

  list.Remove(two);
  EXPECT_FALSE(list.IsValidIndex(two));
  EXPECT_TRUE(list.FindAndRemove(Boxed(0)));
  EXPECT_FALSE(list.FindAndRemove(Boxed(9)));
  EXPECT_EQ(Forward(list), (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(Backward(list), (std::vector<int>{4, 3, 1}));
}

TEST(UtlLinkedListTest, FreedNodesAreReusedBeforeNewSlots) {
  CUtlLinkedList<Boxed> list;
  list.AddToTail(10);
  int b = list.AddToTail(11);
  list.AddToTail(12);
  list.Remove(b);
  EXPECT_EQ(list.AddToTail(13), b);
  EXPECT_EQ(list.NumAllocated(), 3);

  // After RemoveAll the nodes come back in the old list order.
  CUtlLinkedList<Boxed> abc;
  int a = abc.AddToTail(1);
  int c = abc.AddToHead(3); // list order: C, A, B
  int bb = abc.AddToTail(2);
  abc.RemoveAll();
  EXPECT_EQ(abc.Count(), 0);
  EXPECT_EQ(abc.Head(), abc.InvalidIndex());
  EXPECT_EQ(abc.AddToTail(7), c);
  EXPECT_EQ(abc.AddToTail(8), a);
  EXPECT_EQ(abc.AddToTail(9), bb);
  EXPECT_EQ(abc.AddToTail(5), 3); // then a fresh slot
}

TEST(UtlLinkedListTest, UnlinkedNodesKeepTheirHandle) {
  CUtlLinkedList<Boxed> list;
  list.AddToTail(1);
  int loose = list.Alloc();
  EXPECT_TRUE(list.IsValidIndex(loose));
  EXPECT_FALSE(list.IsInList(loose));
  EXPECT_EQ(list.Count(), 1);

  list.Unlink(loose); // in no list: nothing
  list.Unlink(1000);  // never taken: nothing
  EXPECT_EQ(list.Count(), 1);

  *list[loose].value = 5;
  list.LinkToHead(loose);
  EXPECT_EQ(Forward(list), (std::vector<int>{5, 1}));
  list.Unlink(loose);
  list.Unlink(loose);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_TRUE(list.IsValidIndex(loose));
  list.LinkToTail(loose);
  EXPECT_EQ(Forward(list), (std::vector<int>{1, 5}));

  // Purge also destroys a node left unlinked.
  list.Unlink(loose);
  list.Purge();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.NumAllocated(), 0);
}

TEST(UtlLinkedListTest, InsertingOwnElementSurvivesReallocation) {
  CUtlLinkedList<Boxed> list;
  int first = list.AddToTail(42);
  for (int i = 0; i < 40; ++i)
    list.AddToTail(list[first]);
  EXPECT_EQ(*list[list.Tail()].value, 42);
}

// Each exhaustion test uses its own element type: the warning limit is kept
// per type for the program's life.
struct Exhausted16 {
  char c;
};
struct ExhaustedMulti {
  char c;
};

TEST(UtlLinkedListTest, SixteenBitListReportsExhaustionAtMostTenTimes) {
  CUtlLinkedList<Exhausted16, uint16> list;
  for (int i = 0; i < 65535; ++i)
    ASSERT_NE(list.AddToTail(), list.InvalidIndex()) << i;
  ::testing::internal::CaptureStderr();
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(list.AddToTail(Exhausted16{1}), 65535);
  std::string err = ::testing::internal::GetCapturedStderr();
  const std::string line = "CUtlLinkedList overflow! (exhausted memory allocator)\n";
  std::string ten;
  for (int i = 0; i < 10; ++i)
    ten += line;
  EXPECT_EQ(err, ten);
  EXPECT_EQ(list.Count(), 65535);
  EXPECT_EQ(list.Tail(), 65534);

  // A freed node can still be had.
  list.Remove(7);
  EXPECT_EQ(list.AddToHead(), 7);
}

TEST(UtlFixedLinkedListTest, NodesStayPutAndRemoveAllFreesEverySlot) {
  CUtlFixedLinkedList<Boxed> list(2);
  auto a = list.AddToTail(1);
  Boxed *pa = &list[a];
  for (int i = 2; i <= 9; ++i)
    list.AddToTail(i);
  EXPECT_EQ(&list[a], pa);
  EXPECT_EQ(Forward(list), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  auto loose = list.Alloc();
  list.Remove(list.Tail());

  list.RemoveAll();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_FALSE(list.IsValidIndex(loose));
  std::vector<intptr_t> again;
  for (int i = 0; i < 10; ++i)
    again.push_back(list.AddToTail(i));
  EXPECT_EQ(list.NumAllocated(), 10); // all reused, none fresh
  EXPECT_EQ(Backward(list), (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
}

constinit CUtlLinkedList<int> g_constInitList;
constinit CUtlFixedLinkedList<int> g_constInitFixedList;

TEST(UtlLinkedListTest, ConstantInitialised) {
  EXPECT_EQ(g_constInitList.Head(), g_constInitList.InvalidIndex());
  EXPECT_EQ(g_constInitFixedList.Count(), 0);
}

template <class L> std::vector<int> Forward2(const L &lists, typename L::ListHandle_t list) {
  std::vector<int> out;
  for (auto i = lists.Head(list); i != lists.InvalidIndex(); i = lists.Next(i))
    out.push_back(*lists[i].value);
  return out;
}

TEST(UtlMultiListTest, ListsShareNodesAndElementsMoveBetweenThem) {
  CUtlMultiList<Boxed> lists(0, 0, true);
  auto odd = lists.CreateList();
  auto even = lists.CreateList();
  std::vector<int> idx;
  for (int i = 0; i < 6; ++i)
    idx.push_back(lists.AddToTail(i % 2 ? odd : even, i));
  EXPECT_EQ(Forward2(lists, odd), (std::vector<int>{1, 3, 5}));
  EXPECT_EQ(lists.TotalCount(), 6);

  lists.Unlink(even, idx[2]);
  EXPECT_EQ(lists.GetList(idx[2]), lists.InvalidList());
  lists.LinkToHead(odd, idx[2]);
  EXPECT_EQ(lists.GetList(idx[2]), odd);
  EXPECT_EQ(Forward2(lists, odd), (std::vector<int>{2, 1, 3, 5}));
  EXPECT_EQ(Forward2(lists, even), (std::vector<int>{0, 4}));
  EXPECT_EQ(lists.Count(odd), 4);

  lists.Free(idx[3]); // tracked: leaves its list by itself
  EXPECT_EQ(Forward2(lists, odd), (std::vector<int>{2, 1, 5}));
  EXPECT_EQ(lists.AddToTail(even, 9), idx[3]);

  lists.RemoveAll();
  EXPECT_EQ(lists.Count(odd), 0);
  EXPECT_EQ(lists.Head(even), lists.InvalidIndex());
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(lists.AddToTail(odd, i), i); // free list rebuilt slot 0 first
}

TEST(UtlMultiListTest, DestroyedListIsReused) {
  CUtlMultiList<Boxed> lists;
  auto a = lists.CreateList();
  auto b = lists.CreateList();
  lists.AddToTail(a, 1);
  lists.AddToTail(a, 2);
  lists.DestroyList(a);
  EXPECT_FALSE(lists.IsValidList(a));
  EXPECT_EQ(lists.CreateList(), a);
  EXPECT_EQ(lists.Count(a), 0);
  EXPECT_TRUE(lists.IsValidList(b));
}

TEST(UtlMultiListTest, SixteenBitRangeIsReportedFirst) {
  CUtlMultiList<ExhaustedMulti, uint16> lists;
  auto l = lists.CreateList();
  for (int i = 0; i < 65535; ++i)
    ASSERT_NE(lists.AddToTail(l), lists.InvalidIndex()) << i;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(lists.AddToTail(l), 65535);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "CUtlMultiList overflow! (exhausted index range)\n");
}

} // namespace
