#pragma once
// The sprite kinds: one record per kind, the one place that says what a kind
// looks like and how it plays. The kind is the number a level file stores as
// a sprite's TYPE and the index of its game picture. The loader, the shot and
// hide handling, the palette, the picture files and the tools all read this
// table; nothing else spells out kind numbers.
//
// Header only and free of other project headers, so that the picture
// generator can read it without linking the level library.
#include <array>
#include <cstddef>
#include <cstdint>

enum Kind : int32_t {
  kPigLeft = 0,
  kPigRight = 1,
  kCowLeft = 2,
  kCowRight = 3,
  kSheepLeft = 4,
  kSheepRight = 5,
  kGreyWolfLeft = 6,
  kGreyWolfRight = 7,
  kWingedWolfLeft = 8,
  kWingedWolfRight = 9,
  kGunman = 10,  // faces the viewer; has no partner
  kGunmanProfileLeft = 11,
  kGunmanProfileRight = 12,
  kBlackWolfLeft = 13,
  kBlackWolfRight = 14,
  kMarkedBlackWolfLeft = 15,  // the black wolf again, marked in the palette
  kMarkedBlackWolfRight = 16,
  kDogRight = 17,
  kDogLeft = 18,
};

inline constexpr int kKindCount = 19;

enum class KindClass { Animal, Raider };

// What a kind does to the player each time its timer hides it.
enum class HideAttack { None, Shot, Howl };

struct KindSize {
  int32_t Width;
  int32_t Height;
};

struct KindInfo {
  const char* Name;
  int PictureFile;          // number of the picture file drawn: sprite<NN>.png
  KindSize Picture;         // the game picture; hit boxes and turning use it
  KindSize Thumb;           // the palette's thumbnail; 0 x 0 when it has none
  bool Offered;             // the palette shows its thumbnail
  KindClass Class;
  HideAttack Attack;
  const char* Cry;          // the wave played when it is saved; raiders have none
  int32_t Partner;          // the same figure facing the other way; itself when alone
};

inline constexpr KindSize kFullSquare{35, 35};
inline constexpr KindSize kWolfSize{35, 34};

inline constexpr std::array<KindInfo, kKindCount> kKinds = {{
    {"Pig", 0, kFullSquare, kFullSquare, true, KindClass::Animal, HideAttack::None, "pig", kPigRight},
    {"Pig", 1, kFullSquare, kFullSquare, true, KindClass::Animal, HideAttack::None, "pig", kPigLeft},
    {"Cow", 2, kFullSquare, kFullSquare, true, KindClass::Animal, HideAttack::None, "cow", kCowRight},
    {"Cow", 3, kFullSquare, kFullSquare, true, KindClass::Animal, HideAttack::None, "cow", kCowLeft},
    {"Sheep", 4, kFullSquare, kFullSquare, true, KindClass::Animal, HideAttack::None, "sheep", kSheepRight},
    {"Sheep", 5, kFullSquare, kFullSquare, true, KindClass::Animal, HideAttack::None, "sheep", kSheepLeft},
    {"Grey wolf", 6, kWolfSize, kWolfSize, true, KindClass::Raider, HideAttack::None, nullptr, kGreyWolfRight},
    {"Grey wolf", 7, kWolfSize, kWolfSize, true, KindClass::Raider, HideAttack::None, nullptr, kGreyWolfLeft},
    {"Winged wolf", 8, kWolfSize, kWolfSize, true, KindClass::Raider, HideAttack::None, nullptr, kWingedWolfRight},
    {"Winged wolf", 9, kWolfSize, kWolfSize, true, KindClass::Raider, HideAttack::None, nullptr, kWingedWolfLeft},
    {"Gunman", 10, kFullSquare, kFullSquare, true, KindClass::Raider, HideAttack::Shot, nullptr, kGunman},
    {"Gunman in profile", 11, kFullSquare, kFullSquare, false, KindClass::Raider, HideAttack::None, nullptr,
     kGunmanProfileRight},
    {"Gunman in profile", 12, kFullSquare, kFullSquare, false, KindClass::Raider, HideAttack::None, nullptr,
     kGunmanProfileLeft},
    {"Black wolf", 13, kWolfSize, kWolfSize, true, KindClass::Raider, HideAttack::Howl, nullptr, kBlackWolfRight},
    {"Black wolf", 14, kWolfSize, kWolfSize, true, KindClass::Raider, HideAttack::Howl, nullptr, kBlackWolfLeft},
    {"Marked black wolf", 13, kWolfSize, kWolfSize, true, KindClass::Raider, HideAttack::Howl, nullptr,
     kMarkedBlackWolfRight},
    {"Marked black wolf", 14, kWolfSize, kWolfSize, true, KindClass::Raider, HideAttack::Howl, nullptr,
     kMarkedBlackWolfLeft},
    {"Dog", 17, {40, 33}, {32, 32}, true, KindClass::Animal, HideAttack::None, "dog", kDogLeft},
    {"Dog", 18, {40, 33}, {0, 0}, false, KindClass::Animal, HideAttack::None, "dog", kDogRight},
}};

