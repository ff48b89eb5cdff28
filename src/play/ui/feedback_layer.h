#pragma once
// The level window's feedback: short effects drawn over the finished frame
// from the events the rules report (a hit flash and the hits left on a
// struck raider, a burst where one dies, a puff and a heart where an animal
// is saved, floating "+10" and "-10", a red edge and a jolt of the picture
// at an attack, dust at a miss, a warning sign over a raider about to
// attack), and the crosshair cursor. None of it is
// ever drawn into the game's off-screen image.
#include <QCursor>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QTransform>
#include <map>

#include "level/catalogue.h"
#include "play/level_play.h"
#include "play/ui/pixel_scale.h"

namespace play_ui {

class FeedbackLayer {
 public:
  explicit FeedbackLayer(const Catalogue& pictures) : pictures_(pictures) {}

  // Paints the effects of the frame now shown. The painter works in scene
  // pixels (its transform maps them to the device); effects may reach past
  // the scene's edges a little and are clipped by the caller's device.
  void Paint(QPainter& p, const LevelPlay& game);

  // How far an attack jolts the picture inside the window now, in scene pixels.
  static QPoint Jolt(const LevelPlay& game);

  // True when something would be drawn for the frame now shown.
  static bool Busy(const LevelPlay& game);

  // Adds to out the scene pixels that the effects of the frame now shown
  // cover, effect by effect: all of the field and round it while an attack's
  // edge shows.
  void Extent(const LevelPlay& game, platform::WriteRecord& out) const;

  enum class Look { Burst, Puff, Dust, Won, Lost, WarnShot, WarnHowl };

 private:
  const QImage& Picture(Look look, int64_t age, int scale);
  void Put(QPainter& p, Look look, int64_t age, QPointF at);

  // The sprite picture's shape in one colour: white for a hit's flash, red
  // for a warning's glow.
  const QImage* Silhouette(int64_t index, bool red = false);

  const Catalogue& pictures_;
  std::map<int, QImage> silhouettes_;  // white (or red) where a sprite picture covers
  std::map<int, QImage> looks_;        // each look at each age and scale
};

// The transform from scene pixels to a painter's logical pixels, for the
// scene shown as `at` says and drawn offset by offsetScene.
QTransform SceneTransform(qreal devicePixelRatio, QPoint offsetScene, const Presentation& at);

// The playfield's crosshair, drawn for the screen's pixel ratio so that its
// lines are whole device pixels.
QCursor CrosshairCursor(qreal devicePixelRatio);

// The frame as shown with its effects: the off-screen image with the
// feedback painted over it at one device pixel a scene pixel.
QImage FrameWithFeedback(const LevelPlay& game, FeedbackLayer& layer);

}  // namespace play_ui
