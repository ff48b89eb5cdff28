#include "play/ui/feedback_layer.h"

#include <QPainterPath>
#include <QPixmap>
#include <algorithm>
#include <cmath>

#include "level/kinds.h"
#include "play/ui/pixel_scale.h"

namespace play_ui {

namespace {

// Frames each effect lasts (a frame is at least 36 ms).
constexpr int64_t kFlashFrames = 4;
constexpr int64_t kBarFrames = 12;
constexpr int64_t kFloatFrames = 13;
constexpr int64_t kEdgeFrames = 8;
constexpr int64_t kBurstFrames = 8;
constexpr int64_t kPuffFrames = 10;
constexpr int64_t kDustFrames = 5;

// A warning's sign: its box, centred over the raider's head, in scene pixels.
constexpr int kSignW = 26, kSignH = 30;

// The attack's jolt, frame by frame, in scene pixels.
constexpr QPoint kJolt[] = {{4, 3}, {-4, -2}, {3, -2}, {-2, 2}, {1, -1}};

const LevelSprite* LiveSprite(const LevelPlay& game, int slot) {
  if (slot < 1 || slot > static_cast<int>(game.S.Sprites.size())) return nullptr;
  const LevelSprite& s = game.S.Sprites(static_cast<size_t>(slot));
  return s.Active && !s.Hidden ? &s : nullptr;
}

// Calls each(slot, sprite, age) for the newest strike of each raider still
// in play; older strikes of the same raider are covered by it. Paint and
// Extent both go through here, so that what is painted is what is covered.
template <typename Each>
void ForNewestStrikes(const LevelPlay& game, Each each) {
  constexpr int kSlots = static_cast<int>(decltype(LevelState::Sprites)::size());
  const PlayFeedback& fb = game.Feedback;
  std::array<const PlayEvent*, kSlots + 1> lastStrike{};
  for (const PlayEvent& e : fb.Recent())
    if (e.Kind == PlayEventKind::RaiderStruck && e.Slot >= 1 && e.Slot <= kSlots) lastStrike[e.Slot] = &e;
  for (int slot = 1; slot <= kSlots; ++slot) {
    const PlayEvent* e = lastStrike[slot];
    const LevelSprite* s = e ? LiveSprite(game, slot) : nullptr;
    if (s) each(slot, *s, fb.Age(*e));
  }
}

// Calls each(slot, sprite, framesLeft) for each raider in play that is
// warning of its attack. Paint and Extent both go through here.
template <typename Each>
void ForWarnings(const LevelPlay& game, Each each) {
  const int slotCount = static_cast<int>(game.S.Sprites.size());
  for (int slot = 1; slot <= slotCount; ++slot) {
    if (!game.Feedback.Warning(slot)) continue;
    const LevelSprite* s = LiveSprite(game, slot);
    const int64_t left = s ? FramesToAttack(*s) : 0;
    if (left >= 1 && left <= kWarnFrames) each(slot, *s, left);
  }
}

// Where a warning's sign stands: over the raider's head, kept on the field.
QPointF SignAnchor(const LevelSprite& s, QSize field) {
  const qreal x = std::clamp<qreal>(s.Left + s.Width / 2.0, kSignW / 2.0, std::max<qreal>(kSignW / 2.0, field.width() - kSignW / 2.0));
  const qreal y = std::clamp<qreal>(s.Top - kSignH / 2.0 - 2, kSignH / 2.0, std::max<qreal>(kSignH / 2.0, field.height() - kSignH / 2.0));
  return {x, y};
}

// 1 at the start of an effect, falling to 0 at its end.
qreal Left(int64_t age, int64_t life) { return 1.0 - static_cast<qreal>(age) / static_cast<qreal>(life); }

void HitsLeftBar(QPainter& p, const LevelSprite& s, int32_t startHP, qreal opacity) {
  const int32_t left = std::clamp<int32_t>(s.HP, 0, startHP);
  const qreal w = std::clamp<qreal>(s.Width, 24, 64), h = 5;
  const QRectF box(s.Left + (s.Width - w) / 2.0, s.Top - h - 4, w, h);
  p.setOpacity(opacity);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 200));
  p.drawRect(box.adjusted(-1, -1, 1, 1));
  p.setBrush(QColor(70, 20, 20));
  p.drawRect(box);
  // Green while plenty is left, yellow, then red for the last hit.
  const qreal share = static_cast<qreal>(left) / startHP;
  const QColor fill = share > 0.5 ? QColor(90, 220, 60) : share > 0.25 || left > 1 ? QColor(240, 200, 40) : QColor(235, 60, 40);
  p.setBrush(fill);
  p.drawRect(QRectF(box.left(), box.top(), w * share, h));
  // One notch between hits, for bosses of a few.
  if (startHP <= 12) {
    p.setBrush(QColor(0, 0, 0, 160));
    for (int32_t i = 1; i < startHP; ++i) p.drawRect(QRectF(box.left() + w * i / startHP - 0.5, box.top(), 1, h));
  }
}

