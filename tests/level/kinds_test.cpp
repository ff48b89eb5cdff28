// The kinds table against the rules a level file's kinds follow, for the
// numbers in the table and for the numbers around it that files can store.
#include <gtest/gtest.h>

#include <string>

#include "level/kinds.h"

namespace {

// Each expectation restates the rule as plain ranges, so a changed table row fails here under its
// kind number. The range runs past both ends of the table: negative numbers count as animals,
// while 19 and up are neither animal nor raider.
TEST(Kinds, ClassAndAttackOfEveryNumberNearTheTable) {
  for (int32_t kind = -40; kind <= 40; ++kind) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(IsAnimal(kind), kind <= 5 || kind == 17 || kind == 18);
    EXPECT_EQ(IsRaider(kind), kind >= 6 && kind <= 16);
    const HideAttack want = kind == 10 ? HideAttack::Shot
                            : kind >= 13 && kind <= 16 ? HideAttack::Howl
                                                       : HideAttack::None;
    EXPECT_EQ(AttackOnHide(kind), want);
  }
  EXPECT_TRUE(IsAnimal(INT32_MIN));
  EXPECT_FALSE(IsRaider(INT32_MAX));
  EXPECT_STREQ(AttackSound(HideAttack::Shot), "gundead");
  EXPECT_STREQ(AttackSound(HideAttack::Howl), "howl");
}

// The first of a pair is the even number below 10 and the odd one above it: 7 gives 6, but 12
// gives 11. Kind 10 is its own first, which shifts the parity. The rule goes on outside the table,
// so -1 gives -2 and 1000 gives 999, and the extremes must come through without overflow.
TEST(Kinds, FirstOfPairInsideAndOutsideTheTable) {
  const std::pair<int32_t, int32_t> cases[] = {
      {0, 0},   {1, 0},   {7, 6},   {9, 8},   {10, 10}, {11, 11}, {12, 11},        {13, 13},       {14, 13},
      {16, 15}, {17, 17}, {18, 17}, {19, 19}, {20, 19}, {-1, -2}, {-2, -2},        {-3, -4},       {999, 999},
      {1000, 999}, {INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MIN}, {INT32_MIN + 1, INT32_MIN}};
  for (const auto& [kind, first] : cases) EXPECT_EQ(FirstOfPair(kind), first) << kind;
  for (int32_t kind = -5; kind <= 25; ++kind) EXPECT_EQ(StandsAlone(kind), kind == kGunman) << kind;
}

TEST(Kinds, PicturesCriesAndPalette) {
  for (int i = 0; i < kKindCount; ++i) {
    const KindInfo& k = kKinds[static_cast<size_t>(i)];
    SCOPED_TRACE(i);
    const bool dog = i >= 17, wolf = (i >= 6 && i <= 9) || (i >= 13 && i <= 16);
    EXPECT_EQ(k.Picture.Width, dog ? 40 : 35);
    EXPECT_EQ(k.Picture.Height, dog ? 33 : wolf ? 34 : 35);
    // Kinds 15 and 16 have no picture files of their own and reuse those of 13 and 14.
    EXPECT_EQ(k.PictureFile, i == 15 || i == 16 ? i - 2 : i);
    EXPECT_EQ(k.Offered, i != 11 && i != 12 && i != 18);
  }
  EXPECT_EQ(KindsWithThumbs(), 18);
  EXPECT_EQ(kKinds[kDogRight].Thumb.Width, 32);
  // A number with no cry of its own, in the table or outside it, falls back to the dog's.
  const std::pair<int32_t, std::string> cries[] = {{0, "pig"}, {3, "cow"}, {5, "sheep"}, {17, "dog"},
                                                   {18, "dog"}, {6, "dog"}, {-1, "dog"},  {19, "dog"}};
  for (const auto& [kind, cry] : cries) EXPECT_EQ(CryOf(kind), cry) << kind;
}

}  // namespace
