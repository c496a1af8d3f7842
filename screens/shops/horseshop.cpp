/*
 * Runs the horse shop: Load turns a shop file into an array of horse records, four buttons show a
 * part of it that moves by rows of two, and Buy and Sell move whole records between the array and
 * the player's horse slots. A record carries its picture reference along, so after a move the
 * source is zeroed without a release. Sell takes its horse from the selection of gc_GuiHorseEquip,
 * and both trades write that panel's face pictures directly. Init drops the records, so Load has
 * to come after it.
 */
#include "screens/shops/horseshop.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "engine/data/gamepath.h"
#include "engine/data/inifile.h"
#include "engine/data/messagelist.h"
#include "engine/data/paths.h"
#include "engine/input/mouse.h"
#include "engine/resources/rle16.h"
#include "engine/shell/debuglog.h"
#include "engine/shell/gamestate.h"
#include "gui/controls/art.h"
#include "screens/goods/iteminfo.h"
#include "screens/messages/message.h"
#include "screens/panels/panels.h"
#include "screens/panels/screendir.h"
#include "screens/shops/horseequip.h"

GuiHorseBuySell gc_GuiHorseBuySell;

namespace {

std::string SetDirectory() {
  const char* set = gc_GamePath.Get("Set");
  return set ? set : "";
}

// A horse's picture reference, given back once (records that move hand theirs on).
void ReleaseHorsePicture(THorse& h) {
  if (h.wImage) gc_Rle16Lib.Release(h.wImage);
  h.wImage = 0;
}

// The sum is made in 64 bits and then held: 2147483000 + 1000 gives 2147483647 instead of wrapping
// round to a negative amount.
int32_t AddClamped(int32_t a, int64_t b) {
  const int64_t s = static_cast<int64_t>(a) + b;
  return static_cast<int32_t>(s > INT32_MAX ? INT32_MAX : s < INT32_MIN ? INT32_MIN : s);
}

}  // namespace

// The purge comes before CloseAll because the shop panels return from PurgeImages at once when
// closed; in the other order the horse shop would keep its records and their picture references.
void LeaveShopToPlay() {
  GuiPanels::PurgeImages();
  SetGameState(GS_PLAY);
  gc_MsgQueue.Post(0, 104);
  GuiPanels::CloseAll();
}

void ShopMessageText(int n) { gc_GuiMessage.ShowLine(gc_MessageList.Get(static_cast<int16_t>(n))); }

// The product needs 64 bits even where the result fits: 50000000 at 100 percent is 5000000000
// before the division. Truncation makes 99 at 50 percent 49.
int32_t GuiHorseBuySell::Price(int32_t cost, int32_t percent) {
  const int64_t p = static_cast<int64_t>(cost) * percent / 100;
  return static_cast<int32_t>(p > INT32_MAX ? INT32_MAX : p < INT32_MIN ? INT32_MIN : p);
}

void GuiHorseBuySell::Init() {
  TScreenWindow layout;
  if (!OpenScreenWindow("HorseBuySell", "GuiHorseEquip::Init Error", m_Window, layout)) return;
  const char* frame = layout.selectBox;
  m_Window.InitFrontChild(m_GoldImg, "GoldImg.ini");
  m_Window.InitFrontChild(m_Gold, "Gold.ini");
  m_Window.InitFrontChild(m_ScrollBar, "ScrollBar.ini");
  m_Window.InitFrontChild(m_BuyBtn, "BuyBtn.ini");
  m_Window.InitFrontChild(m_SellBtn, "SellBtn.ini");
  m_Window.InitFrontChild(m_TitleImg, "TitleImg.ini");
  char name[32];
  for (int i = 0; i < kButtons; ++i) {
    std::snprintf(name, sizeof(name), "LinkItem%d.ini", i);
    m_Window.InitFrontChild(m_Link[i], name);
  }
  for (int i = 0; i < kLabels; ++i) {
    std::snprintf(name, sizeof(name), "Info%d.ini", i);
    m_Window.InitFrontChild(m_Info[i], name);
  }
  m_nSelectBox = frame[0] && PlainDataName(frame) ? GuiArt().RleLoad(frame, 2) : 0;
  FreeRecords();
}

