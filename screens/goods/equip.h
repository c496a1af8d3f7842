// Equip: the character's equipment screen. Seven one-item boxes hold what the character wears
// and the ammunition (box of item style k shows bag slot 90 + k, style 7 the arrows of slot 97),
// six labels show the values that result, a drop box throws the carried item on the ground, and
// two tabs switch to the horse equipment screen. Putting an item in a box equips it through the
// player; taking it out unequips it into the held slot 98, which the cursor carries.
#pragma once

#include <cstdint>

#include "gui/controls/button.h"
#include "gui/controls/dragbox.h"
#include "screens/goods/goodsbox.h"
#include "gui/controls/simple.h"
#include "screens/panels/panel.h"

struct TGoodsItem;

// The Human and Horse tabs of the equipment and horse equipment screens.
struct TEquipTabs {
  enum Which : int { kNone, kHuman, kHorse };

  // "Human.ini" and "Horse.ini" of the data directory, added to root as front children.
  void Init(TvWindow& root);
  void Show();
  void Hide();
  // The tab of that side checked, the other not.
  void Check(Which side);
  Which Of(uint32_t id) const;
  // The plain-text tip of a tab at the cursor ("人物裝備欄", "馬匹裝備欄"); 0 for another id.
  int Tip(uint32_t id) const;

  TvCheckBtn m_Human, m_Horse;
};

class Equip : public GuiPanel {
 public:
  static constexpr int kBoxes = 7, kLabels = 6;

  // <Set>\<Gui>\Equip: "Equip::Init Open Window.ini Error" and no controls when Window.ini cannot
  // be read; else [Init] Left1 and Top1 (the beside place), the window (its place the normal
  // one), Human, Horse, ThrowBox, then box i and label i for i 0 to 5, then box 6.
  void Init() override;
  // 0 when open (nothing moves). Else at the normal place, both tabs shown, Human checked, the
  // values refreshed; 1.
  int Open() override;
  // Picks, drops, throws, tips, tabs and the yes/no answers of its own requests; nothing while
  // closed.
  void OnCommand(TMessage* msg) override;

  // As Open, at the beside place (the goods screen's own beside a shop), without tabs.
  int OpenBeside();
  // The six labels from the player's character (when there is one).
  void RefreshValues();
  // Every box emptied and given its slot's record again.
  void LoadEquipment();
  // Cells whose record became empty are cleared.
  void DropVanishedItems();
  // The arrows' slot 97 leaves its box (the ammunition is used up).
  void ClearArrowSlot();
  // A record equipped straight into the box of item style kind (the shop): the box must be empty
  // and the record defined. 1, or 0 with nothing changed.
  int EquipRecord(const TGoodsItem* record, int kind);
  // The piece the held slot carries from one of the boxes, when its drag is cancelled, is worn
  // again in that box's slot (while the slot is empty): 1; 0, nothing changed, otherwise.
  int TakeBackCarried();

  TEquipTabs m_Tabs;
  TvDragBox m_ThrowBox;
  TvLabel m_Info[kLabels];
  TvGoodsBox m_Box[kBoxes];
  TPoint m_Normal, m_Beside;

 private:
  int BoxOf(uint32_t id) const;
  // The bag slot box b shows: 90 + its item style.
  int SlotOf(int b) const;
  int OpenAt(const TPoint& place);
  void Pick(int b, int slot);
  void Drop(int b, int slot);
  void Throw();
  // The carried item into box b; cellSlot the slot in its cell, 0 when empty.
  void EquipInto(int b, int cellSlot);
  void Tip(const TMessage& msg);
  void SwitchTab(uint32_t id);
  void Confirm(uint32_t request);
  void Purchase(int b);
};

extern Equip gc_Equip;
