// The prices the goods screens share and their request ids.
#include "screens/goods/goodsshared.h"

#include <gtest/gtest.h>

#include <climits>

#include "world/goods/goodslist.h"

TEST(GoodsPricesTest, RepairPrices) {
  struct Case {
    int kindSlot;
    int32_t solidity, solidityMax, cost;
    int32_t price;
  };
  const Case cases[] = {
      {1, 30, 100, 200, 70},                        // 70 x 200 / 100 = 140, halved
      {1, 99, 100, 150, 0},                         // 1 x 150 / 100 = 1, halved to 0
      {1, 1, 3, 10, 3},                             // 2 x 10 / 3 = 6 (truncated), 3
      {1, 100, 100, 500, 0},                        // whole
      {1, 0, 100, 500, 0},                          // broken: no price
      {1, 50, 0, 500, 0},                           // no maximum
      {0, 30, 100, 200, 0},                         // no definition slot
      {1, -20, 100, 100, 60},                       // below 0: 120 x 100 / 100 / 2
      {1, 150, 100, 1000, 0},                       // above its maximum: never pays the player
      {1, 1, INT32_MAX, INT32_MAX, INT32_MAX / 2},  // wide arithmetic, no overflow
  };
  for (const Case& c : cases) {
    TGoodsItem item;
    item.Zero();
    item.KindSlot = static_cast<uint16_t>(c.kindSlot);
    item.Solidity = c.solidity, item.SolidityMax = c.solidityMax, item.Cost = c.cost;
    EXPECT_EQ(GetRepairPrice(&item), c.price) << c.solidity << "/" << c.solidityMax << " of " << c.cost;
  }
  EXPECT_EQ(GetRepairPrice(nullptr), 0);
}

TEST(GoodsPricesTest, PurchasePricesAndRequestIds) {
  TGoodsItem item;
  item.Zero();
  item.Cost = 199;
  EXPECT_EQ(PurchasePrice(&item, 150), 298);
  EXPECT_EQ(PurchasePrice(&item, 0), 0);
  item.Cost = INT32_MAX;
  EXPECT_EQ(PurchasePrice(&item, 200), INT32_MAX);
  int index = -1;
  EXPECT_EQ(IsRequest(RequestId(kRequestEquipBuy, 6), kRequestEquipBuy, &index), 1);
  EXPECT_EQ(index, 6);
  EXPECT_EQ(IsRequest(RequestId(kRequestEquipBuy, 6), kRequestGoodsBuy, &index), 0);
  EXPECT_EQ(IsRequest(6, kRequestEquipBuy, &index), 0);  // a box index or control id alone
}
