// The player's column: the life warning below a fifth, and the little face by number.
#include "screens/hud/column.h"

#include <gtest/gtest.h>

#include "engine/shell/debuglog.h"
#include "tests/screens/hud/hud_root.h"

namespace {

using ColumnTest = HudRootTest;

TEST_F(ColumnTest, LifeBelowAFifthWarns) {
  struct Case {
    int life, max;
    uint32_t warning;
  };
  for (const Case& c : {Case{19, 100, 1}, Case{20, 100, 0}, Case{0, 4, 0}, Case{100, 100, 0}}) {
    SCOPED_TRACE(c.life);
    Hero().m_nLife = c.life;
    Hero().m_nLifeMax = c.max;
    gc_GuiColumn.Refresh();
    EXPECT_EQ(gc_GuiColumn.m_bLifeWarning, c.warning);
  }
}

TEST_F(ColumnTest, AFaceNumberIsTakenAsAByteAndItsNameStaysInThePortraitFolder) {
  writers::IniText paths;
  paths.Section("Directory").Key("Gfx", "\\Gfx").Key("Set", "\\ini");
  paths.Section("Sort").Key("Gui", "ui").Key("Portrait", "Portrait");
  Write("ini/GamePath.ini", paths.Text());
  gc_GamePath.Load();
  writers::IniText faces;
  faces.Section("NameList").Key("0044", "face44.mpc").Key("0045", "..\\..\\face45.mpc");
  Write("ini/LittleFace.ini", faces.Text());
  const int face44 = art.AddImg("face44.mpc", 48, 48);
  art.AddImg("..\\..\\face45.mpc", 48, 48);

  gc_GuiColumn.LoadFace(300);
  EXPECT_STREQ(gc_GuiColumn.m_szFaceFile, "face44.mpc");
  EXPECT_EQ(gc_GuiColumn.m_PlayerFace.m_nImage, face44);
  gc_GuiColumn.LoadFace(45);
  EXPECT_EQ(gc_GuiColumn.m_PlayerFace.m_nImage, 0);
  EXPECT_EQ(art.Img(face44).refs, 0);
  gc_GuiColumn.LoadFace(7);  // no name: no face
  EXPECT_EQ(gc_GuiColumn.m_PlayerFace.m_nImage, 0);
}

}  // namespace
