// The drawing of a character: the body's variant by hover, flash, status effects and boost (and
// the other order of the effects while fading), the outline colours with the board hidden, the
// shadow and halo, the marks on the little map and the floating numbers and texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "characters/npc/npc.h"
#include "engine/display/blit.h"
#include "engine/effects/light.h"
#include "engine/text/bmpfonts.h"
#include "tests/characters/characters_root.h"
#include "tools/writers/bmp_writer.h"
#include "tools/writers/font_writer.h"
#include "tools/writers/littlemap_writer.h"
#include "velmora/font.h"
#include "world/littlemap/littlemap.h"

namespace {

constexpr int kIndex = 5;
constexpr int kTileX = 4, kTileY = 10;
constexpr int kShift = 200;           // the reference picture's distance to the right
constexpr uint16_t kGround = 0x8410;  // grey: what a translucent body lets through shows

// How the body must look.
enum class Body {
  Normal,
  // The four tints stand in the same order in each of the three groups, because Reference
  // subtracts a group's first tint to get the number it passes on: Blue - Red and AlphaBlue -
  // AlphaRed both give 2. A new tint must go into all three groups at the same place.
  Red,
  Green,
  Blue,
  Dark,
  Flash,
  Outlined,
  OutlinedRed,
  OutlinedGreen,
  OutlinedBlue,
  OutlinedDark,
  Alpha,
  AlphaRed,
  AlphaGreen,
  AlphaBlue,
  AlphaDark,
};

// Holds one character at a known tile. A test lets its Draw paint the screen and compares the
// pixels with direct calls to the sprite library, or with counted pixels and marks.
class NpcDrawTest : public CharactersRootTest {
 protected:
  void SetUp() override {
    CharactersRootTest::SetUp();
    // A grey block that every tint changes, 8 directions of one frame, with a shadow.
    writers::MpcFile m;
    // The picture is 64 x 32 but the frame only 6 x 8. It lands centred at the bottom: (64 - 6) /
    // 2 = 29 across and 32 - 8 = 24 down, the offsets the shadow test counts from.
    m.width = 64;
    m.height = 32;
    m.directions = 8;
    m.palette = {{128, 128, 128}, {200, 160, 90}};
    for (int d = 0; d < 8; ++d) {
      std::vector<int> px(6 * 8, 0);
      // Pixel d of the block takes the second colour, so a body drawn in the wrong direction fails
      // the comparison.
      px[size_t(d)] = 1;  // the directions differ
      m.frames.push_back(writers::ByteRunFrame(6, 8, px));
    }
    WriteSprite("body.mpc", writers::BuildMpc(m));
    Write("Gfx/Character/body.shd", BarShadow(8));
    // The plain body has no shadow, so the variant test compares body pixels alone; shaded.ini
    // adds the shadow for the test that needs it.
    WriteRes("body.ini", {{"Stand", "body.mpc"}});
    WriteRes("shaded.ini", {{"Stand", "body.mpc", "", "body.shd"}});
    SetPeopleBoardColors(0x07E0, 0xF800);
    TOption::ShowLight = 0;
    TOption::ShowDamage = 1;
    TNpc& n = Npc();
    n.Init(kIndex);
    std::strcpy(n.m_szNpcIni, "body.ini");
    n.m_MapX = kTileX;
    n.m_MapY = kTileY;
    n.m_byKind = 1;
    n.LoadBody();
    // Without a loaded picture there would be nothing to draw or compare, so setup stops here.
    ASSERT_NE(n.Res().GetImage(0), 0);
    // TileToScreen works in place: the tile goes in and its screen position comes out in the same
    // two members.
    m_x = kTileX, m_y = kTileY;
    Map.TileToScreen(m_x, m_y);
  }
  void TearDown() override {
    Npc().Remove();
    Npc().Init(0);
    // Board colours, outline colour, light option and alpha level are global, so they are put back
    // for the tests that follow.
    SetPeopleBoardColors(0, 0);
    SetOutlineColor(0xFFFF);
    TOption::ShowLight = 0;
    SetAlphaLevel(16);
    CharactersRootTest::TearDown();
  }
  static TNpc& Npc() { return g_Npc[kIndex]; }

