// The characters' pictures and resource files: for every character of the cast (cast.h) a sprite
// and a shadow per action in \Gfx\Character, drawn by the figure maker, and its resource file in
// \ini\NpcRes naming them with the action's sound.
#include <set>
#include <string>

#include "tools/sample/cast.h"
#include "tools/sample/sample.h"
#include "tools/writers/figure_maker.h"
#include "tools/writers/ini_writer.h"

SAMPLE_STEP(Characters, 42) {
  for (const sample::CastMember& m : sample::Cast()) {
    writers::IniText ini;
    std::set<std::string> written;
    for (const sample::CastAction& a : m.actions) {
      const std::string mpc = sample::CastSprite(m, a, "mpc"), shd = sample::CastSprite(m, a, "shd");
      if (written.insert(mpc).second) {
        const writers::FigureSprite s = writers::MakeFigure(m.look, a.action);
        const std::string sprite = writers::FigureMpc(s), shadow = writers::FigureShd(s);
        if (!ctx.WriteFile("\\Gfx\\Character\\" + mpc, sprite.data(), sprite.size()) ||
            !ctx.WriteFile("\\Gfx\\Character\\" + shd, shadow.data(), shadow.size()))
          return false;
      }
      auto& section = ini.Section(a.section).Key("Image", mpc).Key("Shade", shd);
      if (*a.sound) section.Key("Sound", a.sound);
    }
    if (!ctx.WriteText(std::string("\\ini\\NpcRes\\") + m.ini, ini.Text())) return false;
  }
  return true;
}