void GuiHorseBuySell::FreeRecords() {
  if (m_pHorses)
    for (int i = 0; i < m_sCount; ++i) ReleaseHorsePicture(m_pHorses[i]);
  m_pHorses.reset();
  m_sCount = 0;
  m_sSelected = -1;
  // The buttons hold plain copies of the image numbers, without references of their own, so they
  // are cleared together with the records they came from.
  for (TvButton& b : m_Link) b.m_nImage = 0;
}

// A record without a horse is returned like any other; null only means an index outside the array
// or no array. Callers that need a horse must test wId too.
THorse* GuiHorseBuySell::RecordAt(int index) const {
  return m_pHorses && index >= 0 && index < m_sCount ? &m_pHorses[index] : nullptr;
}

// The id is stored before HorseList::Load, which gets nothing but the record to tell it which
// horse is wanted. A failed load zeroes the record again, and wId 0 then marks it as a free place
// that Sell can fill.
int GuiHorseBuySell::LoadHorse(THorse& record, int id) {
  record.Zero();
  if (id == 0) return 0;
  record.wId = static_cast<uint16_t>(id);
  if (HorseList::Load(record, 0)) return 1;
  record.Zero();
  return 0;
}

int GuiHorseBuySell::Load(const char* file) {
  SetDataDir(SetDirectory() + "\\HorseBuySell");
  TIniFile ini;
  const auto failed = [] {
    DebugLog("GuiHorseBuySell::Load() Failed !");
    return 0;
  };
  if (!file || !PlainDataName(file) || !ini.LoadPacked(file)) return failed();
  int32_t sell = 50, buy = 100, number = 0;
  ini.GetInt("Init", "SellPercent", 50, &sell);
  ini.GetInt("Init", "BuyPercent", 100, &buy);
  ini.GetInt("NameList", "Number", 0, &number);
  // A count that does not fit is a damaged file: the shop stays as it was.
  if (number < 0 || number > kMaxNumber) return failed();
  // The nothrow form sends a lack of memory down the same failed path as a bad file, with the old
  // stock still in place.
  std::unique_ptr<THorse[]> horses(new (std::nothrow) THorse[number + 3]);
  if (!horses) return failed();
  std::vector<int32_t> list(static_cast<size_t>(number));
  char key[16];
  for (int i = 0; i < number; ++i) {
    // The list counts from 0 and the keys from 1, so list[0] comes from key 0001. A missing key
    // leaves 0, and its record stays empty.
    std::snprintf(key, sizeof(key), "%04d", i + 1);
    ini.GetInt("NameList", key, 0, &list[static_cast<size_t>(i)]);
  }
  ini.Close();
  // The old stock goes only here, after the last check that can refuse the file; freeing it
  // earlier would leave an empty shop behind a damaged file.
  FreeRecords();
  // A sale never costs money: below 0 is 0.
  m_sSellPercent = static_cast<int16_t>(sell > 90 ? 90 : sell < 0 ? 0 : sell);
  m_sBuyPercent = static_cast<int16_t>(buy < 0 ? 0 : buy > 32767 ? 32767 : buy);
  m_pHorses = std::move(horses);
  m_sCount = static_cast<int16_t>(number + 3);
  // The spare records, and those whose id is missing or fails, must read as empty: Buy refuses a
  // record with wId 0 and Sell looks for one.
  for (int i = 0; i < m_sCount; ++i) m_pHorses[i].Zero();
  for (int i = 0; i < number; ++i) {
    const int32_t id = list[static_cast<size_t>(i)];
    // Horse ids are 16-bit numbers; any other is a record that fails.
    if (id > 0 && id <= 0xFFFF) LoadHorse(m_pHorses[i], id);
  }
  // Half the count, rounded up, is the number of rows: 5 listed horses make 8 records and 4 rows,
  // 4 listed horses make 7 records and also 4 rows.
  m_ScrollBar.SetRange(0, (m_sCount + 1) / 2);
  // No row is -1, so SetScroll(0) does not return early for an unchanged row and the buttons get
  // the new stock's pictures.
  m_sScroll = -1;
  SetScroll(0);
  ShowGold();
  return 1;
}

