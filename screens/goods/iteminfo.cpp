/*
 * Builds, places and draws the popup that describes goods, magic or a plain text. Each description
 * starts by emptying the old content, then adds coloured lines and an introduction, sizes the box
 * from their byte lengths, fits it inside the bounds and opens it. Drawing only reads the finished
 * layout, so the bounds have to be set before a description is shown. The panel class at the end
 * holds no state and passes the hub's calls on to the one global popup.
 */
#include "screens/goods/iteminfo.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "characters/magic/magiclist.h"
#include "characters/player/player.h"
#include "engine/data/messagelist.h"
#include "engine/display/ddraw.h"
#include "engine/display/dirtygrid.h"
#include "engine/shell/gamemain.h"
#include "gui/controls/art.h"
#include "screens/goods/goodsshared.h"
#include "screens/panels/panels.h"
#include "world/goods/goodskind.h"
#include "world/goods/goodslist.h"

GuiItemInfo gc_GuiItemInfo;
GuiItemInfoPanel gc_GuiItemInfoPanel;

namespace {

constexpr int kRow = 21;       // a line's height in the box
constexpr int kMaxWidth = 30;  // an introduction's row is at most this many characters

const char* Msg(int n) { return MessageText(n); }

// A Big5 lead byte starts a two-byte character.
bool Lead(uint8_t c) { return c >= 0x81 && c <= 0xFE; }

// Enough for any formatted line before it is cut to its buffer.
using Scratch = char[512];

}  // namespace

// Walks whole characters until the next would pass size - 1. With size 4, a one-byte letter and a
// two-byte character fill the 3 usable bytes, and a further character is dropped whole. A lead
// byte right before the terminator counts as one byte, so the walk cannot step over the end. Null
// text gives an empty string.
void CopyBig5(char* out, int size, const char* text) {
  if (size < 1) return;
  int n = 0;
  if (text) {
    const int room = size - 1;
    while (text[n]) {
      const int step = Lead(static_cast<uint8_t>(text[n])) && text[n + 1] ? 2 : 1;
      if (n + step > room) break;
      n += step;
    }
    std::memcpy(out, text, static_cast<size_t>(n));
  }
  out[n] = 0;
}

void SignText(char* out, int size, int32_t v, int label, bool maximum) {
  if (size < 1) return;
  out[0] = 0;
  if (v == 0) return;
  // Widened before negating, because the lowest 32-bit value has no positive counterpart in 32
  // bits.
  const int64_t shown = v > 0 ? int64_t{v} : -int64_t{v};
  const char* sign = Msg(v > 0 ? 36 : 38);
  Scratch s;
  if (maximum)
    std::snprintf(s, sizeof(s), "%s %s%lld %s", "", sign, static_cast<long long>(shown), Msg(label));
  else
    std::snprintf(s, sizeof(s), "%s%lld %s", sign, static_cast<long long>(shown), Msg(label));
  CopyBig5(out, size, s);
}

// ---- Content ------------------------------------------------------------------------------------

void GuiItemInfo::Init() {
  Reset();
  m_bOpen = 0;
}

// Leaves m_bOpen and the bounds alone, so a popup that is already open can be refilled in place.
void GuiItemInfo::Reset() {
  for (Line& l : m_Lines) l = Line{};
  std::memset(m_szIntro, 0, sizeof(m_szIntro));
  m_sLineCount = 0;
  m_sWidest = 0;
  m_sIntroWidth = 0;
  m_nIntroX = m_nIntroY = 0;
}

int GuiItemInfo::Open() {
  if (m_bOpen) return 0;
  m_bOpen = 1;
  return 1;
}

int GuiItemInfo::Close() {
  if (!m_bOpen) return 0;
  m_bOpen = 0;
  return 1;
}

void GuiItemInfo::OnCommand(const TMessage* msg) {
  if (m_bOpen && msg->message == 104) Close();
}