// The floating points, centred on c.
void Points(QPainter& p, QPointF c, bool won, int64_t age) {
  const QString text = won ? QStringLiteral("+10") : QString(QChar(0x2212)) + QStringLiteral("10");
  QFont f = p.font();
  f.setBold(true);
  f.setPixelSize(13);
  p.setFont(f);
  const QRectF box(c.x() - 20, c.y() - 8, 40, 16);
  p.setOpacity(age < kFloatFrames / 2 ? 1.0 : Left(age - kFloatFrames / 2, kFloatFrames - kFloatFrames / 2));
  p.setPen(QColor(0, 0, 0, 220));
  p.drawText(box.translated(1, 1), Qt::AlignCenter, text);
  p.setPen(won ? QColor(120, 255, 90) : QColor(255, 70, 60));
  p.drawText(box, Qt::AlignCenter, text);
}

// Fills a rectangle a few rows at a time. The raster engine hands a fill of
// many rows to its thread pool, and waking the threads costs far more than
// these small fills do.
void FillInRows(QPainter& p, QRect r, const QColor& colour) {
  const qreal scale = std::max<qreal>(1.0, std::abs(p.deviceTransform().m22()));
  const int rows = std::max(1, static_cast<int>(80 / scale));
  for (int y = r.top(); y <= r.bottom(); y += rows)
    p.fillRect(QRect(r.left(), y, r.width(), std::min(rows, r.bottom() + 1 - y)), colour);
}

void EdgeFlash(QPainter& p, QSize field, int64_t age) {
  // One band round the field. Its cost is mostly one span a row down the
  // sides, so it stays a single band rather than a gradient.
  const int band = 5, w = field.width(), h = field.height();
  if (w <= 2 * band || h <= 2 * band) return;
  const QColor red(230, 20, 10, static_cast<int>(200 * Left(age, kEdgeFrames)));
  p.setOpacity(1.0);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.fillRect(QRect(0, 0, w, band), red);
  p.fillRect(QRect(0, h - band, w, band), red);
  FillInRows(p, QRect(0, band, band, h - 2 * band), red);
  FillInRows(p, QRect(w - band, band, band, h - 2 * band), red);
}

void Burst(QPainter& p, QPointF c, int64_t age) {
  const qreal t = static_cast<qreal>(age + 1) / kBurstFrames;
  p.setOpacity(Left(age, kBurstFrames));
  p.setBrush(Qt::NoBrush);
  QPen pen(QColor(255, 200, 60), 2.5, Qt::SolidLine, Qt::RoundCap);
  p.setPen(pen);
  for (int i = 0; i < 10; ++i) {
    const qreal a = i * 2 * M_PI / 10 + 0.3;
    const QPointF d(std::cos(a), std::sin(a));
    p.drawLine(c + d * (4 + 14 * t), c + d * (8 + 22 * t));
  }
  if (age < 2) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 250, 220, 220));
    p.drawEllipse(c, 7.0 - 2 * age, 7.0 - 2 * age);
  }
}

void Heart(QPainter& p, QPointF c, qreal size) {
  QPainterPath heart;
  heart.moveTo(c + QPointF(0, size * 0.35));
  heart.cubicTo(c + QPointF(-size * 1.1, -size * 0.35), c + QPointF(-size * 0.45, -size * 1.05), c + QPointF(0, -size * 0.4));
  heart.cubicTo(c + QPointF(size * 0.45, -size * 1.05), c + QPointF(size * 1.1, -size * 0.35), c + QPointF(0, size * 0.35));
  p.setPen(QPen(QColor(120, 0, 40), 1));
  p.setBrush(QColor(255, 90, 140));
  p.drawPath(heart);
}