void GuiHorseBuySell::SetScroll(int row) {
  if (row == m_sScroll || !m_pHorses) return;
  m_sScroll = static_cast<int16_t>(row);
  for (int i = 0; i < kButtons; ++i) {
    // With 7 records, row 2 puts records 4 to 6 on the first three buttons and leaves the fourth
    // without a picture.
    const THorse* h = RecordAt(i + 2 * row);
    m_Link[i].m_nImage = h ? h->wImage : 0;
  }
}

void GuiHorseBuySell::ShowGold() { m_Gold.SetNumber(gc_Player.m_nMoney); }

void GuiHorseBuySell::ShowLabels(const THorse* h) {
  m_Info[0].SetText(h ? h->szName : "");
  m_Info[1].SetNumber(h ? h->sLevel : 0);
  m_Info[2].SetNumber(h ? h->nExp : 0);
  m_Info[3].SetNumber(h ? h->nLife : 0);
  m_Info[4].SetNumber(h ? h->sDefend : 0);
  m_Info[5].SetNumber(h ? h->nCost : 0);
}

int GuiHorseBuySell::ButtonOf(uint32_t target) const {
  for (int i = 0; i < kButtons; ++i)
    if (m_Link[i].m_dwId == target) return i;
  return -1;
}

void GuiHorseBuySell::Draw() {
  if (!m_bOpen) return;
  m_Window.Paint();
  // The selection is a record index, not a button, so it outlasts scrolling: record 5 is framed on
  // button 3 while row 1 is on top, and at row 3 the difference is -1 and no frame is drawn.
  const int shown = m_sSelected - 2 * m_sScroll;
  if (m_sSelected < 0 || shown < 0 || shown >= kButtons || !m_nSelectBox) return;
  const plat::Rect& r = m_Link[shown].m_rcScreen;
  GuiArt().RleDraw(m_nSelectBox, r.left - 3, r.top - 3, 0);
}

// Each refusal comes before the first change, so a purchase either goes through whole or leaves
// the money and the records untouched. RecordAt turns a selection of -1 into null.
void GuiHorseBuySell::Buy() {
  THorse* rec = RecordAt(m_sSelected);
  if (!rec || !rec->wId) return;
  const int32_t price = Price(rec->nCost, m_sBuyPercent);
  if (price > gc_Player.m_nMoney) {
    ShopMessageText(15);
    return;
  }
  const int f = gc_Player.FindFreeHorseSlot();
  if (f < 0) return;
  // The record and its picture reference move to the player.
  THorse& mine = gc_Player.m_Horse[f];
  mine = *rec;
  // The copy brought the shop record's wSlot along; it has to name the player's slot instead.
  mine.wSlot = static_cast<uint16_t>(f);
  gc_GuiHorseEquip.m_Face[f].m_nImage = mine.wImage;
  // Zeroed without releasing the picture, since the player's record now holds that reference and a
  // release here would give it back twice. The record also becomes a free place for a later Sell.
  rec->Zero();
  gc_Player.m_nMoney -= price;
  ShowGold();
  const int shown = m_sSelected - 2 * m_sScroll;
  if (shown >= 0 && shown < kButtons) m_Link[shown].m_nImage = 0;
  m_sSelected = -1;
  // The bought horse is no longer the shop's: its lines go at once, not at the pointer's move.
  ShowLabels(nullptr);
}