// A line past the limit is dropped silently. An empty text still takes a row, which AddValueLine
// avoids. The length is measured after the cut, in bytes, and the widest one later sets the box
// width in Layout.
void GuiItemInfo::AddLine(const char* text, uint8_t r, uint8_t g, uint8_t b) {
  if (m_sLineCount >= kLines) return;
  Line& l = m_Lines[m_sLineCount++];
  CopyBig5(l.text, kLineBytes, text);
  l.r = r, l.g = g, l.b = b;
  l.length = static_cast<int16_t>(std::strlen(l.text));
  m_sWidest = std::max(m_sWidest, l.length);
}

void GuiItemInfo::AddValueLine(const char* text, uint8_t r, uint8_t g, uint8_t b) {
  if (text && text[0]) AddLine(text, r, g, b);
}

void GuiItemInfo::SetIntro(const char* text, uint8_t r, uint8_t g, uint8_t b) {
  CopyBig5(m_szIntro, kIntroBytes, text);
  m_IntroRgb[0] = r, m_IntroRgb[1] = g, m_IntroRgb[2] = b;
}

// Only the Mana value comes from the item itself; the other five are read from its definition. A
// value of 0 makes SignText return an empty text, which AddValueLine then skips, so an item shows
// just the stats it has.
void GuiItemInfo::AddStatLines(const TGoodsItem& item, int kindSlot, uint8_t r, uint8_t g, uint8_t b, uint8_t mr,
                               uint8_t mg, uint8_t mb) {
  const TGoodsKind* d = DefinitionAt(kindSlot);
  if (!d) return;
  struct Stat {
    int32_t value;
    int label;
    bool maximum;
  };
  const Stat stats[6] = {{d->Life, 37, false},   {d->LifeMax, 39, true}, {d->Thew, 40, false},
                         {d->ThewMax, 41, true}, {item.Mana, 42, false}, {d->ManaMax, 43, true}};
  for (const Stat& s : stats) {
    char t[kLineBytes];
    SignText(t, sizeof(t), s.value, s.label, s.maximum);
    if (s.maximum)
      AddValueLine(t, mr, mg, mb);
    else
      AddValueLine(t, r, g, b);
  }
}

void GuiItemInfo::AddSolidityLine(const TGoodsItem& item, const char* label) {
  // Goods with FretPercent 100 get no solidity line at all.
  if (item.FretPercent == 100) return;
  Scratch s;
  std::snprintf(s, sizeof(s), "%s%d/%d", label, item.Solidity, item.SolidityMax);
  // Below 10 percent the line turns red. The division truncates: 19 of 200 gives 9 and is red, 20
  // of 200 gives 10 and stays yellow. A maximum of 0 is kept out of the division and counts as not
  // low.
  const bool low = item.SolidityMax != 0 && int64_t{item.Solidity} * 100 / item.SolidityMax < 10;
  if (low)
    AddValueLine(s, 230, 3, 8);
  else
    AddValueLine(s, 230, 220, 88);
}

// The order of the values must match message texts 44 to 47. A count of 3 leaves out the last one,
// DedendLighting.
void GuiItemInfo::AddResistances(const TGoodsItem& item, int count) {
  const uint8_t values[4] = {item.DedendIce, item.DedendFire, item.DedendPoison, item.DedendLighting};
  for (int i = 0; i < count; ++i) {
    if (!values[i]) continue;
    Scratch s;
    std::snprintf(s, sizeof(s), "%s%d %s", Msg(36), values[i], Msg(44 + i));
    AddValueLine(s, 226, 116, 207);
  }
}

namespace {

// The name's colour: goods of the plain Kinds stand out in light yellow, the others by their
// first enchantment bit.
void BitColour(uint32_t bits, uint8_t none[3], uint8_t out[3]) {
  struct Tint {
    uint32_t bit;
    uint8_t rgb[3];
  };
  static constexpr Tint kTints[] = {
      {0x02, {0, 200, 255}}, {0x04, {0, 255, 200}}, {0x08, {255, 0, 0}}, {0x10, {202, 169, 245}}};
  // The table order is the priority: bits 0x0C take the colour of 0x04, and 0x08 is not looked at.
  for (const Tint& t : kTints)
    if (bits & t.bit) {
      std::memcpy(out, t.rgb, 3);
      return;
    }
  std::memcpy(out, none, 3);
}

constexpr char kSolidity[] = "\xB0\xED\xA9\x54\xAB\xD7:";  // 堅固度:

}  // namespace

