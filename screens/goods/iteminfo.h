// GuiItemInfo: the popup that describes a goods item, a magic or a control: a dimmed box with up
// to 22 centred, coloured lines and an introduction below them. The screens open it on a tip
// (103) and close it on 104; the panels and the HUD draw it last.
//
// Positions of the lines and the box are relative to the bounds (the screen rectangle the panel
// hub gives). Widths count bytes of Big5 text, 8 pixels each (a Chinese character is two), and a
// text longer than its buffer is cut at the last whole character that fits.
#pragma once

#include <cstdint>

#include "platform/rect.h"
#include "screens/panels/panel.h"

struct TGoodsItem;

class GuiItemInfo {
 public:
  static constexpr int kLines = 22;
  static constexpr int kLineBytes = 40;    // 39 characters and the terminator
  static constexpr int kIntroBytes = 160;  // 159 characters and the terminator

  struct Line {
    char text[kLineBytes] = {};
    uint8_t r = 0, g = 0, b = 0;
    int32_t x = 0, y = 0;
    int16_t length = 0;
  };

  // The lines and the introduction emptied; closed.
  void Init();
  void SetBounds(const plat::Rect& rect) { m_rcBounds = rect; }
  // 0 when open; else open and 1.
  int Open();
  // 1 when it was open (now closed); else 0.
  int Close();
  // While open, 104 closes.
  void OnCommand(const TMessage* msg);

  // The player's goods slot: nothing when its record has own slot 0; compact: the short
  // description over (x, y); else the full one under it, with the price when shop is set.
  void ShowGoods(int slot, int x, int y, int compact, int shop);
  // A shop's stock record: the full description with the buying price (Cost x buyPercent / 100,
  // held within 32 bits as a purchase charges it).
  void ShowShopItem(const TGoodsItem* stock, int buyPercent, int x, int y);
  // The full description of any record (shop: with the price line; shopItem: priced by
  // buyPercent). Nothing for a null record, own slot 0 or a missing definition.
  void ShowItem(const TGoodsItem* item, int x, int y, int shop, int shopItem, int buyPercent);
  // The player's magic of slot 1 to 14, when one is there.
  void ShowMagic(int slot, int x, int y);
  // A plain text centred under (x, y); nothing for null.
  void ShowText(const char* text, int x, int y);
  // While open: the background under the box restored and dimmed to 5/32, then the lines and the
  // introduction in the 16-pixel font (the bitmap font unless the language is 0, the GDI font).
  void Draw();

  int IsOpen() const { return m_bOpen != 0; }

  Line m_Lines[kLines];
  char m_szIntro[kIntroBytes] = {};
  uint8_t m_IntroRgb[3] = {};
  int32_t m_nIntroX = 0, m_nIntroY = 0;
  int16_t m_sIntroWidth = 0;  // characters a row
  int16_t m_sLineCount = 0;
  uint32_t m_bOpen = 0;
  plat::Rect m_rcScreen;
  plat::Rect m_rcBounds;
  int32_t m_nBoxX = 0, m_nBoxY = 0;
  int16_t m_sBoxWidth = 0, m_sBoxHeight = 0;

 private:
  void Reset();
  // A line in its colour (at most 22; the text cut to the buffer).
  void AddLine(const char* text, uint8_t r, uint8_t g, uint8_t b);
  // The same, only for a text that is not empty.
  void AddValueLine(const char* text, uint8_t r, uint8_t g, uint8_t b);
  void SetIntro(const char* text, uint8_t r, uint8_t g, uint8_t b);
  void Describe(const TGoodsItem& item, int compact, int shop, int shopItem, int buyPercent);
  // The six stat lines of the item and its definition; maxima in their own colour.
  void AddStatLines(const TGoodsItem& item, int kindSlot, uint8_t r, uint8_t g, uint8_t b, uint8_t mr, uint8_t mg,
                    uint8_t mb);
  void AddSolidityLine(const TGoodsItem& item, const char* label);
  void AddResistances(const TGoodsItem& item, int count);
  // The box sized from the lines and the introduction and placed with its top-left at (x, y).
  void Layout(int x, int y);
  // x, y and the size kept inside the bounds.
  void Fit(int x, int y);

  int16_t m_sWidest = 0;
};

extern GuiItemInfo gc_GuiItemInfo;

// The popup in the panel hub's slot: the hub's Init, Move (the bounds become the panel origin),
// Dispatch, Draw and Close reach gc_GuiItemInfo.
class GuiItemInfoPanel : public GuiPanel {
 public:
  void Init() override;
  int Open() override;
  int Close() override;
  void Draw() override;
  void Move(const TPoint& origin) override;
  void Dispatch(TMessage* msg) override;
};

extern GuiItemInfoPanel gc_GuiItemInfoPanel;

// The goods' signed values as the descriptions show them: "+v label" with message text 36 for
// v > 0, message text 38 and -v for v < 0, nothing for 0; the maximum form begins with a blank.
// Into out (size bytes, cut on whole characters).
void SignText(char* out, int size, int32_t v, int label, bool maximum);
// Copies text into out of size bytes, cut at the last whole Big5 character that fits.
void CopyBig5(char* out, int size, const char* text);
