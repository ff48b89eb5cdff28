#include "play/players/human_player.h"

#include <algorithm>
#include <cmath>

#include "level/kinds.h"

namespace {

// Grounded in what is measured of people at a mouse: simple visual reaction
// about 0.25 s for a practised player up to 0.5 s for a new one; repeated
// clicking 3 to 7 a second; pointing by Fitts's law with 100 to 200 ms a bit
// on a mouse; a landing spread of a few pixels on 35-pixel figures; and a
// tracking lag that leading makes up for in part.
constexpr HumanProfile kProfiles[] = {
    {"beginner", 500, 3.0, 150, 200, 6.0, 0.5},
    {"casual", 400, 4.0, 120, 160, 4.5, 0.6},
    {"skilled", 320, 5.5, 90, 130, 3.0, 0.7},
    {"expert", 250, 7.0, 60, 100, 2.0, 0.8},
};

// The velocity of a sprite is judged over about this long.
constexpr int64_t kMotionWindowMs = 100;

}  // namespace

const HumanProfile* FindHumanProfile(const std::string& name) {
  for (const HumanProfile& p : kProfiles)
    if (name == p.Name) return &p;
  return nullptr;
}

std::vector<const HumanProfile*> AllHumanProfiles() {
  std::vector<const HumanProfile*> all;
  for (const HumanProfile& p : kProfiles) all.push_back(&p);
  return all;
}

std::string HumanProfileNames() {
  std::string names;
  for (const HumanProfile& p : kProfiles) names += (names.empty() ? "" : "|") + std::string(p.Name);
  return names;
}

HumanPlayer::HumanPlayer(const HumanProfile& profile, uint64_t seed) : p_(profile), rng_(seed) {}

double HumanPlayer::Uniform() { return static_cast<double>(rng_() >> 11) * 0x1.0p-53; }

double HumanPlayer::Gaussian() {
  // Box-Muller, cut at three spreads: a hand does not land wildly off.
  const double u = 1.0 - Uniform(), v = Uniform();
  const double g = std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * M_PI * v);
  return std::clamp(g, -3.0, 3.0);
}

const HumanPlayer::Snapshot* HumanPlayer::SeenAt(int64_t time) const {
  const Snapshot* best = nullptr;
  for (const Snapshot& s : history_)
    if (s.At <= time) best = &s;
  return best;
}

const HumanPlayer::Seen* HumanPlayer::Find(const Snapshot& snap, size_t slot) {
  for (const Seen& s : snap.Sprites)
    if (s.Slot == slot) return &s;
  return nullptr;
}

std::optional<std::pair<double, double>> HumanPlayer::AimPoint(const Snapshot& perceived, const Seen& target,
                                                              int64_t now) const {
  // The point nearest the middle of what shows that lies clear of every
  // animal: nobody means to shoot through a sheep.
  const int64_t cx = (target.L + target.R) / 2, cy = (target.T + target.B) / 2;
  auto blocked = [&](int64_t x, int64_t y) {
    if (target.Animal) return false;
    for (const Seen& a : perceived.Sprites)
      if (a.Animal && InHitBox(a.Left, a.Top, a.Width, a.Height, x, y)) return true;
    return false;
  };
  std::optional<std::pair<int64_t, int64_t>> point;
  if (!blocked(cx, cy)) {
    point = {{cx, cy}};
  } else {
    int64_t best = 0;
    for (int64_t y = target.T; y <= target.B; ++y)
      for (int64_t x = target.L; x <= target.R; ++x) {
        const int64_t d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        if ((point && d >= best) || blocked(x, y)) continue;
        point = {{x, y}};
        best = d;
      }
  }
  if (!point) return std::nullopt;
  double x = static_cast<double>(point->first), y = static_cast<double>(point->second);
  // Lead: the player carries the movement on by part of the time that has
  // passed since what they see.
  if (const Snapshot* before = SeenAt(perceived.At - kMotionWindowMs); before && before->At < perceived.At) {
    if (const Seen* old = Find(*before, target.Slot)) {
      const double dt = static_cast<double>(perceived.At - before->At);
      const double ahead = static_cast<double>(now - perceived.At) * p_.Lead;
      x += static_cast<double>(target.Left - old->Left) / dt * ahead;
      y += static_cast<double>(target.Top - old->Top) / dt * ahead;
    }
  }
  return std::make_pair(x, y);
}

std::optional<size_t> HumanPlayer::ChooseTarget(const Snapshot& perceived, int64_t now) const {
  // The nearest figure to the mouse that can be aimed at.
  std::vector<std::pair<double, size_t>> order;
  for (const Seen& s : perceived.Sprites) {
    const double dx = static_cast<double>(s.L + s.R) / 2 - cursorX_, dy = static_cast<double>(s.T + s.B) / 2 - cursorY_;
    order.push_back({dx * dx + dy * dy, s.Slot});
  }
  std::sort(order.begin(), order.end());
  for (const auto& [d, slot] : order)
    if (AimPoint(perceived, *Find(perceived, slot), now)) return slot;
  return std::nullopt;
}

std::vector<PerfectPress> HumanPlayer::Step(int64_t now, const LevelState& S, const Catalogue& pictures, int width,
                                            int height) {
  Snapshot snap{now, {}};
  for (size_t i = 1; i <= S.Sprites.size(); ++i) {
    const LevelSprite& s = S.Sprites(i);
    const ScreenBox r = VisibleBox(s, pictures, width, height);
    if (r.Empty() || (!IsAnimal(s.Type) && !IsRaider(s.Type))) continue;
    snap.Sprites.push_back({i, IsAnimal(s.Type), s.Left, s.Top, s.Width, s.Height, r.L, r.T, r.R, r.B});
  }
  history_.push_back(std::move(snap));
  const double reaction = p_.ReactionMs;
  while (history_.size() > 1 && history_[1].At <= now - static_cast<int64_t>(reaction) - 2 * kMotionWindowMs)
    history_.pop_front();

  if (now < handFreeAt_) return {};
  const Snapshot* perceived = SeenAt(now - static_cast<int64_t>(reaction));
  if (!perceived) return {};

  const Seen* target = target_ ? Find(*perceived, *target_) : nullptr;
  std::optional<std::pair<double, double>> aim;
  if (target) aim = AimPoint(*perceived, *target, now);
  if (!aim) {
    const std::optional<size_t> next = ChooseTarget(*perceived, now);
    target_ = next;
    if (!next) return {};
    // The hand travels to the new target before it clicks.
    target = Find(*perceived, *next);
    aim = AimPoint(*perceived, *target, now);
    const double dx = aim->first - cursorX_, dy = aim->second - cursorY_;
    const double size = static_cast<double>(std::min(target->Width, target->Height) + 2 * kHitMargin);
    const double bits = std::log2(std::sqrt(dx * dx + dy * dy) / std::max(size, 1.0) + 1.0);
    const double move = (p_.MoveBaseMs + p_.MovePerBitMs * bits) * (0.85 + 0.3 * Uniform());
    handFreeAt_ = now + static_cast<int64_t>(std::lround(move));
    return {};
  }
  const double x = aim->first + Gaussian() * p_.AimErrorPx, y = aim->second + Gaussian() * p_.AimErrorPx;
  cursorX_ = x;
  cursorY_ = y;
  const double interval = 1000.0 / p_.ClicksPerSecond * (0.9 + 0.2 * Uniform());
  handFreeAt_ = now + static_cast<int64_t>(std::lround(interval));
  const int16_t button = target->Animal ? 2 : 1;
  return {{button, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), target->Slot}};
}