  // The body as the sprite library draws it at the reference place.
  void Reference(Body body, uint16_t board, uint16_t outline, int fade) {
    // With one frame for each direction, the direction itself is the frame number.
    const int slot = Npc().Res().GetImage(0), x = m_x + kShift, y = m_y, frame = Npc().m_byDir;
    // The reference is shifted sideways only, so it keeps the row, and with it the depth, of the
    // character.
    const int depth = Map.GetCameraY() + y, level = 31;
    // The outlined calls take no colour argument and the alpha level is global too, so both must
    // be set before the switch draws.
    SetOutlineColor(outline);
    SetAlphaLevel(fade);
    switch (body) {
      case Body::Normal: gc_MpcLib.DrawDepth(slot, x, y, frame, level, depth, board); break;
      case Body::Red:
      case Body::Green:
      case Body::Blue:
      case Body::Dark:
        // Turns the enumerator into a tint number counted from red: Red 0, Green 1, Blue 2, Dark
        // 3.
        gc_MpcLib.DrawDepthTinted(slot, x, y, frame, level, depth, int(body) - int(Body::Red), board);
        break;
      case Body::Flash: gc_MpcLib.DrawSilhouette(slot, x, y, frame, depth, 0xFFFF, board); break;
      case Body::Outlined: gc_MpcLib.DrawOutlined(slot, x, y, frame, level, depth); break;
      case Body::OutlinedRed:
      case Body::OutlinedGreen:
      case Body::OutlinedBlue:
      case Body::OutlinedDark:
        gc_MpcLib.DrawOutlinedTinted(slot, x, y, frame, level, depth, int(body) - int(Body::OutlinedRed));
        break;
      case Body::Alpha: gc_MpcLib.DrawAlpha(slot, x, y, frame, 255, depth, board); break;
      case Body::AlphaRed:
      case Body::AlphaGreen:
      case Body::AlphaBlue:
      case Body::AlphaDark:
        gc_MpcLib.DrawAlphaTinted(slot, x, y, frame, 255, int(body) - int(Body::AlphaRed), depth, board);
        break;
    }
  }
  // The 64 x 64 pixels around the character and around the reference place.
  std::vector<uint16_t> Drawn() { return Block(m_x, m_y - 16, 64, 64); }
  // The blocks are 64 wide and 200 apart, so they never overlap. Both start 16 rows above the
  // tile's screen position.
  std::vector<uint16_t> Expected() { return Block(m_x + kShift, m_y - 16, 64, 64); }