// Fills the lines from top to bottom: name, price, then a block chosen by the goods kind, and last
// the introduction. It expects an emptied popup, and Layout has to follow to give the lines their
// places. The compact form leaves out the price and the introduction and shortens the blocks; kind
// 15 then shows its name alone, as do kinds without a block.
void GuiItemInfo::Describe(const TGoodsItem& R, int compact, int shop, int shopItem, int buyPercent) {
  const int K = gc_GoodsKindList.GetKind(R.KindSlot);
  uint8_t c[3];
  uint8_t white[3] = {255, 255, 255};
  if (K == 15 || K == 16 || K == 12 || K == 10 || K == 8) {
    c[0] = 255, c[1] = 255, c[2] = 125;
  } else {
    BitColour(R.Specail, white, c);
  }
  AddLine(R.Name, c[0], c[1], c[2]);
  Scratch s;
  if (!compact && shop) {
    // A stock item at the price its purchase charges.
    const int32_t price = shopItem ? PurchasePrice(&R, buyPercent) : R.Cost;
    std::snprintf(s, sizeof(s), "%s:%d", Msg(26), price);
    AddValueLine(s, 255, 255, 255);
  }
  const uint32_t sp = R.Specail;
  if (K >= 1 && K <= 3) {
    AddSolidityLine(R, compact ? Msg(48) : kSolidity);
    std::snprintf(s, sizeof(s), "%s:%d ", Msg(27), R.Attack);
    AddValueLine(s, 120, 220, 218);
    if (!compact) {
      if (sp & 0x400) AddValueLine(Msg(28), 255, 50, 50);
      if (sp & 0x800) AddValueLine(Msg(29), 55, 50, 255);
      if (sp & 0x02) {
        AddValueLine(Msg(30), 100, 100, 255);
      } else if (sp) {
        s[0] = 0;
        // The first matching bit picks the text. For 0x08 and 0x10 the number shown falls as
        // SpAttack rises: SpAttack 3 shows (10 - 3) x 10 = 70.
        if (sp & 0x04)
          std::snprintf(s, sizeof(s), "%s%d %s", Msg(31), R.SpAttack, Msg(32));
        else if (sp & 0x08)
          std::snprintf(s, sizeof(s), "%s%d%s", Msg(33), (10 - R.SpAttack) * 10, Msg(34));
        else if (sp & 0x10)
          std::snprintf(s, sizeof(s), "%s%d%s", Msg(33), (10 - R.SpAttack) * 10, Msg(35));
        // The text is empty when sp holds none of these three bits, for example only 0x400; the
        // row is added all the same.
        AddLine(s, 120, 220, 218);  // an empty line too
      }
    }
    AddStatLines(R, R.KindSlot, 230, 220, 88, 230, 220, 88);
    if (!compact) AddResistances(R, 4);
  } else if (K >= 4 && K <= 6) {
    AddSolidityLine(R, Msg(48));
    // n is the length written so far; the evade part is appended there, within the space left in
    // the buffer.
    int n = std::snprintf(s, sizeof(s), "%s:%d ", Msg(49), R.Defend);
    if (R.Evade != 0 && n > 0 && n < static_cast<int>(sizeof(s)))
      std::snprintf(s + n, sizeof(s) - static_cast<size_t>(n), "%s:%d ", Msg(50), R.Evade);
    AddValueLine(s, 20, 220, 218);
    if (!compact) {
      AddStatLines(R, R.KindSlot, 230, 220, 88, 230, 220, 88);
      AddResistances(R, 3);
    }
  } else if (K == 7) {
    std::snprintf(s, sizeof(s), "%s:%d ", Msg(27), R.Attack);
    AddValueLine(s, 120, 220, 218);
    if (!compact && sp) {
      // Unlike kinds 1 to 3, this bit does not shut out the next ones: 0x02 together with 0x04
      // gives two lines. Here SpAttack is shown as it stands.
      if (sp & 0x02) AddValueLine(Msg(30), 100, 100, 255);
      s[0] = 0;
      if (sp & 0x04)
        std::snprintf(s, sizeof(s), "%s%d %s", Msg(31), R.SpAttack, Msg(32));
      else if (sp & 0x18)
        std::snprintf(s, sizeof(s), "%s%d %s", Msg(33), R.SpAttack, Msg(sp & 0x08 ? 34 : 35));
      AddValueLine(s, 120, 220, 218);
    }
    std::snprintf(s, sizeof(s), "%s:%d", Msg(51), R.Defend);
    AddValueLine(s, 230, 220, 88);
  } else if (K == 9 || (K == 15 && !compact)) {
    if (compact)
      AddStatLines(R, R.KindSlot, 230, 220, 88, 230, 220, 88);
    else
      AddStatLines(R, R.KindSlot, 230, 220, 88, 3, 255, 128);
    if (K == 15) {
      const struct {
        int32_t value;
        int label;
      } boosts[4] = {{R.Attack, 27}, {R.Defend, 49}, {R.Evade, 50}, {R.SolidityMax, 68}};
      // These four use the item's own values, and those at 0 disappear as in AddStatLines.
      for (const auto& b : boosts) {
        char t[kLineBytes];
        SignText(t, sizeof(t), b.value, b.label, false);
        AddValueLine(t, 3, 255, 128);
      }
    }
    if (sp) {
      int n = std::snprintf(s, sizeof(s), "%s", Msg(52));
      static constexpr uint32_t kBits[5] = {0x01, 0x02, 0x04, 0x08, 0x10};
      // Joins one word for each set bit onto the same line: sp 0x05 gives message texts 52, 53 and
      // 55. snprintf returns the length it wanted, so n may pass the buffer size; the test then
      // stops further appending.
      for (int i = 0; i < 5; ++i)
        if ((sp & kBits[i]) && n >= 0 && n < static_cast<int>(sizeof(s)))
          n += std::snprintf(s + n, sizeof(s) - static_cast<size_t>(n), "%s", Msg(53 + i));
      AddValueLine(s, 230, 220, 88);
    }
  }
  if (!compact) SetIntro(gc_GoodsKindList.GetIntro(R.KindSlot), 220, 180, 130);
}

