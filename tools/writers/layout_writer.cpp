#include "tools/writers/layout_writer.h"

namespace writers {
namespace {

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

IniText& LayoutKeys(IniText& ini, const ProgressIni& c) {
  ini.Key("Left", c.left).Key("Top", c.top).Key("InLeft", c.inLeft).Key("InTop", c.inTop);
  ini.Key("InHeight", c.inHeight).Key("Width", c.width).Key("Height", c.height);
  return ini.Key("Image", c.image).Key("StepImage", c.stepImage).Key("Style", c.style);
}

std::string MemoListFile(const std::vector<std::string>& lines, bool plain) {
  IniText ini;
  ini.Section("Memo").Key("Count", static_cast<long>(lines.size()));
  for (size_t i = 0; i < lines.size(); ++i) ini.Key(std::to_string(i), lines[i]);
  return plain ? ini.Text() : Lzpk(ini.Text());
}

}  // namespace writers