  int m_x = 0, m_y = 0;
};

// Each row is drawn twice on the same ground, first by the character's Draw, then by Reference 200
// pixels to the right, and the two blocks must match pixel for pixel.
TEST_F(NpcDrawTest, TheBodyTakesItsVariantFromHoverFlashEffectsAndBoost) {
  const uint16_t friendColour = 0x07E0, enemyColour = 0xF800;
  const struct Row {
    const char* name;
    // In state, 2 is slowed, 4 poisoned, 8 attack lowered and 16 defence lowered. Several bits
    // give one tint: 8 wins, then 2 before 4 on a solid body but 4 before 2 on a fading one, so 2
    // | 4 is blue standing and green fading.
    uint8_t kind, relation, state;
    int boost;  // boost frame count, -1 not boosted
    int16_t flash;
    bool hover, fading, boardHidden;
    Body body;
    // A Draw that shows the flash uses up one count, so 3 becomes 2, and a last count of 1 still
    // flashes while dropping to 0. The player's character, kind 3, keeps its count unless it is
    // hovered or fading.
    int16_t flashAfter;
    uint16_t outline;
  } rows[] = {
      {"plain", 1, 0, 0, -1, 0, false, false, false, Body::Normal, 0, 0},
      {"all effects: attack lowered first", 1, 0, 8 | 2 | 4, -1, 0, false, false, false, Body::Dark, 0, 0},
      {"slowed and poisoned: blue", 1, 0, 2 | 4, -1, 0, false, false, false, Body::Blue, 0, 0},
      {"poisoned", 1, 0, 4, -1, 0, false, false, false, Body::Green, 0, 0},
      {"defence lowered has no tint", 1, 0, 16, -1, 0, false, false, false, Body::Normal, 0, 0},
      {"boosted, frame 13 blinks", 1, 0, 0, 13, 0, false, false, false, Body::Red, 0, 0},
      {"boosted, frame 12 plain", 1, 0, 0, 12, 0, false, false, false, Body::Normal, 0, 0},
      {"boosted, frame 33 blinks", 1, 0, 0, 33, 0, false, false, false, Body::Red, 0, 0},
      {"effects before the boost", 1, 0, 4, 13, 0, false, false, false, Body::Green, 0, 0},
      {"flash before all", 1, 1, 4, 13, 3, false, false, false, Body::Flash, 2, 0},
      {"the player's character never flashes", 3, 0, 0, -1, 3, false, false, false, Body::Normal, 3, 0},
      {"hovered friend", 0, 0, 0, -1, 0, true, false, false, Body::Outlined, 0, friendColour},
      {"hovered enemy", 1, 1, 0, -1, 0, true, false, false, Body::Outlined, 0, enemyColour},
      {"hovered, board hidden", 1, 1, 0, -1, 0, true, false, true, Body::Outlined, 0, enemyColour},
      {"hovered player flashes", 3, 0, 0, -1, 2, true, false, false, Body::Flash, 1, friendColour},
      {"hovered slowed and poisoned", 1, 0, 2 | 4, -1, 0, true, false, false, Body::OutlinedBlue, 0, friendColour},
      {"hovered attack lowered", 1, 0, 8, -1, 0, true, false, false, Body::OutlinedDark, 0, friendColour},
      {"hovered boosted 13", 1, 0, 0, 13, 0, true, false, false, Body::OutlinedRed, 0, friendColour},
      {"hovered boosted 12", 1, 0, 0, 12, 0, true, false, false, Body::Outlined, 0, friendColour},
      {"fading", 1, 0, 0, -1, 0, false, true, false, Body::Alpha, 0, 0},
      {"fading slowed and poisoned: green", 1, 0, 2 | 4, -1, 0, false, true, false, Body::AlphaGreen, 0, 0},
      {"fading slowed", 1, 0, 2, -1, 0, false, true, false, Body::AlphaBlue, 0, 0},
      {"fading all effects", 1, 0, 8 | 4 | 2, -1, 0, false, true, false, Body::AlphaDark, 0, 0},
      {"fading boosted 13", 1, 0, 0, 13, 0, false, true, false, Body::AlphaRed, 0, 0},
      {"fading player flashes", 3, 0, 0, -1, 1, false, true, false, Body::Flash, 0, 0},
  };
  // The same character serves all rows, so each pass sets every field the table varies; a field
  // left out would carry over from the row before.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TNpc& n = Npc();
    n.m_byKind = r.kind;
    n.m_byRelation = r.relation;
    n.m_byState = r.state;
    n.m_wSpecialKind = r.boost >= 0 ? kSpecialBoost : 0;
    n.m_byBoostFrames = static_cast<uint8_t>(r.boost >= 0 ? r.boost : 0);
    n.m_sFlash = r.flash;
    n.m_byDir = 3;
    gc_Player.m_sNpcIdx = r.hover ? kIndex : 0;  // the player's hover
    n.m_byActState = r.fading ? 16 : 0;
    // body.ini names a picture for Stand only, yet the fading rows are compared with that same
    // picture: fading out falls back on it.
    n.Res().SetAction(r.fading ? NpcRes::kFadeOut : NpcRes::kStand, 0);
    if (r.fading) n.Res().SetFade(12);
    // A hidden board is given as two zero colours. The outline must still come out in the usual
    // friend or enemy colour, as the row "hovered, board hidden" expects.
    SetPeopleBoardColors(r.boardHidden ? 0 : friendColour, r.boardHidden ? 0 : enemyColour);
    // A colour no row expects, so the check after Draw proves that Draw set the outline itself.
    SetOutlineColor(0x1234);
    ClearScreen(kGround);
    n.Draw();
    EXPECT_EQ(n.m_sFlash, r.flashAfter);
    if (r.hover) {
      // This must be read before Reference runs, which sets the outline colour to the expected
      // value itself.
      EXPECT_EQ(g_wOutlineColor, r.outline);
    }
    const std::vector<uint16_t> drawn = Drawn();
    ClearScreen(kGround);
    const uint16_t board = r.boardHidden ? 0 : r.relation == 1 ? enemyColour : friendColour;
    Reference(r.body, board, r.outline, r.fading ? 12 : 16);
    EXPECT_EQ(drawn, Expected());
    // The screen now holds the reference alone; it must have left pixels, or two blank blocks
    // would have passed as equal.
    EXPECT_NE(Changed(kGround).count, 0);
  }
}

