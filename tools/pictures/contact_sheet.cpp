// varnok-contact-sheet: one picture of the whole catalogue, loaded the way the
// game loads it, each picture enlarged on the field's dark green with its index.
//   varnok-contact-sheet ASSETS_FOLDER OUTPUT.png [SCALE]
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "level/catalogue.h"
#include "platform/bitmap.h"
#include "platform/qt/picture_file.h"

namespace {

// Builds a single PNG that shows the pictures of a loaded catalogue, for checking by eye. The main
// function loads the catalogue, composes sprites, background objects and thumbnails onto a
// field-coloured ground, and collects them with their labels in lists. A sheet object then lays
// each list out as a titled section in rows, moving one shared vertical position downwards, so the
// order of the calls is the order on the page. Finishing crops the tall working image to the
// height used, and the result is saved.
constexpr uint32_t kField = 0xFF008000u;
constexpr int kSheetWidth = 1840, kMargin = 24, kGap = 20;

// A game picture put on the field the way the game draws it: mask AND, picture OR.
platform::Bitmap OnField(const platform::Bitmap& pic, const platform::Bitmap& mask) {
  platform::Bitmap b(pic.width, pic.height, kField);
  platform::MaskedDraw(b, 0, 0, pic.width, pic.height, mask, pic);
  return b;
}

// A thumbnail on the field: its transparent colour lets the field through.
platform::Bitmap ThumbOnField(const platform::Bitmap& t) {
  platform::Bitmap b(t.width, t.height, kField);
  // Alpha is cut at one half, with no blending: 0x80 and above becomes the full colour at alpha
  // 0xFF, while 0x7F and below leaves the field pixel as it is.
  for (size_t i = 0; i < t.pixels.size(); ++i)
    if ((t.pixels[i] >> 24) >= 0x80) b.pixels[i] = 0xFF000000u | t.pixels[i];
  return b;
}

QImage ToImage(const platform::Bitmap& b) {
  QImage img(b.width, b.height, QImage::Format_ARGB32);
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) img.setPixel(x, y, b.At(x, y));
  return img;
}

struct Item {
  std::string label;
  platform::Bitmap pic;
};

class Sheet {
 public:
  // The painter opens on the image in the initialiser list, so img_ has to stay declared before
  // p_. The 20000 rows are working space that all sections together must fit into; Finish cuts off
  // what is left over.
  Sheet(int scale, const QFont& title, const QFont& label)
      : scale_(scale), img_(kSheetWidth, 20000, QImage::Format_ARGB32), p_(&img_), title_(title), label_(label) {
    img_.fill(kField);
    y_ = kMargin;
  }

  void Section(const std::string& heading, const std::vector<Item>& items, int scale) {
    p_.setFont(title_);
    p_.setPen(Qt::white);
    p_.drawText(kMargin, y_ + 28, QString::fromStdString(heading));
    y_ += 44;
    int x = kMargin, rowHeight = 0;
    const QFontMetrics fm(label_);
    for (const auto& it : items) {
      // A cell is as wide as the wider of label and enlarged picture, so a long label over a small
      // picture does not run into the next cell.
      const int w = std::max(it.pic.width * scale, fm.horizontalAdvance(QString::fromStdString(it.label)));
      const int h = it.pic.height * scale + fm.height() + 4;
      // The second condition keeps an item wider than the sheet from wrapping when it is already
      // first in its row, which would only add an empty gap.
      if (x + w > kSheetWidth - kMargin && x > kMargin) {
        x = kMargin;
        y_ += rowHeight + kGap;
        rowHeight = 0;
      }
      p_.setFont(label_);
      p_.setPen(QColor(255, 255, 160));
      p_.drawText(x, y_ + fm.ascent(), QString::fromStdString(it.label));
      // The fast transformation takes the nearest pixel without smoothing, so each source pixel
      // stays a hard-edged square of scale x scale.
      const QImage big = ToImage(it.pic).scaled(it.pic.width * scale, it.pic.height * scale, Qt::IgnoreAspectRatio,
                                                Qt::FastTransformation);
      const int top = y_ + fm.height() + 4;
      // A thin frame shows the picture's own box on the field.
      p_.setPen(QColor(0, 96, 0));
      // A one-pixel pen covers one pixel more than the given size, so the frame lies just outside
      // the picture: 140 pixels wide from x, it is framed at x - 1 and x + 140.
      p_.drawRect(x - 1, top - 1, big.width() + 1, big.height() + 1);
      p_.drawImage(x, top, big);
      x += w + kGap;
      rowHeight = std::max(rowHeight, h);
    }
    y_ += rowHeight + kGap + 8;
  }

  QImage Finish() {
    // The painter is closed before the image is copied, so no section can be drawn after this
    // call.
    p_.end();
    return img_.copy(0, 0, kSheetWidth, y_ + kMargin);
  }
  int scale() const { return scale_; }

