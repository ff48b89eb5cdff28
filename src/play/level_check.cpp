/*
 * Loads a level with the game's own loader, compares the result with the raw text in the file, and
 * gathers findings as lines of text. CheckLevel goes through the general section, the sprite
 * slots, the walk, the background objects and the colours in that order. Reasons why a sprite
 * might walk off the field are collected per slot first and handed to CheckPaths, which joins them
 * to what the walk shows. FrontCover and ShownPart give the walk its measure of how much of a
 * sprite can be seen.
 */
#include "play/level_check.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "level/kinds.h"
#include "level/level_schema.h"
#include "level/loader.h"
#include "level/modZozodLVL.h"
#include "platform/convert.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "play/headless_host.h"
#include "play/level_play.h"

namespace {

namespace lf = levelfile;
namespace sp = levelfile::sprite;

std::string Name(std::string_view name) { return std::string(name); }

// How many frames of walking are looked at; every path the editor can give
// repeats long before this.
constexpr int kPathFrames = 29 * 600;

// Box(10, 20, 32, 48) gives "(10,20) 32x48".
std::string Box(int64_t l, int64_t t, int64_t w, int64_t h) {
  return "(" + std::to_string(l) + "," + std::to_string(t) + ") " + std::to_string(w) + "x" + std::to_string(h);
}

// Touching the far edge still fits: on a field 640 wide, a width of 40 fits at left 600 but not at
// 601. The sums are 64-bit, so a position near the end of the 32-bit range cannot wrap round and
// seem to fit.
bool FitsField(int64_t l, int64_t t, int64_t w, int64_t h, int fieldW, int fieldH) {
  return l >= 0 && t >= 0 && l + w <= fieldW && t + h <= fieldH;
}

// Joins with "; " so that a sideways and an up-and-down cause of one sprite end up in a single
// finding.
void AddCause(std::string& causes, const std::string& cause) { causes += (causes.empty() ? "" : "; ") + cause; }

// A name from inside the level that must be a file where the game looks for it.
void CheckNamedFile(std::vector<std::string>& out, const lf::Key& key, const std::string& name,
                    const std::string& folder, platform::NamedFile what) {
  const std::string at = Name(lf::gen::kSection) + ": " + Name(key);
  const std::vector<std::string> folders = platform::NamedFileFolders(folder, what);
  // The name has to be acceptable in at least one of the folders before any file is looked for. A
  // name refused here gets this finding alone, not a second one about a missing file.
  if (std::none_of(folders.begin(), folders.end(), [&](const std::string& f) { return platform::IsConfinedNameIn(f, name); })) {
    out.push_back(at + " \"" + name + "\" is not a file name in the level's folder");
    return;
  }
  if (!platform::FindLevelFile(name, folders)) {
    std::string where = folders.empty() ? folder : folders[0];
    // The first folder is given by its path and the later ones by their role, with " or " before
    // the last: three folders read as "path, the program folder or your own levels".
    for (size_t i = 1; i < folders.size(); ++i)
      where += (i + 1 < folders.size() ? ", " : " or ") +
               std::string(folders[i] == platform::ProgramFolder() ? "the program folder" : "your own levels");
    out.push_back(at + " \"" + name + "\" names no file in " + where);
  }
}

}  // namespace

// Where the front layer's pictures cover the field: sprites there are out of sight.
std::vector<bool> FrontCover(const LevelState& S, const Catalogue& pictures, int fieldW, int fieldH) {
  // One flag for each field pixel, row after row: on a field 640 wide, pixel (5, 2) is at 2 * 640
  // + 5 = 1285. A negative size counts as 0, since the cast to size_t would otherwise make it
  // huge.
  std::vector<bool> cover(static_cast<size_t>(std::max(fieldW, 0)) * static_cast<size_t>(std::max(fieldH, 0)));
  for (size_t j = 1; j <= S.BGs.size(); ++j) {
    const LevelBG& b = S.BGs(j);
    const platform::Bitmap* mask = pictures.Picture(PictureSet::BGMask, b.Type);
    if (!b.Active || b.Facing != 2 || !mask) continue;
    for (int y = 0; y < mask->height; ++y)
      for (int x = 0; x < mask->width; ++x) {
        const int64_t fx = int64_t{b.Left} + x, fy = int64_t{b.Top} + y;
        // Black in the mask (the low 24 bits all 0) is the solid part of the picture; other pixels
        // let the field show through. The bounds must be tested before the index is made, or a
        // pixel at x = -1 would mark the end of the row above.
        if (fx < 0 || fy < 0 || fx >= fieldW || fy >= fieldH || (mask->At(x, y) & 0xFFFFFFu) != 0) continue;
        cover[static_cast<size_t>(fy) * static_cast<size_t>(fieldW) + static_cast<size_t>(fx)] = true;
      }
  }
  return cover;
}

