/*
 * Places lists at the hub origin's current top-left, read anew on each call.
 */
#include "screens/panels/panellistbox.h"

#include "screens/panels/panels.h"

namespace {

class THubPlace final : public TListPlace {
 public:
  TPoint Origin() const override {
    const plat::Rect origin = GuiPanels::Origin();
    return TPoint{origin.left, origin.top};
  }
};

}  // namespace

const TListPlace& PanelListPlace() {
  // Static, so the returned reference outlives the call.
  static const THubPlace place;
  return place;
}
