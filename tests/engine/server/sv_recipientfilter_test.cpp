// The engine's recipient filter: players by active client, copies of other
// filters without duplicates, and the membership check.
#include "engine/server/server_test_util.h"
#include "server/sv_recipientfilter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

std::vector<int> Recipients(const IRecipientFilter &filter) {
  std::vector<int> out;
  for (int i = 0; i < filter.GetRecipientCount(); ++i)
    out.push_back(filter.GetRecipientIndex(i));
  return out;
}

// A caller's filter naming a fixed list.
class ListFilter final : public IRecipientFilter {
public:
  explicit ListFilter(std::vector<int> players) : m_Players(std::move(players)) {}
  bool IsReliable() const override { return true; }
  bool IsInitMessage() const override { return true; }
  int GetRecipientCount() const override { return int(m_Players.size()); }
  int GetRecipientIndex(int slot) const override { return m_Players[size_t(slot)]; }

private:
  std::vector<int> m_Players;
};

TEST(EngineRecipientFilter, PositionsOutsideTheListGiveMinusOne) {
  CEngineRecipientFilter filter;
  filter.AddRecipientsFrom(ListFilter({4}));
  EXPECT_EQ(filter.GetRecipientIndex(-1), -1);
  EXPECT_EQ(filter.GetRecipientIndex(1), -1);
  EXPECT_EQ(filter.GetRecipientIndex(0), 4);
}

TEST(EngineRecipientFilter, CopiesSkipPlayersAlreadyListedAndKeepTheFlags) {
  CEngineRecipientFilter filter;
  filter.AddRecipientsFrom(ListFilter({5, 5, 7}));
  EXPECT_EQ(Recipients(filter), (std::vector<int>{5, 7}));
  filter.AddRecipientsFrom(ListFilter({7, 2}));
  EXPECT_EQ(Recipients(filter), (std::vector<int>{5, 7, 2}));
  EXPECT_FALSE(filter.IsReliable());
  EXPECT_FALSE(filter.IsInitMessage());
  EXPECT_TRUE(FilterContainsPlayer(filter, 2));
  EXPECT_FALSE(FilterContainsPlayer(filter, 3));
  EXPECT_FALSE(FilterContainsPlayer(CEngineRecipientFilter(), 1));
}

// Clients in slots 1 and 3 of four are in the game: players 2 and 4.
TEST(EngineRecipientFilter, AllPlayersAreTheActiveClients) {
  ResetGameServer();
  std::vector<std::unique_ptr<CTestClient>> clients;
  for (int slot = 0; slot < 4; ++slot) {
    clients.push_back(std::make_unique<CTestClient>(slot, &sv));
    clients.back()->m_nSignonState = (slot == 1 || slot == 3) ? SIGNONSTATE_FULL : SIGNONSTATE_CONNECTED;
    sv.m_Clients.AddToTail(clients.back().get());
  }
  CEngineRecipientFilter filter;
  filter.AddRecipientsFrom(ListFilter({9}));
  filter.AddAllPlayers();
  filter.MakeReliable();
  EXPECT_EQ(Recipients(filter), (std::vector<int>{2, 4}));
  EXPECT_TRUE(filter.IsReliable());
  EXPECT_FALSE(filter.IsInitMessage());
  ResetGameServer();
}

} // namespace