// True for a number the table has a record for. (Lookups go by index, not
// by pointer, so that they stay constant expressions in sanitizer builds.)
constexpr bool InTable(int64_t kind) { return kind >= 0 && kind < kKindCount; }
// The record of a kind in the table.
constexpr const KindInfo& KindAt(int64_t kind) { return kKinds[static_cast<size_t>(kind)]; }

// Numbers below the table count as animals (they cry like the dog); numbers
// above it are neither animal nor raider: a press only counts as a hit.
constexpr bool IsAnimal(int32_t kind) { return InTable(kind) ? KindAt(kind).Class == KindClass::Animal : kind < 0; }
constexpr bool IsRaider(int32_t kind) { return InTable(kind) && KindAt(kind).Class == KindClass::Raider; }

constexpr HideAttack AttackOnHide(int32_t kind) { return InTable(kind) ? KindAt(kind).Attack : HideAttack::None; }

// The wave the attack plays.
constexpr const char* AttackSound(HideAttack a) { return a == HideAttack::Shot ? "gundead" : "howl"; }

// The wave an animal's rescue plays; a number without a cry of its own gets the dog's.
constexpr const char* CryOf(int32_t kind) {
  return InTable(kind) && KindAt(kind).Class == KindClass::Animal ? KindAt(kind).Cry : "dog";
}

// A kind that has no partner picture: it never turns.
constexpr bool StandsAlone(int32_t kind) { return InTable(kind) && KindAt(kind).Partner == kind; }

// The kind a sprite slot keeps: the first of the kind's pair. Numbers outside
// the table pair on in the table's pattern: below the gunman an even number
// with the odd one after it, above him an odd number with the even one after.
constexpr int32_t FirstOfPair(int32_t kind) {
  if (InTable(kind)) return KindAt(kind).Partner < kind ? KindAt(kind).Partner : kind;
  if (kind < kGunman) return kind % 2 != 0 ? kind - 1 : kind;
  return kind % 2 == 0 ? kind - 1 : kind;
}

// The kinds with a palette thumbnail come first: this many of them.
constexpr int KindsWithThumbs() {
  int n = 0;
  while (n < kKindCount && kKinds[static_cast<size_t>(n)].Thumb.Width > 0) ++n;
  return n;
}

// A press acts on a sprite when it falls in the sprite's picture box widened
// by this much on every side, edges included.
inline constexpr int kHitMargin = 5;

constexpr bool InHitBox(int64_t left, int64_t top, int64_t width, int64_t height, int64_t x, int64_t y) {
  return left - kHitMargin <= x && x <= left + width + kHitMargin && top - kHitMargin <= y &&
         y <= top + height + kHitMargin;
}

// Partners face each other and share a size; the gunman alone stands alone.
constexpr bool TableHolds() {
  for (int i = 0; i < kKindCount; ++i) {
    const KindInfo& k = kKinds[static_cast<size_t>(i)];
    if (!InTable(k.Partner)) return false;
    const KindInfo& p = KindAt(k.Partner);
    if (p.Partner != i || p.Class != k.Class || p.Picture.Width != k.Picture.Width ||
        p.Picture.Height != k.Picture.Height)
      return false;
    if ((k.Class == KindClass::Animal) != (k.Cry != nullptr)) return false;
    if ((k.Partner == i) != (i == kGunman)) return false;
    if ((k.Thumb.Width > 0) != (i < KindsWithThumbs()) || (k.Offered && k.Thumb.Width <= 0)) return false;
  }
  return true;
}
static_assert(TableHolds());