TEST_F(NpcDrawTest, ShadowLiftAndHaloAreDrawnAroundTheBody) {
  TNpc& n = Npc();
  std::strcpy(n.m_szNpcIni, "shaded.ini");
  n.LoadBody();
  TOption::ShadowTrans = 0;  // a black shadow, easy to see on white
  ClearScreen(0xFFFF);
  n.m_sLift = -20;  // in the air: the body rises, the shadow stays
  n.Draw();
  const Box all = Changed(0xFFFF);
  // The 10 x 4 shadow at (x + 27, y + 28); the 6 x 8 body at (x + 29, y + 24 - 20).
  int black = 0;
  for (int yy = m_y + 28; yy < m_y + 32; ++yy)
    for (int xx = m_x + 27; xx < m_x + 37; ++xx) black += Px(xx, yy) == 0;
  EXPECT_EQ(black, 40);
  // The lifted body covers rows 24 - 20 = 4 to 11 and the shadow rows 28 to 31, so the changed
  // area runs from the body's top to the shadow's last row.
  EXPECT_EQ(all.top, m_y + 4);
  EXPECT_EQ(all.bottom, m_y + 31);

  // The halo: a red light adds to the red channel around (x + 32, y + 16) only.
  std::vector<uint32_t> flare(32 * 16, 0xFFFFFF);
  Write("flare.bmp", writers::Bmp24File(32, 16, flare));
  ASSERT_EQ(gc_LightImage.Load("\\flare.bmp"), 1);
  n.m_sLift = 0;
  n.m_byLightColor = 2;
  for (int show : {0, 1}) {
    TOption::ShowLight = show;
    ClearScreen(0);
    n.Draw();
    // The 32 x 16 flare centred on (32, 16) covers columns 16 to 47 and rows 8 to 23. This pixel,
    // (17, 9), lies just inside its corner and clear of the body, which starts at row 24.
    const uint16_t lit = Px(m_x + 32 - 15, m_y + 16 - 7);
    EXPECT_EQ(lit, show ? 24 << 11 : 0) << show;  // red raised and held to 24 of 31
  }
  // A black light lights nothing: the halo of later tests.
  Write("black.bmp", writers::Bmp24File(1, 1, {0}));
  ASSERT_EQ(gc_LightImage.Load("\\black.bmp"), 1);
}

TEST_F(NpcDrawTest, TheLittleMapMarksEnemiesThePlayerAndOthers) {
  writers::LmPicture p;
  p.width = 20;
  p.height = 40;
  p.pixels.assign(20 * 40, 0x0421);
  Write("Map/t.LM", writers::BuildLm(p));
  SetDataDir("\\Map");
  ASSERT_EQ(LittleMap.LoadPicture("t.LM"), 1);
  uint8_t value[3];
  for (int k = 0; k < 3; ++k) {
    // The mask's values are learnt by marking three cells of column 0 and reading them back, so
    // the rows can name marks 0, 1 and 2 without knowing the bytes.
    LittleMap.MarkSeen(0, k, k);
    value[k] = LittleMap.Mask()[size_t(k) * 20];
  }
  const uint8_t none = 0x55;
  // Enemies of kinds 0 and 1 get mark 1 and the player's character mark 2. Kinds 4 and 6 are
  // marked only under hover, and then with 0, even for an enemy of kind 4.
  const struct {
    uint8_t kind, relation;
    bool hover;
    int mark;  // -1: not marked
  } rows[] = {
      {1, 1, false, 1},  {0, 1, false, 1}, {2, 1, false, -1}, {7, 1, false, -1}, {3, 0, false, 2},
      {0, 0, false, 0},  {5, 0, false, 0}, {7, 0, false, -1}, {2, 0, false, -1}, {4, 0, false, -1},
      {6, 0, false, -1}, {6, 0, true, 0},  {4, 1, true, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.kind) + " " + std::to_string(r.relation) + (r.hover ? " hovered" : ""));
    uint8_t& cell = LittleMap.Mask()[size_t(kTileY) * 20 + kTileX];
    // Filled in before each Draw, so a character that must not be marked is known by the cell
    // keeping this value.
    cell = none;
    Npc().m_byKind = r.kind;
    Npc().m_byRelation = r.relation;
    gc_Player.m_sNpcIdx = r.hover ? kIndex : 0;  // the player's hover
    Npc().Draw();
    EXPECT_EQ(cell, r.mark < 0 ? none : value[r.mark]);
  }
  LittleMap.Reset();
}