// How much of a sprite's picture at its place shows: on the field and not
// behind the front layer. 0 to 1.
double ShownPart(const platform::Bitmap& mask, int64_t left, int64_t top, const std::vector<bool>& cover, int fieldW,
                 int fieldH) {
  int64_t all = 0, shown = 0;
  for (int y = 0; y < mask.height; ++y)
    for (int x = 0; x < mask.width; ++x) {
      if ((mask.At(x, y) & 0xFFFFFFu) != 0) continue;
      // Solid pixels off the field count in the total too, so a sprite with half of its solid
      // pixels past the edge shows 0.5 at most.
      ++all;
      const int64_t fx = left + x, fy = top + y;
      // The cover must have been made for the same field size, because the index uses fieldW as
      // its row length. The bounds come first in the condition so that no index outside the cover
      // is read.
      if (fx >= 0 && fy >= 0 && fx < fieldW && fy < fieldH &&
          !cover[static_cast<size_t>(fy) * static_cast<size_t>(fieldW) + static_cast<size_t>(fx)])
        ++shown;
    }
  // A mask without solid pixels shows nothing, and the test keeps the division from having a zero
  // below it.
  return all ? static_cast<double>(shown) / static_cast<double>(all) : 0.0;
}

namespace {

// Less than this much of a sprite never catches the eye.
constexpr double kSeenPart = 0.25;

// Walks every sprite with the game's own movement step and reports the first
// frame in which one stands outside the field, a sprite that never comes out
// from behind the front layer, and pictures a walk needs that the catalogue
// does not have.
void CheckPaths(std::vector<std::string>& out, const LevelState& loaded, const Catalogue& pictures, int fieldW,
                int fieldH, const std::map<size_t, std::string>& limitCauses) {
  HeadlessHost host;
  LevelPlay walk(pictures, host);
  // The walk moves its own copy of the level, so the caller's state keeps the starting places for
  // the checks that follow.
  walk.S = loaded;
  walk.Image = platform::Bitmap(fieldW > 0 ? fieldW : 0, fieldH > 0 ? fieldH : 0);
  const std::vector<bool> cover = FrontCover(loaded, pictures, fieldW, fieldH);
  // What the walk has learned of one slot. Done ends the watching of it. Seen holds each place and
  // direction it has had, and Pictures each picture number its steps called for, whether or not
  // that picture exists.
  struct Watch {
    bool Done = false;
    bool Off = false;  // has left the field
    double MostShown = 0;
    std::set<std::tuple<int32_t, int32_t, int16_t, int16_t>> Seen;
    std::set<int64_t> Pictures;
  };
  // One entry more than there are slots, so that slot numbers from 1 serve as indexes; entry 0 is
  // unused.
  std::vector<Watch> watch(walk.S.Sprites.size() + 1);
  for (size_t i = 1; i <= walk.S.Sprites.size(); ++i) {
    const LevelSprite& s = walk.S.Sprites(i);
    // Off is set along with Done for slots that are empty or have no size, which keeps the loops
    // after the walk from reporting them.
    if (!s.Active || s.Width <= 0 || s.Height <= 0) watch[i].Done = watch[i].Off = true;
  }
  for (int frame = 1; frame <= kPathFrames; ++frame) {
    bool all = true;
    for (size_t i = 1; i <= walk.S.Sprites.size(); ++i) all = all && watch[i].Done;
    if (all) break;
    // Moves all sprites at once, those already Done as well. The step comes before the look, so
    // frame 1 means the place after the first step, not the place in the file.
    walk.MoveSprites();
    for (size_t i = 1; i <= walk.S.Sprites.size(); ++i) {
      Watch& w = watch[i];
      if (w.Done) continue;
      const LevelSprite& s = walk.S.Sprites(i);
      // Facing picks one of the pair: kind 5 uses picture 5 with Facing 1 and picture 6 with
      // Facing 2.
      const int64_t picture = static_cast<int64_t>(s.Type) + s.Facing - 1;
      w.Pictures.insert(picture);
      if (!FitsField(s.Left, s.Top, s.Width, s.Height, fieldW, fieldH)) {
        out.push_back(lf::kSprites(static_cast<int>(i)) + ": its path leaves the playfield (" + std::to_string(fieldW) +
                      "x" + std::to_string(fieldH) + "): in frame " + std::to_string(frame) + " it stands at " +
                      Box(s.Left, s.Top, s.Width, s.Height) +
                      (limitCauses.count(i) ? "; " + limitCauses.at(i) : std::string()));
        // Only the first frame off the field is reported. Off also stops the cause from being told
        // again below, as it has just been added to this finding.
        w.Done = w.Off = true;
        continue;
      }
      // The range is tested on the 64-bit number before it is narrowed to int, so an out-of-range
      // number cannot turn into that of another picture.
      const platform::Bitmap* mask =
          picture >= 0 && picture <= INT32_MAX ? pictures.Picture(PictureSet::SpriteMask, static_cast<int>(picture))
                                               : nullptr;
      // Counting pixels in each frame is slow, so it stops once enough has been seen. MostShown is
      // therefore the true maximum only while it is below kSeenPart, which is the only case where
      // it is reported.
      if (mask && w.MostShown < kSeenPart)
        w.MostShown = std::max(w.MostShown, ShownPart(*mask, s.Left, s.Top, cover, fieldW, fieldH));
      // A state seen before: the walk goes round from here on.
      if (!w.Seen.insert({s.Left, s.Top, s.DirX, s.DirY}).second) w.Done = true;
    }
  }
  // These sprites have doubtful turning lines or none, yet stayed on the field for as long as they
  // were watched, so the cause is told by itself.
  for (const auto& [i, cause] : limitCauses)
    if (!watch[i].Off) out.push_back(lf::kSprites(static_cast<int>(i)) + ": " + cause);
  for (size_t i = 1; i <= walk.S.Sprites.size(); ++i) {
    // A missing picture already explains why the sprite is not seen, so the finding about scenery
    // in front of it is then left out.
    bool drawable = true;
    for (int64_t p : watch[i].Pictures) {
      if (p < 0 || p > INT32_MAX || !pictures.Picture(PictureSet::Sprite, static_cast<int>(p))) {
        drawable = false;
        out.push_back(lf::kSprites(static_cast<int>(i)) + ": kind " + std::to_string(loaded.Sprites(i).Type) +
                      " walks with picture " + std::to_string(p) + ", which does not exist: it is never seen");
      }
    }
    if (drawable && !watch[i].Off && watch[i].MostShown < kSeenPart)
      out.push_back(lf::kSprites(static_cast<int>(i)) + ": it never shows more than " +
                    std::to_string(static_cast<int>(watch[i].MostShown * 100)) +
                    "% of itself from behind the scenery in front of it");
  }
}

}  // namespace

