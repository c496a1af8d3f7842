/*
 * Turns the control structs into layout files. A LayoutKeys overload appends one control's keys to
 * the section open in ini and returns ini for chaining, so the caller opens the section first.
 * LayoutIni wraps this into a whole file; its two overloads here are chosen over the header's
 * template for controls that need further sections. The last two functions build the item cells as
 * binary words and the memo list as INI text, packed by Lzpk unless plain is set.
 */
#include "tools/writers/layout_writer.h"

namespace writers {
namespace {

// Shared by the controls that hold a LayoutRect; returning ini lets the caller go on with the
// chain after Height.
IniText& Rect(IniText& ini, const LayoutRect& r) {
  return ini.Key("Left", r.left).Key("Top", r.top).Key("Width", r.width).Key("Height", r.height);
}

}  // namespace

IniText& LayoutKeys(IniText& ini, const WindowIni& c) {
  ini.Key("Caption", c.caption);
  return Rect(ini, c.rect).Key("Image", c.image).Key("Sound", c.sound).Key("Color", c.color);
}

IniText& LayoutKeys(IniText& ini, const ButtonIni& c) {
  ini.Key("Caption", c.caption);
  Rect(ini, c.rect).Key("ColorStyle", c.colorStyle).Key("Color", c.color);
  return ini.Key("Image", c.image).Key("Sound", c.sound).Key("Up", c.up).Key("Down", c.down);
}

IniText& LayoutKeys(IniText& ini, const TrackBtnIni& c) {
  ini.Key("Caption", c.caption);
  Rect(ini, c.rect).Key("ColorStyle", c.colorStyle).Key("Color", c.color);
  ini.Key("Image", c.image).Key("Sound", c.sound);
  return ini.Key("Up", c.up).Key("Track", c.track).Key("Down", c.down);
}

IniText& LayoutKeys(IniText& ini, const CheckBtnIni& c) {
  Rect(ini, c.rect).Key("Image", c.image).Key("Sound", c.sound).Key("Checked", c.checked);
  return ini.Key("CkUp", c.ckUp).Key("CkTrack", c.ckTrack).Key("CtrlStyle", c.ctrlStyle).Key("CkDown", c.ckDown);
}

IniText& LayoutKeys(IniText& ini, const BitmapIni& c) { return Rect(ini, c.rect).Key("Bitmap", c.bitmap); }

IniText& LayoutKeys(IniText& ini, const ImageIni& c) {
  Rect(ini, c.rect).Key("Image", c.image).Key("Style", c.style);
  return ini.Key("Center", c.center).Key("PlayLoop", c.playLoop);
}

IniText& LayoutKeys(IniText& ini, const LabelIni& c) {
  Rect(ini, c.rect).Key("Font", c.font).Key("Center", c.center);
  return ini.Key("Color", c.color).Key("Text", c.text);
}

IniText& LayoutKeys(IniText& ini, const IntroIni& c) {
  return Rect(ini, c.rect).Key("Font", c.font).Key("Color", c.color).Key("Text", c.text);
}

IniText& LayoutKeys(IniText& ini, const MemoIni& c) {
  return Rect(ini, c.rect).Key("m_Font", c.font).Key("Color", c.color);
}

IniText& LayoutKeys(IniText& ini, const CheckBoxIni& c) {
  Rect(ini, c.rect).Key("Checked", c.checked).Key("Check", c.check).Key("Normal", c.normal);
  return ini.Key("ColorStyle", c.colorStyle).Key("Image", c.image).Key("Sound", c.sound);
}

IniText& LayoutKeys(IniText& ini, const MeterIni& c) {
  return Rect(ini, c.rect).Key("Style", c.style).Key("Active", c.active).Key("Image", c.image);
}

// The inner values sit between Top and Width, so Rect can't be used without changing the key
// order.
IniText& LayoutKeys(IniText& ini, const ProgressIni& c) {
  ini.Key("Left", c.left).Key("Top", c.top).Key("InLeft", c.inLeft).Key("InTop", c.inTop);
  ini.Key("InHeight", c.inHeight).Key("Width", c.width).Key("Height", c.height);
  return ini.Key("Image", c.image).Key("StepImage", c.stepImage).Key("Style", c.style);
}

IniText& LayoutKeys(IniText& ini, const DragBoxIni& c) {
  Rect(ini, c.rect).Key("Mode", c.mode).Key("Style", c.style).Key("DlgType", c.dlgType);
  return ini.Key("ColorStyle", c.colorStyle).Key("Image", c.image).Key("Color", c.color).Key("Sound", c.sound);
}

IniText& LayoutKeys(IniText& ini, const ListBoxIni& c) {
  Rect(ini, c.rect).Key("Style", c.style).Key("LineNumber", c.lineNumber).Key("ImageNum", c.imageNum);
  ini.Key("Image", c.image);
  // Pads to two digits: index 0 gives "ImageDlg00" and 10 gives "ImageDlg10". The std::string in
  // the middle is needed because two char pointers can't be added.
  auto numbered = [](const char* name, size_t i) { return name + std::string(i < 10 ? "0" : "") + std::to_string(i); };
  // LineNumber and ImageNum come from their own fields, not from the sizes of these lists, so the
  // caller sets them separately.
  for (size_t i = 0; i < c.imageDlg.size(); ++i) ini.Key(numbered("ImageDlg", i), c.imageDlg[i]);
  for (size_t i = 0; i < c.textDlg.size(); ++i) ini.Key(numbered("TextDlg", i), c.textDlg[i]);
  return ini.Key("ScrollBarDlg", c.scrollBarDlg);
}

IniText& LayoutKeys(IniText& ini, const ItemBoxIni& c) {
  Rect(ini, c.rect).Key("ItemStyle", c.itemStyle).Key("ItemStyleEx", c.itemStyleEx).Key("ShowBack", c.showBack);
  ini.Key("BackColor", c.backColor).Key("ShowTip", c.showTip).Key("WidthNum", c.widthNum);
  ini.Key("HeightNum", c.heightNum).Key("BorderWidth", c.borderWidth).Key("BoardLeft", c.boardLeft);
  ini.Key("BoardTop", c.boardTop).Key("BoxWidth", c.boxWidth).Key("BoxHeight", c.boxHeight);
  ini.Key("ItemLeft", c.itemLeft).Key("ItemTop", c.itemTop).Key("BoardLevel", c.boardLevel);
  // The array has five entries, so BoardH0 to BoardH4 are written even when they are 0.
  for (int i = 0; i < 5; ++i) ini.Key("BoardH" + std::to_string(i), c.boardH[i]);
  return ini.Key("Image", c.image).Key("Board", c.board);
}

std::string LayoutIni(const ScrollBarIni& c) {
  IniText ini;
  ini.Section("Init");
  Rect(ini, c.rect).Key("Style", c.style).Key("Min", c.min).Key("Max", c.max).Key("Position", c.position);
  ini.Key("LineSize", c.lineSize).Key("PageSize", c.pageSize).Key("SlideBegin", c.slideBegin);
  ini.Key("SlideEnd", c.slideEnd).Key("SlideBtn", c.slideBtn).Key("Image", c.image);
  // The bar's own keys must come before this, as opening UpBtn ends Init. Section runs before the
  // body of LayoutKeys, so the button's keys land under the new header.
  LayoutKeys(ini.Section("UpBtn"), c.up);
  LayoutKeys(ini.Section("DownBtn"), c.down);
  return ini.Text();
}

std::string LayoutIni(const TextListIni& c) {
  IniText ini;
  ini.Section("Init");
  Rect(ini, c.rect).Key("Color", c.color).Key("SelColor", c.selColor).Key("Sound", c.sound);
  // A negative itemCount stands for the number of items; 0 or more is written as given, whatever
  // the list holds.
  ini.Key("ItemHeight", c.itemHeight)
      .Key("ItemCount", c.itemCount < 0 ? static_cast<long>(c.items.size()) : c.itemCount);
  ini.Section("Items");
  for (size_t i = 0; i < c.items.size(); ++i) ini.Key(std::to_string(i + 1), c.items[i]);
  return ini.Text();
}

// A cell takes 14 bytes, so two cells give 2 + 28 = 30. A given count changes just the first word;
// the cells are all still written.
std::string ItemCellsFile(const std::vector<ItemCell>& cells, int count) {
  std::string out;
  // Low byte first, cut to 16 bits: 258 becomes 02 01 and -1 becomes FF FF.
  auto put16 = [&](int v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
  };
  put16(count < 0 ? static_cast<int>(cells.size()) : count);
  for (const ItemCell& c : cells)
    for (int v : {c.covered, c.x, c.y, c.width, c.height, c.icon, c.slot}) put16(v);
  return out;
}

// Count and the lines share one section, with line keys from 0 to Count - 1. If LZO can't be
// initialised, Lzpk returns an empty string and so does the packed form.
std::string MemoListFile(const std::vector<std::string>& lines, bool plain) {
  IniText ini;
  ini.Section("Memo").Key("Count", static_cast<long>(lines.size()));
  for (size_t i = 0; i < lines.size(); ++i) ini.Key(std::to_string(i), lines[i]);
  return plain ? ini.Text() : Lzpk(ini.Text());
}

}  // namespace writers
