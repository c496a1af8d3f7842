// The bodies fallen fighters leave on their tile (their BodyIni): static map objects showing the
// figure as its death ends, in the eight directions, with its shadow. The bandits leave
// \ini\obj\body.ini; the hero leaves \ini\obj\herobody.ini, which lies there while his death
// script lets the player see him fallen, until the scene fades.
#include <algorithm>
#include <cstring>
#include <string>

#include "tools/sample/cast.h"
#include "tools/sample/sample.h"
#include "tools/writers/figure_maker.h"
#include "tools/writers/object_writer.h"

namespace {

// The body of the cast member stem as the object name: its template, resource file and pictures.
bool WriteBody(const sample::Context& ctx, const std::vector<sample::CastMember>& cast, const char* stem,
               const std::string& name) {
  const auto member = std::find_if(cast.begin(), cast.end(),
                                   [&](const sample::CastMember& m) { return std::strcmp(m.stem, stem) == 0; });
  if (member == cast.end()) return false;
  const writers::FigureSprite death = writers::MakeFigure(member->look, writers::FigureAction::Death);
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
  keys.objName = name;
  keys.objFile = name + ".ini";
  keys.kind = 5;  // static: it only lies there
  const std::string mpc = writers::FigureMpc(body), shd = writers::FigureShd(body);
  return ctx.WriteText("\\ini\\obj\\" + name + ".ini", writers::ObjectTemplateIni(keys)) &&
         ctx.WriteText("\\ini\\objres\\" + name + ".ini", writers::ObjectResIni(name + ".mpc", name + ".shd")) &&
         ctx.WriteFile("\\Gfx\\Object\\" + name + ".mpc", mpc.data(), mpc.size()) &&
         ctx.WriteFile("\\Gfx\\Object\\" + name + ".shd", shd.data(), shd.size());
}

}  // namespace

SAMPLE_STEP(Bodies, 56) {
  const std::vector<sample::CastMember> cast = sample::Cast();
  return WriteBody(ctx, cast, "bandit", "body") && WriteBody(ctx, cast, "hero", "herobody");
}