void Puff(QPainter& p, QPointF c, int64_t age) {
  const qreal t = static_cast<qreal>(age + 1) / kPuffFrames;
  p.setOpacity(Left(age, kPuffFrames) * 0.9);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 200));
  for (int i = 0; i < 6; ++i) {
    const qreal a = i * 2 * M_PI / 6;
    p.drawEllipse(c + QPointF(std::cos(a), std::sin(a) * 0.7) * (6 + 16 * t), 5 - 3 * t, 5 - 3 * t);
  }
  p.setOpacity(std::min<qreal>(1.0, Left(age, kPuffFrames) * 1.6));
  Heart(p, c - QPointF(0, 4 + 12 * t), 9 + 2 * t);
}

void Dust(QPainter& p, QPointF c, int64_t age) {
  p.setOpacity(Left(age, kDustFrames) * 0.8);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(230, 220, 190), 1.5));
  const qreal r = 3 + 3 * age;
  p.drawEllipse(c, r, r * 0.6);
}

// A warning sign: a yellow triangle with a black rim (it reads on day and
// night fields alike) holding what is coming, "!" for a shot and sound waves
// for a howl, over a bar that runs out as the attack comes. It swells and
// shrinks a little, twice a second.
void WarnSign(QPainter& p, QPointF c, bool howl, int64_t framesLeft) {
  const qreal pulse = 1.0 + 0.08 * std::cos(static_cast<qreal>(framesLeft) * 2 * M_PI / 7);
  const qreal half = 10 * pulse, top = c.y() - 12 * pulse, base = c.y() + 6 * pulse;
  QPainterPath tri;
  tri.moveTo(c.x(), top);
  tri.lineTo(c.x() + half, base);
  tri.lineTo(c.x() - half, base);
  tri.closeSubpath();
  p.setOpacity(1.0);
  p.setPen(QPen(QColor(0, 0, 0), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(tri);
  p.setPen(QPen(QColor(200, 30, 20), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(QColor(255, 214, 30));
  p.drawPath(tri);
  const QPointF mid(c.x(), c.y() - 1);
  if (!howl) {
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRoundedRect(QRectF(mid.x() - 1.3, mid.y() - 6, 2.6, 6.5), 1, 1);
    p.drawEllipse(QPointF(mid.x(), mid.y() + 3.2), 1.4, 1.4);
  } else {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, 1.4, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 3; ++i) {
      const qreal r = 1.5 + 2.2 * i;
      const QRectF box(mid.x() - 3 - r, mid.y() + 1 - r, 2 * r, 2 * r);
      p.drawArc(box, -40 * 16, 80 * 16);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(mid.x() - 3, mid.y() + 1), 1.4, 1.4);
  }
  // The time left: a bar under the sign, full when the warning starts.
  const qreal share = static_cast<qreal>(framesLeft) / kWarnFrames;
  const QRectF bar(c.x() - 11, c.y() + 9, 22, 4);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 230));
  p.drawRect(bar.adjusted(-1, -1, 1, 1));
  p.setBrush(QColor(255, 60, 30));
  p.drawRect(QRectF(bar.left(), bar.top(), bar.width() * share, bar.height()));
}

// Each look of each effect, frame by frame, is drawn once into a small
// picture at the device's scale; a frame then only puts those pictures on.
struct LookFrame {
  QSize size;      // scene pixels
  QPointF anchor;  // where the event's point lies in it
};

LookFrame Frame(FeedbackLayer::Look look) {
  switch (look) {
    case FeedbackLayer::Look::Burst: return {{64, 64}, {32, 32}};
    case FeedbackLayer::Look::Puff: return {{58, 58}, {29, 34}};
    case FeedbackLayer::Look::Dust: return {{40, 28}, {20, 14}};
    case FeedbackLayer::Look::Won:
    case FeedbackLayer::Look::Lost: return {{44, 20}, {22, 10}};
    case FeedbackLayer::Look::WarnShot:
    case FeedbackLayer::Look::WarnHowl: return {{kSignW, kSignH}, {kSignW / 2.0, kSignH / 2.0}};
  }
  return {};
}

}  // namespace

