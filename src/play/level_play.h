#pragma once
// The level window's game: its state, its frame steps and its event handlers,
// in plain C++. The window on screen (or the replay tool) owns one of these,
// drives GameLoop passes from its clock and shows Image.
#include <cstdint>
#include <functional>
#include <string>

#include "level/catalogue.h"
#include "level/level_state.h"
#include "platform/bitmap.h"
#include "platform/navigation.h"
#include "play/backdrop.h"
#include "level/results.h"
#include "play/feedback.h"

// What the game needs of the window it runs in.
class LevelHost {
 public:
  virtual ~LevelHost() = default;
  // The level's WIDTH and HEIGHT: on this desktop they size the client area.
  virtual void SetClientSize(int widthPx, int heightPx) = 0;
  virtual void SetCaption(const std::string& caption) = 0;
  // The window's position in twips; MoveTo returns false when the window
  // cannot be moved now (the shake then tries the same step again).
  virtual int32_t WindowLeft() = 0;
  virtual int32_t WindowTop() = 0;
  virtual bool MoveTo(int32_t leftTwips, int32_t topTwips) = 0;
  virtual void HideWindow() = 0;
  // One pass of the window system's event handling.
  virtual void EventStep() = 0;
  // Puts the off-screen image on the screen.
  virtual void Refresh() = 0;
};

// The window's background colour, Windows value 0x00008000.
inline constexpr uint32_t kLevelBackground = 0x00008000;

// The file name of a level's path: what a campaign level is known by.
std::string LevelFileName(const std::string& path);
// The level's name, as its window caption gives it.
std::string LevelNameOf(const std::string& caption);

// The message shown when the hit points run out.
inline constexpr const char* kGameOverText = "You are out of HP!  Game over!";

class LevelPlay {
 public:
  // nav shows the windows a level leads to; the level window passes its own,
  // headless players may leave the one installed.
  LevelPlay(const Catalogue& pictures, LevelHost& host, platform::Navigator& nav = platform::Navigation())
      : pictures_(pictures), host_(host), nav_(nav) {}

  LevelState S;            // the whole state of the running level
  platform::Bitmap Image;  // the window's persistent off-screen image

  // The Activate load: reads the level at path into S, sizes and names the
  // window, starts the music, records the level's NEXT in the session's
  // NextLevel and sets Running. The caller then drives
  // GameLoopPass until Running is false.
  void Activate(const std::string& path);

  // One pass of the loop at clock value now: when more than Delay ms have
  // passed since the last frame started, runs a frame from the clear to the
  // status text and returns true. The caller then does the frame's event step
  // (presses waiting now are handled before the frame is shown) and the
  // refresh, as frmLVL and the replay tool do.
  bool GameLoopPass(int64_t now);
  // The earliest clock value at which the next frame may run.
  int64_t NextFrameAt() const { return S.LastTick + S.Delay + 1; }

  // The frame steps, in the order a frame runs them. A frame folds the clear
  // and the three layers under the sprites into DrawUnderSprites, after
  // CheckHide: the picture comes out the same.
  void ClearImage();
  void DoShake();
  void CheckHide();
  void DrawColors();
  void DrawHoles();
  void DrawBG(bool ForeGround);
  void MoveSprites();
  void DrawText();
  // The clear, DrawColors, DrawHoles and DrawBG(true), or, when none of what
  // they draw from has changed since they last ran, their picture put back
  // wherever something was drawn over it since.
  void DrawUnderSprites();

  // Every part of Image written since the last call (the whole of it after a
  // level's load or a clear): what a window that shows the image must paint again.
  platform::WriteRecord TakeChanges();

  // Mouse handlers.
  void MouseDown(int16_t Button, int16_t Shift, double X, double Y);
  void DetectSprite(int16_t Button, int16_t X, int16_t Y);
  void AnimalSound(int32_t intSprite);

  // Level end, and the player closing the window.
  void LoadNextLvl();
  void Unload();

  // What the rules report for the window's feedback effects; play never reads it.
  PlayFeedback Feedback;

  // Told when the level ends (for the replay tool's record).
  std::function<void()> OnLoadNextLvl;
  // Told at game over before the image is cleared: the window keeps the
  // last frame to show under its game-over panel.
  std::function<void()> OnLastFrame;

  // The level's result so far: its time from the first frame to the frame
  // now, the hit points, shots, hits and animals saved.
  LevelResult ResultSoFar() const;
  // Told when the hit points have run out, before the game-over message.
  std::function<void()> OnGameOver;

  // The rest position of the window while a shake runs (see DoShake).
  bool ShakeRestKnown = false;
  int32_t ShakeRestLeft = 0, ShakeRestTop = 0;

 private:
  // Decodes every picture the loaded level can draw: its sprites' in both
  // directions, its background objects', the hole's and the splat's. Done as
  // it loads, so no picture is decoded while it runs.
  void DecodeLevelPictures() const;
  bool DrawSpritePicture(int64_t index, int32_t left, int32_t top, int32_t width, int32_t height);
  void SetTextFont(const std::string& FontName, int16_t Size, bool Bold, bool Italic, bool Underline,
                   uint32_t Color);
  // Moves what Image noted as written into the two records below.
  void NoteWrites();
  // Puts the backdrop back in r, as a part of the frame's fresh picture.
  void PutBack(const platform::PixelRect& r);
  // The front layer drawn again over the fresh parts of a frame over the
  // backdrop, fewer and larger where that draws no more.
  void MergeFresh();

  const Catalogue& pictures_;
  LevelHost& host_;
  platform::Navigator& nav_;
  platform::FontSpec font_;
  uint32_t textColor_ = 0;
  bool unloaded_ = false;  // the window was closed since the load began
  int64_t firstFrameTick_ = 0;  // the clock at the level's first frame
  Backdrop backdrop_;
  platform::WriteRecord sinceKept_;   // drawn over the backdrop since it was last put back
  platform::WriteRecord sinceShown_;  // written since the window last took the changes
  // A frame over the kept backdrop. Outside what sprites and the status text
  // wrote, the image still holds the backdrop with the front layer over it,
  // as the last frame left it. The frame puts the backdrop back where they
  // wrote, draws the sprites (over the front layer where it stands: the
  // masked draws are bitwise, so drawing the front layer again over a sprite
  // gives the same pixels as drawing the sprite under it), then draws the
  // front layer only over those parts (fresh_).
  bool overBackdrop_ = false;  // this frame builds on the kept backdrop and front layer
  // Room for every rectangle put back and for each sprite slot's picture.
  static constexpr size_t kMostFresh = platform::WriteRecord::kMost + decltype(LevelState::Sprites)::size();
  platform::PixelRect fresh_[kMostFresh];
  size_t freshCount_ = 0;
};