// An empty result means that none of these checks found anything. Findings stand in the order of
// the checks, not of their weight.
std::vector<std::string> CheckLevel(const std::string& path, const std::string& folder, const Catalogue& pictures) {
  std::vector<std::string> out;
  // The contents are not used here: the read only shows that the file can be had within the size
  // limit. Without it nothing below has a meaning, so this finding stands alone.
  if (!platform::IsRegularFile(path) || !platform::ReadSmallFile(path, platform::kMaxProfileFileBytes)) {
    out.push_back(Name(lf::gen::kSection) + ": the level file cannot be read");
    return out;
  }
  const std::string F = platform::ResolvePath(path);

  // The level as the game loads it into a fresh window.
  LevelState S;
  // The loaded state holds only the numbers the game ended up with. To tell a real 0 from text
  // that could not be read, the checks below go back to the file with ReadINI.
  LoadLevelState(S, pictures, F);

  const std::string gen = Name(lf::gen::kSection);
  for (const lf::Key* key : {&lf::gen::Width, &lf::gen::Height})
    if (!platform::ToInt16(ReadINI(gen, *key, F)))
      out.push_back(gen + ": " + Name(*key) + " \"" + ReadINI(gen, *key, F) + "\" is not a size in twips");
  // Whole pixels, by the same division that Activate uses for the window, so the walk is judged
  // against the field the player gets.
  const int fieldW = S.OuterWidthTwips / kTwipsPerPixel, fieldH = S.OuterHeightTwips / kTwipsPerPixel;

  // Three cases: empty is a finding, the end mark is fine as it stands, and anything else must
  // name a file.
  const std::string next = ReadINI(gen, lf::gen::Next, F);
  if (next.empty()) out.push_back(gen + ": " + Name(lf::gen::Next) + " is empty: no level follows and the chain has no end");
  else if (next != lf::kEndOfChain) CheckNamedFile(out, lf::gen::Next, next, folder, platform::NamedFile::Next);
  // An empty name is no finding, since Activate then simply starts no music.
  const std::string midi = ReadINI(gen, lf::gen::Midi, F);
  if (!midi.empty()) CheckNamedFile(out, lf::gen::Midi, midi, folder, platform::NamedFile::Music);

  // The editor keeps more sprite slots than the game plays.
  int used = 0;
  // Counted from the file. A slot is used when its section exists and its Type is not the mark for
  // empty; with 20 slots played, 23 used ones give the finding.
  for (int i = 1; i <= lf::kSprites.EditorSlots; ++i) {
    const std::string sec = lf::kSprites(i);
    if (platform::ProfileHasSection(sec, F) && ReadINI(sec, lf::sprite::Type, F) != lf::kEmpty) ++used;
  }
  const int played = lf::kSprites.PlayedSlots;
  if (used > played)
    out.push_back(gen + ": " + std::to_string(used) + " sprite slots are used; the game plays only " +
                  std::to_string(played) + " (" + lf::kSprites(1) + " to " + lf::kSprites(played) + ")");

  std::map<size_t, std::string> limitCauses;  // why a walk leaves the field, told with the walk
  for (size_t i = 1; i <= S.Sprites.size(); ++i) {
    const LevelSprite& s = S.Sprites(i);
    if (!s.Active) continue;
    const std::string sec = lf::kSprites(static_cast<int>(i));
    // Values the game cannot read count as 0 there, or keep what the slot held.
    std::vector<const lf::Key*> keys = {&sp::Left,       &sp::Top,      &sp::HP,     &sp::LimitLeft, &sp::LimitRight,
                                        &sp::LimitTop,   &sp::LimitBottom, &sp::SpeedX, &sp::SpeedY};
    // Show and Hide matter only with the timer switched on, so unreadable text in them is not
    // reported otherwise.
    if (ReadINI(sec, sp::ShowHide, F) == lf::kTrueText) {
      keys.push_back(&sp::Show);
      keys.push_back(&sp::Hide);
    }
    for (const lf::Key* key : keys) {
      const std::string v = ReadINI(sec, *key, F);
      if (!platform::ToInt32(v)) out.push_back(sec + ": " + Name(*key) + " \"" + v + "\" is not a number");
    }
    // A speed needs turning lines to walk between.
    if (s.SpeedX != 0 && s.LimitLeft == 0 && s.LimitRight == 0) {
      // Only noted here, not yet a finding: the walk decides whether it is told with the frame
      // where the sprite leaves the field or by itself. The else keeps it to one cause for each
      // axis.
      AddCause(limitCauses[i], Name(sp::SpeedX) + " " + std::to_string(s.SpeedX) + " with " + Name(sp::LimitLeft) + " and " + Name(sp::LimitRight) + " both 0: it has no line to turn at");
    } else if (s.SpeedX != 0 && (s.LimitLeft < 0 || s.LimitRight > fieldW)) {
      // A line on the edge is still inside: on a field 640 wide, LimitRight 640 passes and 641 is
      // noted.
      AddCause(limitCauses[i], "its turning lines " + Name(sp::LimitLeft) + " " + std::to_string(s.LimitLeft) + " and " + Name(sp::LimitRight) + " " +
                       std::to_string(s.LimitRight) + " lie outside the playfield (0 to " + std::to_string(fieldW) + ")");
    }
    if (s.SpeedY != 0 && s.LimitTop == 0 && s.LimitBottom == 0) {
      // Tested apart from SpeedX, so a sprite that moves both ways can have two causes.
      AddCause(limitCauses[i], Name(sp::SpeedY) + " " + std::to_string(s.SpeedY) + " with " + Name(sp::LimitTop) + " and " + Name(sp::LimitBottom) + " both 0: it has no line to turn at");
    } else if (s.SpeedY != 0 && (s.LimitTop < 0 || s.LimitBottom > fieldH)) {
      AddCause(limitCauses[i], "its turning lines " + Name(sp::LimitTop) + " " + std::to_string(s.LimitTop) + " and " + Name(sp::LimitBottom) + " " +
                       std::to_string(s.LimitBottom) + " lie outside the playfield (0 to " + std::to_string(fieldH) + ")");
    }
    const std::string type = ReadINI(sec, sp::Type, F);
    auto kind = platform::ToInt32(type);
    // The checks that follow name the kind, so they are skipped without one. Causes noted above
    // stay, and the slot still takes part in the walk.
    if (!kind) {
      out.push_back(sec + ": " + Name(sp::Type) + " \"" + type + "\" is not a sprite kind");
      continue;
    }
    const std::string what = (IsRaider(s.Type) ? "raider" : IsAnimal(s.Type) ? "animal" : "sprite") +
                             std::string(" (kind ") + std::to_string(*kind) + ")";
    if (!pictures.Size(PictureSet::Sprite, *kind)) {
      out.push_back(sec + ": " + what + " has no picture");
      continue;
    }
    if (IsRaider(s.Type) && s.HP <= 0)
      out.push_back(sec + ": " + what + " has HP " + std::to_string(s.HP) + ": it can never be killed");
    // CheckHide passes over sprites without a timer, so nothing there would unhide this one. With
    // a timer it raises the count to 1 before comparing for equality, so HideFrames of 0 is never
    // met. The last case starts in sight, hides once when ShowFrames is reached, and is then stuck
    // in the same way.
    if (s.Hidden && !s.ShowHide)
      out.push_back(sec + ": " + what + " is hidden at the start and has no timer: it never shows");
    else if (s.Hidden && s.HideFrames <= 0)
      out.push_back(sec + ": " + what + " is hidden at the start with " + Name(sp::Hide) + " " + ReadINI(sec, sp::Hide, F) +
                    ": it never shows");
    else if (s.ShowHide && !s.Hidden && s.ShowFrames > 0 && s.HideFrames <= 0)
      out.push_back(sec + ": " + what + " hides after " + ReadINI(sec, sp::Show, F) + " s and with " + Name(sp::Hide) + " " +
                    ReadINI(sec, sp::Hide, F) + " never shows again");
  }
  // Has to come after the loop over the slots, which fills limitCauses.
  CheckPaths(out, S, pictures, fieldW, fieldH, limitCauses);

  for (size_t j = 1; j <= S.BGs.size(); ++j) {
    const LevelBG& b = S.BGs(j);
    if (!b.Active) continue;
    const std::string sec = lf::kBGs(static_cast<int>(j));
    // Without a picture the test of its place is skipped, so the object gets one finding and not
    // two.
    if (!pictures.Size(PictureSet::BG, b.Type)) {
      out.push_back(sec + ": background kind " + ReadINI(sec, lf::bg::Type, F) + " has no picture");
      continue;
    }
    if (!FitsField(b.Left, b.Top, b.Width, b.Height, fieldW, fieldH))
      out.push_back(sec + ": the background object at " + Box(b.Left, b.Top, b.Width, b.Height) +
                    " reaches off the playfield");
  }
  for (size_t k = 1; k <= S.Colors.size(); ++k) {
    const ColorBlock& c = S.Colors(k);
    // The block keeps its colour as text, so it can be tested without going back to the file.
    // Blocks that are not visible are left out.
    if (c.Visible && !platform::ToInt32(c.Color))
      out.push_back(lf::kColours(static_cast<int>(k)) + ": " + Name(lf::col::Color) + " \"" + c.Color +
                    "\" is not a colour value");
  }
  return out;
}