const QImage* FeedbackLayer::Silhouette(int64_t index, bool red) {
  if (index < 0 || index >= kSpritePictures) return nullptr;
  const int key = static_cast<int>(index) + (red ? kSpritePictures : 0);
  auto found = silhouettes_.find(key);
  if (found != silhouettes_.end()) return &found->second;
  const platform::Bitmap* mask = pictures_.Picture(PictureSet::SpriteMask, static_cast<int>(index));
  if (!mask || mask->Empty()) return nullptr;
  // Made once per picture, the first time it is struck (or warns).
  const QRgb colour = red ? 0xFFFF2010u : 0xFFFFFFFFu;
  QImage white(mask->width, mask->height, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < mask->height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(white.scanLine(y));
    for (int x = 0; x < mask->width; ++x) row[x] = (mask->At(x, y) & 0x00FFFFFFu) == 0 ? colour : 0u;
  }
  return &silhouettes_.emplace(key, std::move(white)).first->second;
}

const QImage& FeedbackLayer::Picture(Look look, int64_t age, int scale) {
  const int key = (static_cast<int>(look) * 32 + static_cast<int>(age)) * 16 + scale;
  auto found = looks_.find(key);
  if (found != looks_.end()) return found->second;
  const LookFrame f = Frame(look);
  QImage img(f.size * scale, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  img.setDevicePixelRatio(scale);
  {
    QPainter q(&img);
    q.setRenderHint(QPainter::Antialiasing, true);
    switch (look) {
      case Look::Burst: Burst(q, f.anchor, age); break;
      case Look::Puff: Puff(q, f.anchor, age); break;
      case Look::Dust: Dust(q, f.anchor, age); break;
      case Look::Won: Points(q, f.anchor, true, age); break;
      case Look::Lost: Points(q, f.anchor, false, age); break;
      case Look::WarnShot: WarnSign(q, f.anchor, false, age); break;
      case Look::WarnHowl: WarnSign(q, f.anchor, true, age); break;
    }
  }
  return looks_.emplace(key, std::move(img)).first->second;
}

void FeedbackLayer::Put(QPainter& p, Look look, int64_t age, QPointF at) {
  // Drawn at whole device pixels, one picture pixel to one device pixel.
  const qreal m = std::abs(p.deviceTransform().m11());
  const int scale = std::clamp(static_cast<int>(std::lround(m)), 1, 15);
  const QImage& img = Picture(look, std::clamp<int64_t>(age, 0, 31), scale);
  const QPointF topLeft = at - Frame(look).anchor;
  p.setOpacity(1.0);
  p.drawImage(QPointF(std::round(topLeft.x() * scale) / scale, std::round(topLeft.y() * scale) / scale), img);
}

bool FeedbackLayer::Busy(const LevelPlay& game) {
  if (!game.S.Running) return false;
  if (!game.Feedback.Recent().empty()) return true;
  bool warning = false;
  ForWarnings(game, [&](int, const LevelSprite&, int64_t) { warning = true; });
  return warning;
}

QPoint FeedbackLayer::Jolt(const LevelPlay& game) {
  if (!game.S.Running) return {};
  const PlayFeedback& fb = game.Feedback;
  // The latest attack sets the jolt.
  for (auto it = fb.Recent().rbegin(); it != fb.Recent().rend(); ++it)
    if (it->Kind == PlayEventKind::Attack) {
      const int64_t age = fb.Age(*it);
      return age < static_cast<int64_t>(std::size(kJolt)) ? kJolt[age] : QPoint();
    }
  return {};
}

void FeedbackLayer::Paint(QPainter& p, const LevelPlay& game) {
  if (!Busy(game)) return;
  const PlayFeedback& fb = game.Feedback;
  const auto& recent = fb.Recent();
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  bool edge = false;
  int64_t edgeAge = 0;
  // A raider about to attack glows red, brighter as the attack nears, under
  // its sign.
  const QSize field(game.Image.width, game.Image.height);
  ForWarnings(game, [&](int, const LevelSprite& s, int64_t left) {
    if (const QImage* red = Silhouette(static_cast<int64_t>(s.Type) + s.Facing - 1, true)) {
      p.setOpacity(0.25 + 0.35 * (1.0 - static_cast<qreal>(left) / kWarnFrames) + (left % 4 < 2 ? 0.1 : 0.0));
      p.drawImage(QPointF(s.Left, s.Top), *red);
    }
  });
  // The newest strike of each raider draws its flash and bar.
  ForNewestStrikes(game, [&](int slot, const LevelSprite& s, int64_t age) {
    if (age < kFlashFrames) {
      if (const QImage* white = Silhouette(static_cast<int64_t>(s.Type) + s.Facing - 1)) {
        p.setOpacity(0.85 * Left(age, kFlashFrames));
        p.drawImage(QPointF(s.Left, s.Top), *white);
      }
    }
    const int32_t startHP = fb.StartHP(slot);
    if (startHP > 1 && age < kBarFrames) HitsLeftBar(p, s, startHP, age < kBarFrames - 3 ? 1.0 : Left(age - (kBarFrames - 3), 3));
  });
  for (const PlayEvent& e : recent) {
    const int64_t age = fb.Age(e);
    switch (e.Kind) {
      case PlayEventKind::RaiderKilled:
        if (age < kBurstFrames) Put(p, Look::Burst, age, QPointF(e.X, e.Y));
        break;
      case PlayEventKind::AnimalSaved:
        if (age < kPuffFrames) Put(p, Look::Puff, age, QPointF(e.X, e.Y));
        break;
      case PlayEventKind::Miss:
        if (age < kDustFrames) Put(p, Look::Dust, age, QPointF(e.X, e.Y));
        break;
      case PlayEventKind::Attack:
        edge = true;
        edgeAge = age;
        break;
      default: break;
    }
  }
  // The points rise 22 pixels as they fade.
  for (const PlayEvent& e : recent) {
    const int64_t age = fb.Age(e);
    if (PlayerHPChange(e.Kind) == 0 || age >= kFloatFrames) continue;
    Put(p, PlayerHPChange(e.Kind) > 0 ? Look::Won : Look::Lost, age,
        QPointF(e.X, e.Y - 24 - 22.0 * static_cast<qreal>(age) / kFloatFrames));
  }
  // The signs over everything else, so that no effect hides one.
  ForWarnings(game, [&](int, const LevelSprite& s, int64_t left) {
    Put(p, AttackOnHide(s.Type) == HideAttack::Howl ? Look::WarnHowl : Look::WarnShot, left, SignAnchor(s, field));
  });
  if (edge && edgeAge < kEdgeFrames) EdgeFlash(p, field, edgeAge);
  p.restore();
}

void FeedbackLayer::Extent(const LevelPlay& game, platform::WriteRecord& out) const {
  if (!Busy(game)) return;
  const PlayFeedback& fb = game.Feedback;
  auto cover = [&](const QRectF& r) {
    // Smoothed edges and pictures placed at whole device pixels reach a little further.
    const QRect a = r.toAlignedRect().adjusted(-2, -2, 2, 2);
    out.Add({a.x(), a.y(), a.width(), a.height()});
  };
  auto put = [&](Look look, QPointF at) { cover(QRectF(at - Frame(look).anchor, QSizeF(Frame(look).size))); };
  // As Paint draws them, each with its own lifetime.
  ForNewestStrikes(game, [&](int slot, const LevelSprite& s, int64_t age) {
    if (age < kFlashFrames) {
      const platform::Bitmap* mask = pictures_.Picture(PictureSet::SpriteMask, s.Type + s.Facing - 1);
      if (mask) cover(QRectF(s.Left, s.Top, mask->width, mask->height));
    }
    if (fb.StartHP(slot) > 1 && age < kBarFrames) {
      const qreal w = std::clamp<qreal>(s.Width, 24, 64);
      cover(QRectF(s.Left + (s.Width - w) / 2.0 - 1, s.Top - 10, w + 2, 7));
    }
  });
  const QSize field(game.Image.width, game.Image.height);
  ForWarnings(game, [&](int, const LevelSprite& s, int64_t) {
    const platform::Bitmap* mask = pictures_.Picture(PictureSet::SpriteMask, s.Type + s.Facing - 1);
    if (mask) cover(QRectF(s.Left, s.Top, mask->width, mask->height));
    put(Look::WarnShot, SignAnchor(s, field));
  });
  for (const PlayEvent& e : fb.Recent()) {
    const int64_t age = fb.Age(e);
    const QPointF at(e.X, e.Y);
    if (e.Kind == PlayEventKind::RaiderKilled && age < kBurstFrames) put(Look::Burst, at);
    if (e.Kind == PlayEventKind::AnimalSaved && age < kPuffFrames) put(Look::Puff, at);
    if (e.Kind == PlayEventKind::Miss && age < kDustFrames) put(Look::Dust, at);
    if (e.Kind == PlayEventKind::Attack && age < kEdgeFrames)
      cover(QRectF(-8, -8, game.Image.width + 16, game.Image.height + 16));
    if (PlayerHPChange(e.Kind) != 0 && age < kFloatFrames)
      put(PlayerHPChange(e.Kind) > 0 ? Look::Won : Look::Lost,
          QPointF(e.X, e.Y - 24 - 22.0 * static_cast<qreal>(age) / kFloatFrames));
  }
}

QTransform SceneTransform(qreal dpr, QPoint offsetScene, const Presentation& at) {
  if (!(dpr > 0)) dpr = 1;
  const int k = std::max(at.pixel, 1);
  // Scene pixel, shifted, enlarged to device pixels, placed, then logical.
  return QTransform::fromScale(1.0 / dpr, 1.0 / dpr)
      .translate(at.origin.x(), at.origin.y())
      .scale(k, k)
      .translate(offsetScene.x(), offsetScene.y());
}

QCursor CrosshairCursor(qreal dpr) {
  if (!(dpr > 0)) dpr = 1;
  const int k = WholeScale(dpr);
  // 25 logical pixels across, drawn in whole device pixels: a white cross
  // and ring with a black rim, open in the middle so the aim stays visible.
  const int n = 25 * k, c = 12 * k, line = k;
  QImage img(n, n, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  {
    QPainter p(&img);
    auto cross = [&](QColor colour, int grow) {
      const int w = line + 2 * grow;
      p.fillRect(c - grow, 0, w, 9 * k + grow, colour);
      p.fillRect(c - grow, n - 9 * k - grow, w, 9 * k + grow, colour);
      p.fillRect(0, c - grow, 9 * k + grow, w, colour);
      p.fillRect(n - 9 * k - grow, c - grow, 9 * k + grow, w, colour);
    };
    cross(Qt::black, k);
    cross(Qt::white, 0);
    // At one device pixel a point a smoothed ring would blur to grey: it is drawn plain there.
    p.setRenderHint(QPainter::Antialiasing, k > 1);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, 3.0 * k));
    p.drawEllipse(QPointF(c + line / 2.0, c + line / 2.0), 7.0 * k, 7.0 * k);
    p.setPen(QPen(Qt::white, 1.0 * k));
    p.drawEllipse(QPointF(c + line / 2.0, c + line / 2.0), 7.0 * k, 7.0 * k);
    p.fillRect(c, c, line, line, QColor(255, 40, 40));
  }
  QPixmap pixmap = QPixmap::fromImage(img);
  pixmap.setDevicePixelRatio(k);
  return QCursor(pixmap, 12, 12);
}

QImage FrameWithFeedback(const LevelPlay& game, FeedbackLayer& layer) {
  const platform::Bitmap& img = game.Image;
  if (img.Empty()) return {};
  const QImage frame(reinterpret_cast<const uchar*>(img.pixels.data()), img.width, img.height, img.width * 4,
                     QImage::Format_RGB32);
  QImage out(img.width, img.height, QImage::Format_RGB32);
  out.fill(QColor(0, 0x80, 0));
  QPainter p(&out);
  const QPoint jolt = FeedbackLayer::Jolt(game);
  p.drawImage(jolt, frame);
  p.translate(jolt);
  layer.Paint(p, game);
  return out;
}

}  // namespace play_ui