void GuiItemInfo::ShowGoods(int slot, int x, int y, int compact, int shop) {
  const TGoodsItem* item = gc_Player.m_Goods.Item(slot);
  if (!item || item->Slot == 0) return;
  if (!compact) {
    ShowItem(item, x, y, shop, 0, 0);
    return;
  }
  // Checked before Reset, so a slot without a definition leaves the present popup as it was.
  if (!DefinitionOf(item)) return;
  Reset();
  Describe(*item, 1, 0, 0, 0);
  Layout(x, y - 36);
}

void GuiItemInfo::ShowShopItem(const TGoodsItem* stock, int buyPercent, int x, int y) {
  ShowItem(stock, x, y, 1, 1, buyPercent);
}

void GuiItemInfo::ShowItem(const TGoodsItem* item, int x, int y, int shop, int shopItem, int buyPercent) {
  // All refusals come before Reset, so a refused call does not disturb what is shown.
  if (!item || item->Slot == 0 || !DefinitionOf(item)) return;
  Reset();
  Describe(*item, 0, shop, shopItem, buyPercent);
  Layout(x, y + 30);
}

void GuiItemInfo::ShowMagic(int slot, int x, int y) {
  const TMagicSlot* m = gc_Player.m_MagicList.Used(slot);
  if (!m) return;
  Reset();
  uint8_t none[3] = {255, 255, 0}, c[3];
  BitColour(m->SpecialKind, none, c);
  AddLine(m->Name, c[0], c[1], c[2]);
  Scratch s;
  std::snprintf(s, sizeof(s), "%s:%d", Msg(25), m->Level);
  AddValueLine(s, 18, 255, 230);
  std::snprintf(s, sizeof(s), "%s:%d", Msg(69), m->ManaCost);
  AddValueLine(s, 230, 220, 88);
  // Effect works as a percentage: an attack of 250 with Effect 120 shows 300. The product is taken
  // in 64 bits and clamped.
  const int32_t attack = Clamp32(int64_t{gc_Player.GetAttackWithoutWeapon()} * m->Effect / 100);
  std::snprintf(s, sizeof(s), "%s:%d", Msg(27), attack);
  AddValueLine(s, 255, 120, 88);
  SetIntro(m->Intro, 220, 180, 130);
  Layout(x, y);
}

