// GuiWarnIcon: six icons on the play screen, one per equipment slot (bag slots 91 to 96), tinted
// by how worn the equipped item is. While any of them is in warning, every equipped slot shows
// its icon.
#pragma once

#include <cstdint>

// The worn-out thresholds in percent of the maximum (15, 35 and 50 until the layout sets them).
extern int32_t Level1, Level2, Level3;

class GuiWarnIcon {
 public:
  struct Icon {
    uint16_t image = 0;  // gc_ImgLib slot
    char name[32] = {};
    int32_t left = 0, top = 0;
    uint8_t level = 0;
  };

  // Every icon cleared; <Set>\<Gui>\WarnIcon\Window.ini (plain or packed; unreadable: "GuiWarnIcon::
  // Open window.ini Failed!"): section "Init" ColorLevel00 to 02, the tints of levels 1 to 3;
  // sections Icon00 to Icon05: Left, Top, Image (from <Gfx>\<Gui>\WarnIcon; a failed load logs
  // "Load file %s failed!"); section "WarningLevel": Level1, Level2, Level3. Then shown, nothing
  // in warning.
  void Open();
  // Icon k (0 to 5) from current / maximum in percent: level 3 up to Level1, 2 up to Level2, 1 up
  // to Level3, else 0 (also for 0 or less, and for a maximum of 0). A new level other than 0 tints
  // the icon and marks a change.
  void SetValue(int k, int current, int maximum);
  // Icon k back to level 0 and its tint to white; a change stays marked while an icon still has a
  // level.
  void Clear(int k);
  // No icon in warning (the tints stay).
  void ClearAll();
  // While shown and in warning: the icons of the equipped slots at their places from the play
  // screen's corner.
  void Draw();

  // The level of a percentage by the thresholds.
  static int LevelOf(int percent);

  Icon m_Icons[6];
  uint8_t m_Colors[3][3] = {};
  uint32_t m_bChanged = 0;
  uint32_t m_bShown = 0;
};

extern GuiWarnIcon gc_GuiWarnIcon;