 private:
  int scale_;
  QImage img_;
  QPainter p_;
  QFont title_, label_;
  int y_ = 0;
};

QFont BundledFont(int pixels) {
  // Needs the application object to exist already. If the font cannot be loaded, the default
  // family is used, and label widths and row breaks may then differ.
  const int id = QFontDatabase::addApplicationFont("/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf");
  QFont f;
  if (id >= 0) {
    const auto families = QFontDatabase::applicationFontFamilies(id);
    if (!families.isEmpty()) f = QFont(families.first());
  }
  f.setPixelSize(pixels);
  f.setBold(true);
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: varnok-contact-sheet ASSETS_FOLDER OUTPUT.png [SCALE]\n");
    return 2;
  }
  // Must come before the application object, which picks its platform when constructed. The final
  // 0 keeps a value already set in the environment.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Qt is shown only the program name, so it does not take the tool's own arguments as options. It
  // holds this count by reference, so the variable must outlive app.
  int qargc = 1;
  QGuiApplication app(qargc, argv);
  const int scale = argc == 4 ? std::atoi(argv[3]) : 4;
  // Text that is not a number comes out of atoi as 0 and is refused here too.
  if (scale < 1 || scale > 16) {
    std::fprintf(stderr, "varnok-contact-sheet: scale must be 1 to 16\n");
    return 2;
  }

  Catalogue cat;
  std::string failed;
  if (!LoadCatalogue(cat, argv[1], &failed, platform::DecodePicture)) {
    std::fprintf(stderr, "varnok-contact-sheet: picture missing or damaged: %s\n", failed.c_str());
    return 1;
  }

  static const char* kSpriteNames[19] = {"pig L", "pig R", "cow L", "cow R", "sheep L", "sheep R", "wolf L",
                                         "wolf R", "winged L", "winged R", "gunman", "gunman L", "gunman R",
                                         "black L", "black R", "black L", "black R", "dog R", "dog L"};
  std::vector<Item> sprites, bgs, kit, spriteThumbs, bgThumbs, swatches, scenes, real;
  for (int i = 0; i < kSpritePictures; ++i) {
    Item it{std::to_string(i) + " " + kSpriteNames[i],
            OnField(*cat.Picture(PictureSet::Sprite, i), *cat.Picture(PictureSet::SpriteMask, i))};
    // The picture is copied for the real-size section before the item is moved into its own list;
    // the other way round, the copy would be empty.
    real.push_back({std::to_string(i), it.pic});
    sprites.push_back(std::move(it));
  }
  for (int i = 0; i < kBGPictures; ++i) {
    Item it{std::to_string(i) + " " + kBGKinds[i].Name,
            OnField(*cat.Picture(PictureSet::BG, i), *cat.Picture(PictureSet::BGMask, i))};
    real.push_back({"bg" + std::to_string(i), it.pic});
    (i < kFirstKitKind ? bgs : kit).push_back(std::move(it));
  }
  for (int i = 0; i < kSpriteThumbs; ++i)
    spriteThumbs.push_back({std::to_string(i), ThumbOnField(*cat.SpriteThumb(i))});
  // The kit's thumbnails are its game pictures (the tests hold them to it).
  for (int i = 0; i < kFirstKitKind; ++i) bgThumbs.push_back({std::to_string(i), ThumbOnField(*cat.BGThumb(i))});
  for (int i = 0; i < kSwatches; ++i) swatches.push_back({std::to_string(i), *cat.SwatchPicture(i)});
  static const char* kScenes[6] = {"tree", "barn", "pig right", "cow left", "sheep left", "dog"};
  // The names are matched to the scenes by position, so their order must follow the values of
  // ScenePicture.
  for (int i = 0; i < 6; ++i) scenes.push_back({kScenes[i], ThumbOnField(*cat.Scene(static_cast<ScenePicture>(i)))});

  Sheet sheet(scale, BundledFont(24), BundledFont(16));
  sheet.Section("Sprites as the game draws them (picSprite 0-18)", sprites, scale);
  sheet.Section("Background objects as the game draws them (picBG 0-4)", bgs, scale);
  sheet.Section("The scenery kit as the game draws it (picBG " + std::to_string(kFirstKitKind) + "-" +
                    std::to_string(kBGPictures - 1) + "; each is its own palette thumbnail)",
                kit, std::max(1, scale / 2));
  sheet.Section("Palette thumbnails (imgSprite 0-17)", spriteThumbs, scale);
  sheet.Section("Palette thumbnails (imgBG 0-4)", bgThumbs, scale);
  sheet.Section("Colour swatches (picColor 0-7)", swatches, scale);
  sheet.Section("Title and loading screens", scenes, scale);
  sheet.Section("Real size", real, 1);
  const QImage out = sheet.Finish();
  if (!out.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
    std::fprintf(stderr, "varnok-contact-sheet: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
