// A level built in the editor, saved and loaded by the game: what the
// designer placed is what the level window plays.
#include <gtest/gtest.h>

#include "editor/canvas_edit.h"
#include "editor/level_save.h"
#include "editor_test_support.h"
#include "level/loader.h"
#include "level/session.h"
#include "support/fake_seams.h"
#include "support/temp_folder.h"

namespace {

// The numbers are kept as text because the palette takes them as typed. The same strings go into
// NewSprite before the press and through std::stoi afterwards, so each row is both the input and
// the expected result.
struct PlacedSprite {
  int16_t kind;
  int x, y;
  const char *hp, *limitLeft, *limitRight, *limitTop, *limitBottom, *speedX, *speedY;
  bool shoot, hidden;
  const char *show, *hide;
};

TEST(EditorToGame, LoaderGetsWhatWasPlaced) {
  TempFolder folder(true);
  FakeMusic music;
  const Catalogue pictures = MakeEditorCatalogue();
  EditorModel m;
  m.LoadCanvas();
  m.Palette.txtLvlName = "Round Trip";
  m.Palette.txtNextLVL = "level2.ini";
  m.Palette.txtMidi = "trip.mid";
  m.Canvas.WidthPx = 500;
  m.Canvas.HeightPx = 380;

  // Kinds the game keeps as they are (the first of each facing pair, the gunman, the dog).
  const PlacedSprite sprites[] = {
      {0, 10, 20, "1", "0", "0", "0", "0", "0", "0", false, false, "0", "0"},
      {6, 120, 80, "3", "40", "400", "0", "0", "2", "0", true, false, "4", "2"},
      {10, 200, 150, "5", "150", "300", "100", "250", "-1", "3", true, true, "1", "6"},
      {13, 300, 30, "12", "0", "450", "0", "0", "4", "1", false, true, "9", "9"},
      {17, 50, 300, "2", "10", "90", "280", "330", "1", "1", false, false, "0", "0"}};
  // The layer decides what the next presses place, so it is set before each of the three loops.
  m.State.EditLayer = kLayerSprite;
  for (const PlacedSprite& s : sprites) {
    m.State.SelectedKind = s.kind;
    // NewSprite takes its values in another order than PlacedSprite: speeds first, and hide before
    // show. Row two has show 4 and hide 2, so exchanging them here would fail the frame checks
    // below.
    m.Palette.NewSprite = {s.speedX, s.speedY, s.limitLeft, s.limitRight, s.limitTop, s.limitBottom,
                           s.hp,     s.hide,   s.show,      s.shoot,      s.hidden};
    // The checks below expect the i-th row in slot i, so the presses must follow the order of the
    // table.
    PressCanvas(m, pictures, MouseButton::Left, s.x, s.y);
  }
  struct PlacedBG { int16_t kind; int x, y; bool fore; };
  const PlacedBG bgs[] = {{0, 5, 5, false}, {1, 250, 200, true}, {4, 400, 40, false}};
  m.State.EditLayer = kLayerBG;
  for (const PlacedBG& b : bgs) {
    m.State.SelectedKind = b.kind;
    m.Palette.chkFore = b.fore;
    PressCanvas(m, pictures, MouseButton::Left, b.x, b.y);
  }
  struct PlacedArea { int16_t swatch; int x, y, toX, toY; };
  // Each area is given by two corners. The second row runs from (20, 0) to (480, 60) and so must
  // load as 460 wide and 60 high.
  const PlacedArea areas[] = {{3, 0, 250, 500, 380}, {2, 20, 0, 480, 60}};
  m.State.EditLayer = kLayerColour;
  for (const PlacedArea& a : areas) {
    m.State.SelectedKind = a.swatch;
    // An area takes two presses with a move between them: the first fixes one corner, the second
    // the opposite one.
    PressCanvas(m, pictures, MouseButton::Left, a.x, a.y);
    MoveOverCanvas(m, a.toX, a.toY);
    PressCanvas(m, pictures, MouseButton::Left, a.toX, a.toY);
  }
  ASSERT_TRUE(WriteLevel(m, folder.File("trip.ini")));

  LevelState S;
  LoadLevelState(S, pictures, folder.File("trip.ini"));
  // The canvas is measured in pixels and the level in twips, 15 to the pixel: 500 * 15 = 7500 and
  // 380 * 15 = 5700.
  EXPECT_EQ(S.OuterWidthTwips, 7500);
  EXPECT_EQ(S.OuterHeightTwips, 5700);
  EXPECT_EQ(S.Caption, "Varnok: Round Trip");
  EXPECT_EQ(S.NextLevel, "level2.ini");
  EXPECT_EQ(S.MusicFile, "trip.mid");
  EXPECT_TRUE(music.Calls.empty()) << "reading a level plays nothing";

  // Slots count from 1 and the table from 0, hence sprites[i - 1].
  for (size_t i = 1; i <= std::size(sprites); ++i) {
    SCOPED_TRACE("sprite " + std::to_string(i));
    const PlacedSprite& p = sprites[i - 1];
    const LevelSprite& s = S.Sprites(i);
    EXPECT_EQ(s.Active, kTrue);
    EXPECT_EQ(s.Type, p.kind);
    EXPECT_EQ(s.Left, p.x);
    EXPECT_EQ(s.Top, p.y);
    EXPECT_EQ(s.HP, std::stoi(p.hp));
    EXPECT_EQ(s.LimitLeft, std::stoi(p.limitLeft));
    EXPECT_EQ(s.LimitRight, std::stoi(p.limitRight));
    EXPECT_EQ(s.LimitTop, std::stoi(p.limitTop));
    EXPECT_EQ(s.LimitBottom, std::stoi(p.limitBottom));
    EXPECT_EQ(s.SpeedX, std::stoi(p.speedX));
    EXPECT_EQ(s.SpeedY, std::stoi(p.speedY));
    EXPECT_EQ(s.ShowHide, p.shoot ? kTrue : kFalse);
    // Show and hide times are compared only for sprites that use them. They are multiplied by the
    // level's FPS, so a show time of "4" becomes 4 * FPS frames. Row four has times of 9 but shoot
    // off, so its frames are not checked.
    if (p.shoot) {
      EXPECT_EQ(s.ShowFrames, std::stoi(p.show) * S.FPS);
      EXPECT_EQ(s.HideFrames, std::stoi(p.hide) * S.FPS);
    }
    // Rows two and four set only one of shoot and hidden each, so a mix-up of the two flags would
    // show.
    EXPECT_EQ(s.Hidden, p.hidden ? kTrue : kFalse);
    const auto size = pictures.Size(PictureSet::Sprite, p.kind);
    EXPECT_EQ(s.Width, size->Width);
  }
  // The slot after the last placed one must be empty, which catches a press that placed twice.
  EXPECT_EQ(S.Sprites(std::size(sprites) + 1).Active, kFalse);

  for (size_t i = 1; i <= std::size(bgs); ++i) {
    SCOPED_TRACE("background " + std::to_string(i));
    const LevelBG& b = S.BGs(i);
    EXPECT_EQ(b.Active, kTrue);
    EXPECT_EQ(b.Type, bgs[i - 1].kind);
    EXPECT_EQ(b.Left, bgs[i - 1].x);
    EXPECT_EQ(b.Top, bgs[i - 1].y);
    // The foreground flag reaches the game as Facing: 2 in front, 1 otherwise.
    EXPECT_EQ(b.Facing, bgs[i - 1].fore ? 2 : 1);
  }
  EXPECT_EQ(S.BGs(std::size(bgs) + 1).Active, kFalse);

  for (size_t i = 1; i <= std::size(areas); ++i) {
    SCOPED_TRACE("colour " + std::to_string(i));
    const PlacedArea& a = areas[i - 1];
    const ColorBlock& c = S.Colors(i);
    EXPECT_EQ(c.Visible, kTrue);
    EXPECT_EQ(c.Left, a.x);
    EXPECT_EQ(c.Top, a.y);
    EXPECT_EQ(c.Width, a.toX - a.x);
    EXPECT_EQ(c.Height, a.toY - a.y);
    // The loaded colour is text, so the swatch's number is turned into decimal digits before
    // comparing.
    EXPECT_EQ(c.Color, std::to_string(*pictures.SwatchColor(a.swatch)));
  }
  EXPECT_EQ(S.Colors(std::size(areas) + 1).Visible, kFalse);
}

}  // namespace
