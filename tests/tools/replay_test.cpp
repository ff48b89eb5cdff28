// varnok-replay as level designers run it: the JSON it prints, the dump
// forms, input scripts, pictures of frames, and its errors.
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>

#include "tools/replay_program.h"

namespace {

// A grey wolf with 1 HP at 100, 100, a pig at 300, 100 and a cow at 300, 200.
const char* kLevel =
    "[GEN]\r\nWIDTH=7410\r\nHEIGHT=5940\r\nNAME=Replay Field\r\nMIDI=farm.mid\r\nNEXT=level2.ini\r\n"
    "[SPRITE1]\r\nTYPE=6\r\nLEFT=100\r\nTOP=100\r\nHP=1\r\nLIMITLEFT=-30000\r\nLIMITRIGHT=30000\r\n"
    "LIMITTOP=-30000\r\nLIMITBOTTOM=30000\r\nSPEEDX=0\r\nSPEEDY=0\r\nSHOWHIDE=FALSE\r\nHIDDEN=FALSE\r\n"
    "[SPRITE2]\r\nTYPE=0\r\nLEFT=300\r\nTOP=100\r\nHP=1\r\nLIMITLEFT=-30000\r\nLIMITRIGHT=30000\r\n"
    "LIMITTOP=-30000\r\nLIMITBOTTOM=30000\r\nSPEEDX=0\r\nSPEEDY=0\r\nSHOWHIDE=FALSE\r\nHIDDEN=FALSE\r\n"
    "[SPRITE3]\r\nTYPE=2\r\nLEFT=300\r\nTOP=200\r\nHP=1\r\nSHOWHIDE=FALSE\r\nHIDDEN=FALSE\r\n"
    "[COL1]\r\nCOLOR=255\r\nLEFT=0\r\nTOP=300\r\nWIDTH=20\r\nHEIGHT=20\r\nVISIBLE=T\r\n";

// GoogleTest builds a new fixture for each test, so the program folder and the level folder are
// fresh and no picture, level or script is left over from another test. SetUp puts the shared
// level there, and tests that need another level write their own file beside it.
struct Replay : testing::Test {
  ReplayProgram tool;
  std::string level;
  void SetUp() override {
    tool.levels.Write("field.ini", kLevel);
    level = tool.levels.File("field.ini");
  }
  // The name is the same on each call, so a second script in one test overwrites the first.
  // MalformedScriptLine relies on that: it runs the tool on one script before it writes the next.
  std::string Script(const std::string& text) {
    tool.levels.Write("script.txt", text);
    return tool.levels.File("script.txt");
  }
};

// Slots count from 1, as in the level's [SPRITE1] and [COL1], while JSON arrays count from 0: slot
// 4 is element 3. The same lookup serves Sprites, Holes, Splats and Colors, which are printed in
// slot order.
QJsonObject SpriteOf(const QJsonObject& state, const char* array, int slot) {
  return state[array].toArray()[slot - 1].toObject();
}

TEST_F(Replay, StateAsJson) {
  const RunResult r = tool.Run({"--frames", "2", "--dump", "all", level});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto states = r.States();
  // Frame 0 is the state after the load, so two frames give three states, numbered 0, 1 and 2. The
  // size is asserted because the loop below indexes without a check.
  ASSERT_EQ(states.size(), 3u);
  for (int n = 0; n < 3; ++n) {
    const QJsonObject& s = states[static_cast<size_t>(n)];
    EXPECT_EQ(s["frame"].toInt(), n);
    EXPECT_TRUE(s["Running"].isBool() && s["Running"].toBool());
    EXPECT_EQ(s["PlayerHP"].toInt(), 100);
    EXPECT_EQ(s["ShakeCount"].toInt(), 0);
    EXPECT_EQ(s["Delay"].toInt(), 35);
    EXPECT_EQ(s["FPS"].toInt(), 29);
    EXPECT_EQ(s["HoleIndex"].toInt(), 1);
    EXPECT_EQ(s["SplatIndex"].toInt(), 1);
    EXPECT_EQ(s["CurrentLevelFile"].toString(), "level2.ini");
    EXPECT_EQ(s["MusicFile"].toString(), "farm.mid");
    EXPECT_EQ(s["Caption"].toString(), "Varnok: Replay Field");
    // Level sizes are in units of a fifteenth of a pixel: 7410 / 15 = 494 and 5940 / 15 = 396.
    EXPECT_EQ(s["ClientWidth"].toInt(), 494);
    EXPECT_EQ(s["ClientHeight"].toInt(), 396);
    EXPECT_EQ(s["WindowLeft"].toInt(), 0);
    EXPECT_EQ(s["WindowTop"].toInt(), 0);
    EXPECT_TRUE(s["Sounds"].isArray());
    // Events belong to the frame they happened in and are not carried on. Loading starts the
    // music, so frame 0 has one event and the two frames after it have none.
    EXPECT_EQ(s["Events"].toArray().size(), n == 0 ? 1 : 0);
    // The arrays have fixed lengths and unused slots are printed too: this level sets three
    // sprites, yet there are 20 entries. That is what lets SpriteOf find a slot by its number.
    EXPECT_EQ(s["Sprites"].toArray().size(), 20);
    EXPECT_EQ(s["BGs"].toArray().size(), 40);
    EXPECT_EQ(s["Holes"].toArray().size(), 3);
    EXPECT_EQ(s["Splats"].toArray().size(), 10);
    EXPECT_EQ(s["Colors"].toArray().size(), 20);
  }
  EXPECT_EQ(states[0]["Events"].toArray()[0].toString(), "PlayMidi farm.mid");
  const QJsonObject wolf = SpriteOf(states[2], "Sprites", 1);
  const char* fields[] = {"Type",      "Left",   "Top",    "LimitLeft",  "LimitRight", "LimitTop", "LimitBottom",
                          "SpeedX",    "SpeedY", "HideFrames", "ShowFrames", "ShowHide", "FrameCount", "Active",
                          "HP",        "DirX",   "DirY",   "Hidden",     "Width",      "Height",   "Facing"};
  // The count and the names work together: 21 members, and the 21 listed names all present, leave
  // no room for an extra or renamed member. A new field in the JSON must be added to both.
  EXPECT_EQ(wolf.size(), 21);
  for (const char* f : fields) EXPECT_TRUE(wolf.contains(f)) << f;
  EXPECT_EQ(wolf["Type"].toInt(), 6);
  EXPECT_TRUE(wolf["Active"].isBool() && wolf["Active"].toBool());
  EXPECT_EQ(wolf["Width"].toInt(), 35);
  EXPECT_EQ(wolf["Height"].toInt(), 34);
  EXPECT_EQ(wolf["Facing"].toInt(), 1);
  // The level has no [SPRITE4]. An unused sprite slot shows type 999, not 0, because 0 is a real
  // type: the pig in slot 2 has it.
  EXPECT_EQ(SpriteOf(states[2], "Sprites", 4)["Type"].toInt(), 999);
  const QJsonObject col = SpriteOf(states[0], "Colors", 1);
  EXPECT_EQ(col.size(), 6);
  // The colour is passed on as the text of the level file, not as a number. This keeps an unused
  // slot, whose text is empty, apart from a slot set to 0, as the checks on slot 2 below show.
  EXPECT_TRUE(col["Color"].isString());
  EXPECT_EQ(col["Color"].toString(), "255");
  EXPECT_EQ(col["Top"].toInt(), 300);
  EXPECT_TRUE(col["Visible"].toBool());
  EXPECT_EQ(SpriteOf(states[0], "Colors", 2)["Color"].toString(), "");
  EXPECT_EQ(SpriteOf(states[0], "Colors", 2)["Left"].toInt(), 0);
  EXPECT_EQ(SpriteOf(states[0], "Splats", 1)["Width"].toInt(), 34);
}

// A window size the window cannot take (below one pixel, or negative) is
// not shown as 0 or -1: the replay reports the size the window has.
TEST_F(Replay, SizesThatCannotBeShownAreReportedAsTheWindowHasThem) {
  // The first match is the one in [GEN]. The lengths 10 and 11 are those of the replaced texts and
  // must change with them if kLevel's sizes change.
  std::string text = kLevel;
  text.replace(text.find("WIDTH=7410"), 10, "WIDTH=-15");
  text.replace(text.find("HEIGHT=5940"), 11, "HEIGHT=3000");
  tool.levels.Write("small.ini", text);
  const RunResult r = tool.Run({"--frames", "0", tool.levels.File("small.ini")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto states = r.States();
  ASSERT_FALSE(states.empty());
  // WIDTH=-15 would come to -1 pixel, so the window has a width of its own, 217, instead. The
  // height is valid and is taken as given, 3000 / 15 = 200: one bad size does not spoil the other.
  EXPECT_EQ(states.back()["ClientWidth"].toInt(), 3255 / 15);
  EXPECT_EQ(states.back()["ClientHeight"].toInt(), 200);
}

TEST_F(Replay, DumpForms) {
  struct Case {
    std::vector<std::string> args;
    std::vector<int> frames;
  };
  // With no options the tool plays 0 frames and prints the last state, frame 0. A list is a set of
  // frames and not an order, so 2,0 prints 0 first. A listed frame past the end, 9 of 3, is left
  // out without an error.
  const Case cases[] = {
      {{}, {0}},
      {{"--frames", "3"}, {3}},
      {{"--frames", "3", "--dump", "last"}, {3}},
      {{"--frames", "3", "--dump", "all"}, {0, 1, 2, 3}},
      {{"--frames", "3", "--dump", "2,0"}, {0, 2}},
      {{"--frames", "3", "--dump", "2,9"}, {2}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.push_back(level);
    const RunResult r = tool.Run(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<int> seen;
    for (const auto& s : r.States()) seen.push_back(s["frame"].toInt());
    // The whole list is compared, so a missing, repeated or misplaced state fails as well as a
    // wrong frame number.
    EXPECT_EQ(seen, c.frames) << testing::PrintToString(c.args);
  }
}

TEST_F(Replay, ScriptedKillAndPictures) {
  // The lines are out of frame order on purpose, and one ends in CR LF: presses go by their frame
  // number, not by their place in the script. Button 1 shoots and button 2 saves.
  const std::string script = Script(
      "# a designer's check\n"
      "\n"
      "   # indented comment\n"
      "3 press 1 110.5 120\r\n"
      "2 press 2 310 110\n"
      "0 press 1 400 300\n");
  const std::string before = tool.levels.File("f3.png"), after = tool.levels.File("f4.png");
  const RunResult r =
      tool.Run({"--frames", "4", "--dump", "all", "--script", script, "--png", "3:" + before, "--png", "4:" + after, level});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto s = r.States();
  ASSERT_EQ(s.size(), 5u);
  // Frame 0's press comes before the first frame: a miss, a hole in slot 2.
  EXPECT_EQ(s[0]["Sounds"].toArray().size(), 1);
  // HoleIndex starts at 1 and moves on before the hole is placed, so the first miss fills slot 2.
  // The hole lies 5 left of the press, 400 - 5 = 395.
  EXPECT_EQ(s[0]["HoleIndex"].toInt(), 2);
  EXPECT_EQ(SpriteOf(s[0], "Holes", 2)["Left"].toInt(), 395);
  // The right press saves the pig in frame 2.
  EXPECT_TRUE(SpriteOf(s[1], "Sprites", 2)["Active"].toBool());
  EXPECT_FALSE(SpriteOf(s[2], "Sprites", 2)["Active"].toBool());
  EXPECT_EQ(s[2]["Sounds"].toArray()[0].toString(), "pig");
  // Saving the pig gives 10 HP, 100 to 110, and the kill one frame later another 10, to 120. The
  // two sums depend on the presses being played in this order.
  EXPECT_EQ(s[2]["PlayerHP"].toInt(), 110);
  // The kill in frame 3: 110.5 rounds to 110, the splat lies 5 up and left.
  EXPECT_TRUE(SpriteOf(s[2], "Sprites", 1)["Active"].toBool());
  EXPECT_FALSE(SpriteOf(s[3], "Sprites", 1)["Active"].toBool());
  EXPECT_EQ(s[3]["PlayerHP"].toInt(), 120);
  EXPECT_EQ(s[3]["ShakeCount"].toInt(), 1);
  EXPECT_EQ(s[3]["SplatIndex"].toInt(), 2);
  const QJsonObject splat = SpriteOf(s[3], "Splats", 2);
  // The splat is placed from the rounded press: 110 - 5 = 105 and 120 - 5 = 115. Its slot is 2 for
  // the same reason as the hole's, the index moving on from 1 first.
  EXPECT_TRUE(splat["Active"].toBool());
  EXPECT_EQ(splat["Left"].toInt(), 105);
  EXPECT_EQ(splat["Top"].toInt(), 115);
  EXPECT_EQ(s[3]["Sounds"].toArray()[0].toString(), "gundead");
  // The shake's first step comes in the next frame.
  EXPECT_EQ(s[3]["WindowLeft"].toInt(), 0);
  EXPECT_EQ(s[4]["WindowLeft"].toInt(), 15);
  EXPECT_TRUE(s[4]["Running"].toBool());  // the cow keeps the level going

  // The press came after frame 3 was drawn: its picture still shows the wolf;
  // frame 4 shows the splat instead.
  const QImage p3(QString::fromStdString(before)), p4(QString::fromStdString(after));
  // QImage gives a null image when a file is missing or unreadable, so this stops the test before
  // pixels are read from it.
  ASSERT_FALSE(p3.isNull());
  ASSERT_FALSE(p4.isNull());
  EXPECT_EQ(p3.size(), QSize(494, 396));
  EXPECT_EQ(p3.pixel(101, 101), SpritePixel(6));
  // This point lies inside both the wolf, which starts at 100, 100, and the later splat, which
  // starts at 105, 115. Reading the same point in both pictures shows one replaced by the other.
  EXPECT_EQ(p3.pixel(106, 116), SpritePixel(6));
  EXPECT_EQ(p3.pixel(396, 296), BGPixel(2));  // the hole
  // COLOR holds red in its lowest byte, while a QImage pixel holds it above green and blue, so 255
  // must come out as 0xFFFF0000 and not as blue.
  EXPECT_EQ(p3.pixel(5, 305), 0xFFFF0000u);   // COLOR=255 is red
  EXPECT_EQ(p4.pixel(106, 116), BGPixel(3));
}

// The events of each frame are printed beside the state; --effects draws the
// window's feedback over the pictures, and without it a picture is the frame.
TEST_F(Replay, FeedbackEventsAndEffectsOverThePicture) {
  const std::string script = Script("0 press 1 400 300\n2 press 2 310 110\n3 press 1 110 120\n");
  // The tag goes into the picture names so that the second run does not overwrite the first one's
  // files, which are compared further down. Apart from the names, the two runs differ just in
  // --effects.
  auto run = [&](bool effects, const std::string& tag) {
    std::vector<std::string> args = {"--frames", "20", "--dump", "all", "--script", script};
    for (int f : {3, 20}) {
      args.push_back("--png");
      args.push_back(std::to_string(f) + ":" + tool.levels.File(tag + std::to_string(f) + ".png"));
    }
    if (effects) args.push_back("--effects");
    args.push_back(level);
    return tool.Run(args);
  };
  const RunResult plain = run(false, "plain"), fx = run(true, "fx");
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  ASSERT_EQ(fx.exitCode, 0) << fx.err;
  EXPECT_EQ(plain.out, fx.out) << "the state does not depend on the pictures";
  const auto s = plain.States();
  ASSERT_EQ(s.size(), 21u);
  // Boils a frame's feedback down to texts such as "Miss 0", so that one comparison checks kind,
  // slot, count and order. A miss hits no sprite and has slot 0.
  auto kinds = [&](int frame) {
    std::vector<std::string> out;
    for (const auto& e : s[static_cast<size_t>(frame)]["Feedback"].toArray())
      out.push_back(e.toObject()["Kind"].toString().toStdString() + " " +
                    std::to_string(e.toObject()["Slot"].toInt()));
    return out;
  };
  EXPECT_EQ(kinds(0), std::vector<std::string>{"Miss 0"});
  EXPECT_TRUE(kinds(1).empty());
  EXPECT_EQ(kinds(2), std::vector<std::string>{"AnimalSaved 2"});
  EXPECT_EQ(kinds(3), std::vector<std::string>{"RaiderKilled 1"});
  EXPECT_EQ(s[3]["Feedback"].toArray()[0].toObject()["X"].toInt(), 110);
  EXPECT_EQ(s[3]["Feedback"].toArray()[0].toObject()["Y"].toInt(), 120);

  const QImage p3(QString::fromStdString(tool.levels.File("plain3.png")));
  const QImage f3(QString::fromStdString(tool.levels.File("fx3.png")));
  const QImage p20(QString::fromStdString(tool.levels.File("plain20.png")));
  const QImage f20(QString::fromStdString(tool.levels.File("fx20.png")));
  ASSERT_FALSE(p3.isNull() || f3.isNull() || p20.isNull() || f20.isNull());
  EXPECT_EQ(p3.pixel(101, 101), SpritePixel(6)) << "the plain picture is the frame";
  // The square runs from 90 to 139 both ways, around the kill at 110, 120. The press of frame 3
  // comes after that frame is drawn, so the plain picture still shows the wolf, while the effects
  // drawn on top already include the kill.
  int changed = 0;
  for (int y = 90; y < 140; ++y)
    for (int x = 90; x < 140; ++x) changed += f3.pixel(x, y) != p3.pixel(x, y);
  EXPECT_GT(changed, 50) << "the burst and the +10 over the kill";
  EXPECT_EQ(f3.pixel(5, 305), p3.pixel(5, 305)) << "away from them the frame shows as it is";
  // Both are brought to one format first, because QImage counts images of different formats as
  // unequal. Frame 20 is 17 frames after the last press.
  EXPECT_EQ(f20.convertToFormat(QImage::Format_RGB32), p20.convertToFormat(QImage::Format_RGB32))
      << "past half a second nothing is left";
}

// A raider about to attack: the frame its warning starts reports a Warn for
// its slot, over its head; --effects draws the sign and the raider's glow.
TEST_F(Replay, AWarningIsReportedAndDrawnBeforeTheAttack) {
  tool.levels.Write("gun.ini",
                    "[GEN]\r\nWIDTH=7410\r\nHEIGHT=5940\r\nNEXT=end\r\n[SPRITE1]\r\nTYPE=10\r\nLEFT=200\r\nTOP=150\r\n"
                    "HP=1\r\nSHOWHIDE=TRUE\r\nSHOW=1\r\nHIDE=1\r\nHIDDEN=FALSE\r\n");
  auto run = [&](bool effects, const std::string& tag) {
    std::vector<std::string> args = {"--frames", "30", "--dump", "all", "--png",
                                     "10:" + tool.levels.File(tag + ".png")};
    if (effects) args.push_back("--effects");
    args.push_back(tool.levels.File("gun.ini"));
    return tool.Run(args);
  };
  const RunResult plain = run(false, "plain"), fx = run(true, "fx");
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  ASSERT_EQ(fx.exitCode, 0) << fx.err;
  const auto s = plain.States();
  ASSERT_EQ(s.size(), 31u);
  // Gathers the feedback of all 31 states, not just of the two expected frames, so a second
  // warning or a stray event in between fails the test too.
  std::vector<std::string> told;
  for (int f = 0; f <= 30; ++f)
    for (const auto& e : s[static_cast<size_t>(f)]["Feedback"].toArray()) {
      const QJsonObject o = e.toObject();
      told.push_back(std::to_string(f) + " " + o["Kind"].toString().toStdString() + " " +
                     std::to_string(o["Slot"].toInt()) + " " + std::to_string(o["X"].toInt()) + "," +
                     std::to_string(o["Y"].toInt()));
    }
  // The raider is 35 pixels square at 200, 150. Both events take its middle across, 200 + 17 =
  // 217; the warning sits at its top, 150, and the attack at its middle, 150 + 17 = 167. The
  // warning leads the attack by 19 frames, and the pictures are taken in frame 10, where it
  // starts.
  EXPECT_EQ(told, (std::vector<std::string>{"10 Warn 1 217,150", "29 Attack 1 217,167"}));
  const QImage p10 = QImage(QString::fromStdString(tool.levels.File("plain.png"))).convertToFormat(QImage::Format_RGB32);
  const QImage f10 = QImage(QString::fromStdString(tool.levels.File("fx.png"))).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(p10.isNull() || f10.isNull());
  // QRect's right and bottom are the last pixels inside it, left + width - 1 and top + height - 1,
  // so the loops need <= to cover the full rectangle.
  auto changed = [&](QRect r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) n += f10.pixel(x, y) != p10.pixel(x, y);
    return n;
  };
  // The rectangle is centred on the warning's x, 204 + 13 = 217, and ends at row 148, just above
  // the raider's top at 150. Sign and glow are thus counted apart, and neither can make up for the
  // other.
  EXPECT_GT(changed(QRect(204, 116, 27, 33)), 150) << "the sign over its head";
  EXPECT_GT(changed(QRect(200, 150, 35, 35)), 150) << "the raider glows";
  EXPECT_EQ(changed(QRect(0, 200, 494, 196)), 0) << "away from it the frame shows as it is";
}

TEST_F(Replay, LevelEndAndGameOverAsEvents) {
  tool.levels.Write("empty.ini", "[GEN]\r\nWIDTH=7410\r\nHEIGHT=5940\r\nNEXT=end\r\n");
  RunResult r = tool.Run({"--frames", "10", tool.levels.File("empty.ini")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto s = r.States();
  ASSERT_EQ(s.size(), 1u);
  // Ten frames were asked for, but a level without sprites is over in its first frame. The run
  // stops there, and the last state is that of frame 1.
  EXPECT_EQ(s[0]["frame"].toInt(), 1);
  EXPECT_FALSE(s[0]["Running"].toBool());
  const QJsonArray ev = s[0]["Events"].toArray();
  ASSERT_GE(ev.size(), 2);
  EXPECT_EQ(ev[0].toString(), "LoadNextLvl");
  EXPECT_EQ(ev[1].toString(), "CloseMidi");

  tool.levels.Write("howl.ini",
                    "[GEN]\r\nWIDTH=7410\r\nHEIGHT=5940\r\nNEXT=end\r\n[SPRITE1]\r\nTYPE=13\r\nLEFT=10\r\nTOP=10\r\n"
                    "HP=1\r\nSHOWHIDE=TRUE\r\nSHOW=1\r\nHIDE=1\r\nHIDDEN=FALSE\r\n");
  // Ten howls from a player at 100: the tenth ends the game in frame 29 + 9 * 58.
  r = tool.Run({"--frames", "1000", tool.levels.File("howl.ini")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  s = r.States();
  ASSERT_EQ(s.size(), 1u);
  // The howler is shown for 29 frames and hidden for 29, so howls are 58 frames apart. At 10 HP
  // each the tenth comes in frame 551, well under the limit of 1000, so it is the game that ends
  // the run.
  EXPECT_EQ(s[0]["frame"].toInt(), 29 + 9 * 58);
  EXPECT_EQ(s[0]["PlayerHP"].toInt(), 0);
  EXPECT_EQ(s[0]["Sounds"].toArray()[0].toString(), "howl");
  // The music stops with the game, before the message.
  EXPECT_EQ(s[0]["Events"].toArray()[0].toString(), "CloseMidi");
  EXPECT_EQ(s[0]["Events"].toArray()[1].toString(), "Message You are out of HP!  Game over!");
}

TEST_F(Replay, MalformedScriptLine) {
  // Each line breaks one rule: an unknown button or word, a wrong case, a frame that is negative,
  // fractional or no number, too few or too many fields, or a coordinate that is not plain
  // decimal. 1e3 and nan are here because common number parsers accept them.
  const char* bad[] = {
      "1 press 3 10 10",     "1 click 1 10 10",   "x press 1 10 10",  "-1 press 1 10 10",
      "1 press 1 10",        "1 press 1 10 10 9", "1 press 1 1e3 10", "1 press 1 10 nan",
      "1 Press 1 10 10",     "1.5 press 1 10 10", "1 press 1 . 10",   "1 press 01x 10 10",
  };
  for (const char* line : bad) {
    SCOPED_TRACE(line);
    const std::string script = Script(std::string("# ok\n2 press 1 10 10\n") + line + "\n4 press 2 5 5\n");
    const RunResult r = tool.Run({"--frames", "5", "--script", script, level});
    EXPECT_EQ(r.exitCode, 2);
    // The bad line is third in the file. The comment line before it counts, so the number in the
    // message is the one an editor shows.
    EXPECT_NE(r.err.find("script.txt:3:"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(line), std::string::npos) << r.err;
    // The good press before the bad line does not get played: the script is read in full before a
    // state is printed.
    EXPECT_TRUE(r.out.empty());
  }
}

TEST_F(Replay, BadArguments) {
  // The list is built inside the test because most entries need the path of a real level. With a
  // valid level given, the refusal must come from the argument under test.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--frames"},
      {"--frames", "x", level},
      {"--frames", "-1", level},
      {"--dump", "1,,2", level},
      {"--dump", "some", level},
      {"--dump"},
      {"--folder"},
      {"--bogus", level},
      {level, level},
      {"--script", tool.levels.File("no-such-script.txt"), level},
      {"--script"},
      {"--png", "x.png", level},
      {"--png", "3:", level},
      {"--png", "a:b.png", level},
  };
  for (const auto& args : cases) {
    const RunResult r = tool.Run(args);
    EXPECT_EQ(r.exitCode, 2) << testing::PrintToString(args);
    EXPECT_NE(r.err.find("usage: varnok-replay"), std::string::npos) << testing::PrintToString(args) << r.err;
    EXPECT_TRUE(r.out.empty());
  }
}

TEST_F(Replay, PictureOfAFrameThatNeverCame) {
  const std::string png = tool.levels.File("late.png");
  const RunResult r = tool.Run({"--frames", "2", "--png", "5:" + png, "--png", "0:" + tool.levels.File("first.png"), level});
  // Exit code 1, not the 2 of bad arguments: the command was sound and the level was played, so
  // the state is still printed. The missed picture, though named first, does not keep frame 0's
  // from being written.
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("late.png"), std::string::npos) << r.err;
  EXPECT_EQ(r.States().size(), 1u);
  // Frame 0's picture is the image after the load, before any frame: the background.
  const QImage first(QString::fromStdString(tool.levels.File("first.png")));
  ASSERT_FALSE(first.isNull());
  // The wolf stands over this point, so the plain background here shows that no sprite has been
  // drawn yet.
  EXPECT_EQ(first.pixel(101, 101), 0xFF008000u);
}

}  // namespace