// Uses the introduction alone, in rows of up to 16 bytes. A text of 40 bytes makes (40 + 15) / 16
// = 3 rows and a box of 16 x 8 + 20 = 148 by 3 x 21 + 20 = 83 pixels. An empty text still opens a
// box of 20 by 20.
void GuiItemInfo::ShowText(const char* text, int x, int y) {
  if (!text) return;
  Reset();
  SetIntro(text, 0, 255, 64);
  const int len = static_cast<int>(std::strlen(m_szIntro));
  const int n = std::min(len, 16);
  const int rows = len > 16 ? (len + n - 1) / n : (len ? 1 : 0);
  m_sIntroWidth = static_cast<int16_t>(n);
  m_sBoxWidth = static_cast<int16_t>(n * 8 + 20);
  m_sBoxHeight = static_cast<int16_t>(rows * kRow + 20);
  // Half the box width is 4 x n + 10, so this left edge centres the box on x before fitting.
  Fit(x - 4 * n - 10, y + 40);
  // Worked out after Fit, which may have moved or narrowed the box.
  m_nIntroX = m_sBoxWidth / 2 + m_nBoxX - 4 * n;
  m_nIntroY = m_nBoxY + 10;
  m_rcScreen = plat::Rect{m_rcBounds.left + m_nBoxX, m_rcBounds.top + m_nBoxY, m_rcBounds.left + m_nBoxX + m_sBoxWidth,
                          m_rcBounds.top + m_nBoxY + m_sBoxHeight};
  Open();
}

// ---- Layout and drawing ------------------------------------------------------------------------

void GuiItemInfo::Fit(int x, int y) {
  const int boundsW = m_rcBounds.right - m_rcBounds.left, boundsH = m_rcBounds.bottom - m_rcBounds.top;
  int w = m_sBoxWidth, h = m_sBoxHeight;
  x = std::max(x, 0);
  y = std::max(y, 0);
  if (x + w > boundsW) {
    x = boundsW - w;
    if (x < 0) {
      w += x;
      x = 0;
    }
  }
  if (y + h > boundsH) {
    y = boundsH - h;
    if (y < 0) {
      h += y;
      y = 0;
    }
  }
  m_nBoxX = x, m_nBoxY = y;
  m_sBoxWidth = static_cast<int16_t>(w), m_sBoxHeight = static_cast<int16_t>(h);
}