TEST_F(NpcDrawTest, FloatingNumbersAndTextsRiseOverTheHead) {
  TNpc& n = Npc();
  n.AddFloatNumber(0);
  n.AddFloatNumber(-5);
  // Zero, a negative number and a null text take no slot: all four stay at life 0.
  n.AddFloatText(nullptr);
  for (const TFloatText& t : n.m_FloatText) EXPECT_EQ(t.sLife, 0);
  n.AddFloatNumber(7);
  n.AddFloatNumber(123);
  n.AddFloatText("LEVEL UP");
  n.AddFloatNumber(45);
  n.AddFloatNumber(99);  // a fifth: all four are rising
  const char* texts[4] = {"7", "123", "LEVEL UP", "45"};
  // Half widths differ by sort: numbers count 8 for each character, so "123" gives 24, while texts
  // count 4, so the eight characters of "LEVEL UP" give 32.
  const int halves[4] = {8, 24, 32, 16};
  for (int i = 0; i < 4; ++i) {
    EXPECT_STREQ(n.m_FloatText[i].szText, texts[i]);
    EXPECT_EQ(n.m_FloatText[i].sLife, 31);
    EXPECT_EQ(n.m_FloatText[i].sHalfWidth, halves[i]);
    EXPECT_EQ(n.m_FloatText[i].sRise, 0);
    EXPECT_EQ(n.m_FloatText[i].dwTick, plat::TickMs());
  }
  // A spent text makes room; a long text keeps 39 characters.
  n.m_FloatText[1].sLife = 0;
  const std::string longText(60, 'x');
  n.AddFloatText(longText.c_str());
  EXPECT_EQ(std::string(n.m_FloatText[1].szText), std::string(39, 'x'));
  EXPECT_EQ(n.m_FloatText[1].sHalfWidth, 39 * 4);

  // Drawn with the 16-pixel font in the character's colour at the life's alpha, above the head.
  writers::FontFileWriter font(16, 16, 13973);
  for (char c : std::string("0123456789"))
    font.SetGlyphLevels(uint32_t(writers::FontGlyphOfAscii(uint8_t(c))), std::vector<uint8_t>(256, 7));
  const std::vector<uint8_t> bytes = font.Bytes();
  Write("f16.fnt", std::string(bytes.begin(), bytes.end()));
  ASSERT_EQ(gc_BmpFont16.LoadFont((Root() + "/f16.fnt").c_str()), 1);
  // The font code draws through its own surface pointer, which has to point at the test's screen
  // before Draw and is cleared again at the end. The pitch is in bytes, two for each pixel.
  Font_SetSurface(&Px(0, 0));
  Font_SetScreenPitch(kStride * 2);
  Font_SetRGBMask(0xFFFF, 0x07E0F81F);
  const FontRect all = {0, 0, W, H};
  Font_SetClipRect(&all);
  // Ending all the texts frees slot 0 for the 42, which the next lines reach by that index.
  for (TFloatText& t : n.m_FloatText) t.sLife = 0;
  n.AddFloatNumber(42);
  n.m_FloatText[0].sLife = 20;
  n.m_FloatText[0].sRise = 9;
  n.m_byHurtTxtCor[0] = 255, n.m_byHurtTxtCor[1] = 0, n.m_byHurtTxtCor[2] = 0;
  const int headY = m_y - n.Res().GetHeadRise(n.m_byDir);
  for (int show : {1, 0}) {
    TOption::ShowDamage = show;
    ClearScreen(0);
    n.Draw();
    // Two digits have a half width of 16, so the text starts at 32 - 16 from the tile's left edge,
    // raised by the 9 set as its rise.
    const std::vector<uint16_t> drawn = Block(m_x + 32 - 16, headY - 9, 32, 16);
    ClearScreen(0);
    gc_BmpFont16.SetColor(255, 0, 0);
    gc_BmpFont16.TextOutAlpha(m_x + 32 - 16, headY - 9, "42", 20);
    // One check serves both passes: with the option on the blocks must be equal, with it off they
    // must differ, as the number is missing from Draw's picture.
    EXPECT_EQ(drawn == Block(m_x + 32 - 16, headY - 9, 32, 16), show == 1);
  }
  TOption::ShowDamage = 1;  // the option's default, for the tests after this one
  Font_SetSurface(nullptr);
  gc_BmpFont16.Free();
}

}  // namespace
