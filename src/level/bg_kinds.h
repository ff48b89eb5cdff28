#pragma once
// Every background kind the catalogue holds: its name (what the editor shows
// for it), the size of its game picture and the size of its palette thumbnail.
// Kinds 0 to 4 are the farm's first pictures; the rest are the scenery kit,
// whose thumbnails are their game pictures.
#include <cstdint>
#include <iterator>
#include <string_view>

struct BGKindSize {
  int32_t Width;
  int32_t Height;
};

struct BGKindInfo {
  const char* Name;
  BGKindSize Picture;
  BGKindSize Thumb;
};

inline constexpr BGKindInfo kBGKinds[] = {
    {"Tree", {90, 160}, {90, 160}},
    {"Barn", {225, 169}, {225, 169}},
    {"Hole", {20, 8}, {20, 20}},  // the thumbnail shows the hole in its rows 7 to 14
    {"Blood", {34, 21}, {35, 35}},  // the pool in rows 12 to 32
    {"Fire", {35, 31}, {35, 35}},
    {"Bush", {40, 30}, {40, 30}},
    {"Hedge", {96, 34}, {96, 34}},
    {"Short fence", {60, 30}, {60, 30}},
    {"Long fence", {120, 30}, {120, 30}},
    {"Gate", {56, 30}, {56, 30}},
    {"Haystack", {64, 56}, {64, 56}},
    {"Burning haystack", {64, 72}, {64, 72}},
    {"Hay bale", {34, 26}, {34, 26}},
    {"Pond", {128, 64}, {128, 64}},
    {"Rocks", {42, 24}, {42, 24}},
    {"Wheat field", {110, 60}, {110, 60}},
    {"Corn rows", {96, 76}, {96, 76}},
    {"Dirt path across", {120, 26}, {120, 26}},
    {"Dirt path down", {34, 120}, {34, 120}},
    {"Well", {44, 60}, {44, 60}},
    {"Scarecrow", {36, 62}, {36, 62}},
    {"Cart", {72, 44}, {72, 44}},
    {"Sign post", {30, 42}, {30, 42}},
    {"Flowers", {32, 16}, {32, 16}},
    {"Grass tuft", {22, 12}, {22, 12}},
    {"Small cloud", {52, 22}, {52, 22}},
    {"Large cloud", {100, 38}, {100, 38}},
    {"Sun", {38, 38}, {38, 38}},
    {"Moon", {36, 36}, {36, 36}},
    {"Stars", {120, 44}, {120, 44}},
    {"Day sky", {270, 48}, {270, 48}},
    {"Dusk sky", {270, 48}, {270, 48}},
    {"Night sky", {270, 48}, {270, 48}},
    {"Night field", {270, 130}, {270, 130}},
    {"Barn at night", {225, 169}, {225, 169}},
    {"Tree at night", {90, 160}, {90, 160}},
    {"Board", {96, 22}, {96, 22}},
    {"Middle fence", {90, 30}, {90, 30}},
};

inline constexpr int kBGKindCount = static_cast<int>(std::size(kBGKinds));
// The pictures the game draws for the marks shots leave: a bullet hole, a blood splat.
inline constexpr int kHoleKind = 2;
inline constexpr int kBloodKind = 3;
static_assert(std::string_view(kBGKinds[kHoleKind].Name) == "Hole" && std::string_view(kBGKinds[kBloodKind].Name) == "Blood");
// The first kind of the scenery kit.
inline constexpr int kFirstKitKind = 5;