void GuiHorseBuySell::Sell() {
  const int h = gc_GuiHorseEquip.m_sSelected;
  if (h < 0 || h >= TPlayer::kHorses || !gc_Player.m_Horse[h].wId) return;
  THorse& horse = gc_Player.m_Horse[h];
  gc_Player.m_nMoney = AddClamped(gc_Player.m_nMoney, Price(horse.nCost, m_sSellPercent));
  ShowGold();
  gc_GuiHorseEquip.m_Face[h].m_nImage = 0;
  THorse* free = nullptr;
  // A record emptied by a purchase serves as well as a spare one, so the horse may land in the
  // middle of the grid. Without records the count is 0 and the horse is treated as in a full shop;
  // the money is paid in either case.
  for (int i = 0; i < m_sCount && !free; ++i)
    if (!m_pHorses[i].wId) free = &m_pHorses[i];
  if (free) {
    *free = horse;  // the picture reference moves with it
    const int shown = static_cast<int>(free - m_pHorses.get()) - 2 * m_sScroll;
    if (m_sScroll >= 0 && shown >= 0 && shown < kButtons) m_Link[shown].m_nImage = free->wImage;
  } else {
    ReleaseHorsePicture(horse);  // the shop is full: the horse goes, its picture with it
  }
  if (h == gc_Player.GetCurrentHorse()) gc_Player.UnselectHorse();
  // No release here: the reference either moved to the shop's record or was given back just above.
  horse.Zero();
  gc_GuiHorseEquip.m_sSelected = -1;
  // Nothing is chosen now on either panel: the sold horse's lines go at once, not at the
  // pointer's next move.
  gc_GuiHorseEquip.ShowHorse(nullptr, "");
  ShowLabels(RecordAt(m_sSelected));
}

void GuiHorseBuySell::OnCommand(TMessage* msg) {
  if (!m_bOpen) return;
  const int button = ButtonOf(msg->target);
  switch (msg->message) {
    case 12:
      if (msg->p1 == 1 && !ItemCarried()) LeaveShopToPlay();
      break;
    case 27: {
      // The selected horse is the resting state; a button under the pointer then overwrites it,
      // and an empty record there shows blank values.
      ShowLabels(RecordAt(m_sSelected));
      const int x = static_cast<int>(msg->p1), y = static_cast<int>(msg->p2);
      for (int i = 0; i < kButtons; ++i) {
        if (!m_Link[i].HitTest(x, y)) continue;
        ShowLabels(m_sScroll >= 0 ? RecordAt(i + 2 * m_sScroll) : nullptr);
      }
      break;
    }
    case 103:
      // At the mouse: a button's tip carries no position.
      if (button >= 0 && m_sScroll >= 0)
        if (const THorse* h = RecordAt(button + 2 * m_sScroll); h && h->wId) {
          int32_t x = 0, y = 0;
          gc_Mouse.GetPos(&x, &y);
          gc_GuiItemInfo.ShowText(h->szInfo, x, y);
        }
      break;
    case 203:
      if (msg->target == m_BuyBtn.m_dwId) {
        Buy();
      } else if (msg->target == m_SellBtn.m_dwId) {
        Sell();
      } else if (button >= 0 && m_sScroll >= 0) {
        const int index = button + 2 * m_sScroll;
        // An empty record cannot be chosen, and a click on one keeps the former selection, unlike
        // a click on an empty face in the horse equipment screen.
        if (const THorse* h = RecordAt(index); h && h->wId) m_sSelected = static_cast<int16_t>(index);
      }
      break;
    case 301:
      if (msg->target == m_ScrollBar.m_dwId) {
        SetScroll(static_cast<int>(msg->p1));
        const plat::Rect o = GuiPanels::Origin();
        m_Window.Move(TPoint{o.left, o.top});
      }
      break;
    default:
      break;
  }
}

void GuiHorseBuySell::PurgeImages() {
  // A closed shop keeps its records and picture references until the next successful Load or Init.
  if (!m_bOpen) return;
  GuiPanel::PurgeImages();
  if (m_nSelectBox) GuiArt().RlePurge(m_nSelectBox);
  FreeRecords();
}