// A long introduction widens the box, so that it does not run far below a few short lines. With 3
// lines, the widest 12 bytes, and an introduction of 100, 100 / 12 = 8 exceeds 3, so the width
// becomes min(100 / 3, 30) = 30 and the rows (100 + 29) / 30 = 4. The box is then 260 by 7 x 21 +
// 20 = 167 pixels.
void GuiItemInfo::Layout(int x, int y) {
  int w = m_sWidest;
  const int n = m_sLineCount;
  const int intro = static_cast<int>(std::strlen(m_szIntro));
  int rows = 0;
  if (intro > w) {
    // A width of at least 1 means that some line exists, so n is not 0 where it divides; without
    // any width the introduction sets it alone.
    if (w < 1)
      w = std::min(intro, kMaxWidth);
    else if (intro / w > n)
      w = std::min(intro / n, kMaxWidth);
    rows = (intro + w - 1) / w;
  } else if (intro > 0) {
    rows = 1;
  }
  m_sIntroWidth = static_cast<int16_t>(w);
  m_sBoxWidth = static_cast<int16_t>(w * 8 + 20);
  m_sBoxHeight = static_cast<int16_t>((n + rows) * kRow + 20);
  Fit(x, y);
  // Placed after Fit, from the final box. A byte is 8 pixels wide, so 4 x length is half a line
  // and centres it.
  for (int i = 0; i < n; ++i) {
    m_Lines[i].x = m_sBoxWidth / 2 + m_nBoxX - 4 * m_Lines[i].length;
    m_Lines[i].y = m_nBoxY + 10 + kRow * i;
  }
  m_rcScreen = plat::Rect{m_rcBounds.left + m_nBoxX, m_rcBounds.top + m_nBoxY, m_rcBounds.left + m_nBoxX + m_sBoxWidth,
                          m_rcBounds.top + m_nBoxY + m_sBoxHeight};
  Open();
}

namespace {

void Write16(const uint8_t rgb[3], int x, int y, int lineWidth, int lineStep, const char* text) {
  TGuiArt& art = GuiArt();
  if (Language != 0) {
    art.TextLine(16, lineWidth, lineStep);
    art.Text(16, rgb, x, y, text);
  } else {
    art.GdiTextLine(16, lineWidth, lineStep);
    art.GdiText(16, rgb, x, y, text);
  }
}

}  // namespace

void GuiItemInfo::Draw() {
  if (!m_bOpen) return;
  // Restore gets a copy, so m_rcScreen keeps the rectangle that the dimming and the text use next.
  plat::Rect r = m_rcScreen;
  // The background has to come back before the dimming, or each redraw would darken the box
  // further.
  gc_DirtyGrid.Restore(r);
  if (DirectDraw::g_pPixels)
    DimRect(m_rcScreen.left, m_rcScreen.top, m_rcScreen.right, m_rcScreen.bottom, DirectDraw::g_pPixels,
            DirectDraw::GetScreenWidth(), 5);
  for (int i = 0; i < m_sLineCount; ++i) {
    const Line& l = m_Lines[i];
    const uint8_t rgb[3] = {l.r, l.g, l.b};
    Write16(rgb, m_rcBounds.left + l.x, m_rcBounds.top + l.y, l.length * 8, 16, l.text);
  }
  if (!m_szIntro[0]) return;
  // Without lines the introduction stands where ShowText centred it. With lines it starts 10
  // pixels inside the box, 22 below the top of the last line.
  if (m_sLineCount == 0)
    Write16(m_IntroRgb, m_rcBounds.left + m_nIntroX, m_rcBounds.top + m_nIntroY, m_sIntroWidth * 8, 16, m_szIntro);
  else
    Write16(m_IntroRgb, m_rcScreen.left + 10, m_rcBounds.top + m_Lines[m_sLineCount - 1].y + 22, m_sIntroWidth * 8, 22,
            m_szIntro);
}

// ---- In the panel hub ---------------------------------------------------------------------------

void GuiItemInfoPanel::Init() {
  GuiPanel::Init();
  gc_GuiItemInfo.Init();
}
int GuiItemInfoPanel::Open() { return gc_GuiItemInfo.Open(); }
int GuiItemInfoPanel::Close() { return gc_GuiItemInfo.Close(); }
void GuiItemInfoPanel::Draw() { gc_GuiItemInfo.Draw(); }
// The origin passed in is not used; the bounds come from the hub's own rectangle, which has a size
// as well as a corner.
void GuiItemInfoPanel::Move(const TPoint&) { gc_GuiItemInfo.SetBounds(GuiPanels::Origin()); }
void GuiItemInfoPanel::Dispatch(TMessage* msg) { gc_GuiItemInfo.OnCommand(msg); }
