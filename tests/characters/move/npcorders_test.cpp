// Orders: what each pending order starts, final states ignoring them, the orders toward other
// characters, and the wander step's order of points.
#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "tests/characters/move/move_root.h"

namespace {

using Tile = std::pair<int, int>;

class OrderTest : public MoveRootTest {
 protected:
  // The order runs at the character's next think.
  static void Order(TNpc& n, int order, int x, int y) {
    n.SetCommand(order, x, y, 0);
    n.DoCommand();
  }
};

TEST_F(OrderTest, EachOrderStartsItsAction) {
  struct Case {
    int order, kind, walkSpeed, x, y, state;
  } cases[] = {
      {2, 0, 2, 8, 30, 2},                           // walk
      {3, 1, 2, 8, 30, 3},                           // run (a fighter has its pictures)
      {3, 0, 2, 8, 30, 2},                           // no run pictures: a walk
      {2, 0, 0, 8, 30, 16},                          // speed 0 vanishes instead
      {16, 0, 2, 8, 30, 16},  {22, 1, 2, 8, 30, 5},  // the attack of slot 0
      {29, 6, 2, 11, 20, 29}, {31, 1, 2, 6, 0, 31}, {0, 0, 2, 0, 0, 0}, {7, 0, 2, 8, 30, 0},  // no such order
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "order " << c.order << " kind " << c.kind);
    TNpc& n = Make(1, c.kind, 8, 20, c.walkSpeed);
    Order(n, c.order, c.x, c.y);
    EXPECT_EQ(n.m_byActState, c.state);
    EXPECT_EQ(n.m_Order.nOrder, -1);
    if (c.order == 22) {
      EXPECT_EQ(n.m_dwHitPending, 1u);
    }
    n.Remove();
  }
  // A dying character takes no order; the order is dropped all the same.
  TNpc& n = Make(1, 1, 8, 20);
  n.m_byActState = 12;
  Order(n, 2, 8, 30);
  EXPECT_EQ(n.m_byActState, 12);
  EXPECT_EQ(n.m_Order.nOrder, -1);
}

TEST_F(OrderTest, OrdersTowardAnotherCharacter) {
  TNpc& player = Make(1, 3, 8, 20, 2);
  TNpc& partner = Make(2, 5, 8, 30, 2);
  // A partner going to the player stops two tiles short on the line toward itself.
  partner.MoveToNpc(1, 0);
  EXPECT_EQ(partner.m_Order.nOrder, 2);
  EXPECT_EQ((Tile{partner.m_Order.nX, partner.m_Order.nY}), Stepped(8, 20, 0, 2));
  // Asked to run with running pictures: order 3.
  partner.MoveToNpc(1, 1);
  EXPECT_EQ(partner.m_Order.nOrder, 3);
  // Without them a partner walks at twice the player's speed.
  partner.Res().ReleaseSlot(NpcRes::kRun);
  player.m_byWalkSpeed = 3;
  partner.MoveToNpc(1, 1);
  EXPECT_EQ(partner.m_Order.nOrder, 2);
  EXPECT_EQ(partner.m_byWalkSpeed, 6);
  // Speed 0: vanish to the goal.
  TNpc& ghost = Make(3, 0, 4, 10, 0);
  ghost.MoveToNpc(1, 0);
  EXPECT_EQ(ghost.m_Order.nOrder, 16);
  EXPECT_EQ((Tile{ghost.m_Order.nX, ghost.m_Order.nY}), (Tile{8, 20}));
  // Away from the player, twice the distance between them.
  TNpc& hen = Make(4, 2, 10, 24);
  EXPECT_EQ(hen.MoveAwayFrom(1, 2), 1);
  EXPECT_EQ(hen.m_Order.nOrder, 3);
  EXPECT_EQ((Tile{hen.m_Order.nX, hen.m_Order.nY}), (Tile{14, 32}));
  hen.m_dwPathResult = 0;
  hen.m_Order.nOrder = -1;
  EXPECT_EQ(hen.MoveAwayFrom(1, 2), 0);
  EXPECT_EQ(hen.m_Order.nOrder, -1);
  // Indexes that name nobody give no order.
  for (int bad : {0, -3, 200, 4, 150}) {
    hen.MoveToNpc(bad, 0);
    hen.OrderToNpc(bad, 5);
  }
  EXPECT_EQ(hen.m_Order.nOrder, -1);
  // The player's character drops its target with an order toward another.
  player.m_sTarget = 4;
  player.OrderToNpc(4, 5);
  EXPECT_EQ(player.m_sTarget, 0);
  EXPECT_EQ((Tile{player.m_Order.nX, player.m_Order.nY}), (Tile{10, 24}));
}

// With chance 6 in 100 a call orders the walk to the next point; a point with x 0 ends the
// round and starts it again from the first. A character below its LifeMax may heal by one.
TEST_F(OrderTest, TheWanderStepGoesRoundItsPoints) {
  TNpc& n = Make(1, 0, 8, 20);
  const TMapPoint points[3] = {{5, 12}, {9, 26}, {12, 18}};
  std::fill(std::begin(n.m_FixedPos), std::end(n.m_FixedPos), TMapPoint{0, 0});
  std::copy(std::begin(points), std::end(points), n.m_FixedPos);
  n.m_nLife = 90;
  std::srand(3);
  std::vector<Tile> ordered;
  int calls = 0;
  while (ordered.size() < 7 && calls < 100000) {
    n.m_Order.nOrder = -1;
    n.WanderStep();
    ++calls;
    if (n.m_Order.nOrder == 2) ordered.emplace_back(n.m_Order.nX, n.m_Order.nY);
  }
  const std::vector<Tile> expected = {{5, 12}, {9, 26}, {12, 18}, {5, 12}, {9, 26}, {12, 18}, {5, 12}};
  EXPECT_EQ(ordered, expected);
  EXPECT_GT(calls, 40);  // about one call in seventeen gives an order
  EXPECT_GT(n.m_nLife, 90);
  EXPECT_LE(n.m_nLife, 100);
}

}  // namespace
