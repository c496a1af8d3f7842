// The body a fallen fighter of the town leaves on its tile (their BodyIni, \ini\obj\body.ini): a
// static map object showing the bandit as his death ends, in the eight directions, with its
// shadow.
#include <algorithm>
#include <cstring>
#include <string>

#include "tools/sample/cast.h"
#include "tools/sample/sample.h"
#include "tools/writers/figure_maker.h"
#include "tools/writers/object_writer.h"

SAMPLE_STEP(Bodies, 56) {
  const std::vector<sample::CastMember> cast = sample::Cast();
  const auto bandit =
      std::find_if(cast.begin(), cast.end(), [](const sample::CastMember& m) { return std::strcmp(m.stem, "bandit") == 0; });
  if (bandit == cast.end()) return false;
  const writers::FigureSprite death = writers::MakeFigure(bandit->look, writers::FigureAction::Death);
  if (death.framesPerDir < 1) return false;
  // The last frame of each direction.
  writers::FigureSprite body = death;
  body.frames.clear();
  body.shadows.clear();
  body.framesPerDir = 1;
  for (int d = 0; d < death.directions; ++d) {
    const size_t last = size_t(d * death.framesPerDir + death.framesPerDir - 1);
    if (last >= death.frames.size() || last >= death.shadows.size()) return false;
    body.frames.push_back(death.frames[last]);
    body.shadows.push_back(death.shadows[last]);
  }
  writers::MapObjectKeys keys;
  keys.objName = "body";
  keys.objFile = "body.ini";
  keys.kind = 5;  // static: it only lies there
  const std::string mpc = writers::FigureMpc(body), shd = writers::FigureShd(body);
  return ctx.WriteText("\\ini\\obj\\body.ini", writers::ObjectTemplateIni(keys)) &&
         ctx.WriteText("\\ini\\objres\\body.ini", writers::ObjectResIni("body.mpc", "body.shd")) &&
         ctx.WriteFile("\\Gfx\\Object\\body.mpc", mpc.data(), mpc.size()) &&
         ctx.WriteFile("\\Gfx\\Object\\body.shd", shd.data(), shd.size());
}
