// The names the level options offer for NEXT and MIDI: what the game would
// find for the level being edited (its folder, then the program folder, and
// for a NEXT the player's own levels), each once, as bare names; and the
// save's and the check's word on a name, by the same rule.
#include <gtest/gtest.h>

#include <QCompleter>
#include <QFocusEvent>
#include <algorithm>
#include <QStringListModel>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/editor_model.h"
#include "editor/level_files.h"
#include "editor/level_save.h"
#include "editor_windows_fixture.h"
#include "platform/files.h"
#include "play/level_check.h"
#include "support/data_home.h"
#include "support/fake_seams.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using platform::NamedFile;
using Names = std::vector<std::string>;

namespace {

// The program folder, the player's own levels and a folder of the designer's,
// with names in two folders, names differing only in case, and a link out.
struct Folders {
  TempFolder program{true};
  DataHome data{true};
  TempFolder away, outside;
  Folders() {
    for (const char* f : {"level1.ini", "level2.ini", "settings.ini", "farm1.mid", "Tune.mid", "notes.txt"})
      program.Write(f, "[GEN]\r\nNEXT=end\r\n");
    for (const char* f : {"mine.ini", "level2.ini", "own.mid"}) data.Write(f, "[GEN]\r\nNEXT=end\r\n");
    for (const char* f : {"away.ini", "next.ini", "LEVEL1.ini", "beside.mid", "tune.mid"})
      away.Write(f, "[GEN]\r\nNEXT=end\r\n");
    outside.Write("secret.mid", "MThd");
    outside.Write("secret.ini", "[GEN]\r\n");
    fs::create_symlink(outside.File("secret.mid"), away.File("link.mid"));
    fs::create_symlink(outside.File("secret.ini"), away.File("link.ini"));
  }
};

TEST(NamedFileChoices, AreWhatTheGameFindsForTheLevelBeingEdited) {
  Folders f;
  const struct {
    const char* what;
    std::string file;  // the level's FileName; empty: not saved yet
    Names music, next;
  } cases[] = {
      {"a level of the program folder", "level1.ini", {"Tune.mid", "farm1.mid"}, {"level1.ini", "level2.ini", "mine.ini"}},
      {"a new level, which a save puts in the program folder", "",
       {"Tune.mid", "farm1.mid"}, {"level1.ini", "level2.ini", "mine.ini"}},
      // The program folder's Tune.mid and level1.ini are not offered: the
      // game would find the level's own tune.mid and LEVEL1.ini by those names.
      {"a level in a folder of its own", f.away.File("away.ini"),
       {"beside.mid", "tune.mid", "farm1.mid"},
       {"LEVEL1.ini", "away.ini", "next.ini", "level2.ini", "mine.ini"}},
      {"a level among the player's own", f.data.Levels() + "/mine.ini",
       {"own.mid", "Tune.mid", "farm1.mid"}, {"level2.ini", "mine.ini", "level1.ini"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EditorModel m;
    m.LoadCanvas();
    m.FileName = c.file;
    EXPECT_EQ(NamedFileChoices(m, NamedFile::Music), c.music);
    EXPECT_EQ(NamedFileChoices(m, NamedFile::Next), c.next);
    // And each name offered, stored as it stands, is one the save does not warn of.
    for (const auto& [name, what] : {std::pair{c.music, NamedFile::Music}, std::pair{c.next, NamedFile::Next}})
      for (const std::string& n : name) {
        m.Palette.txtMidi = what == NamedFile::Music ? n : "";
        m.Palette.txtNextLVL = what == NamedFile::Next ? n : "end";
        for (const std::string& w : SaveWarnings(m, EditedLevelFolder(m)))
          EXPECT_EQ(w.find("names no file"), std::string::npos) << n << ": " << w;
      }
  }
}

TEST(NamedFileChoices, ANextAmongThePlayersOwnIsNoMissingFileForTheSaveNorForTheCheck) {
  Folders f;
  EditorModel m;
  m.LoadCanvas();
  m.Palette.txtNextLVL = "mine.ini";
  m.Palette.txtMidi = "own.mid";  // the player's own levels hold no music for a level elsewhere
  const Names warnings = SaveWarnings(m, EditedLevelFolder(m));
  ASSERT_EQ(warnings.size(), 2u) << ::testing::PrintToString(warnings);
  EXPECT_EQ(warnings[0], "MIDI \"own.mid\" names no file in the level's folder");
  // The check on the level saved beside the designer's other levels.
  const std::string path = f.away.File("checked.ini");
  ASSERT_TRUE(WriteLevel(m, path));
  const Catalogue pictures = MakeEditorCatalogue();
  const Names findings = CheckLevel(path, f.away.Path(), pictures);
  EXPECT_TRUE(std::none_of(findings.begin(), findings.end(), [](const std::string& s) { return s.find("NEXT") != std::string::npos; }))
      << ::testing::PrintToString(findings);
  EXPECT_TRUE(std::count(findings.begin(), findings.end(),
                         "GEN: MIDI \"own.mid\" names no file in " + f.away.Path() + " or the program folder"))
      << ::testing::PrintToString(findings);
}

// The palette's boxes offer the list of the level as it stands: after it is
// opened from elsewhere, after New, and after a file appears beside it.
class NamedFileBoxes : public EditorWindowsTest {
 protected:
  NamedFileBoxes() {
    folder.Write("level1.ini", "[GEN]\r\nNEXT=end\r\n");
    folder.Write("farm1.mid", "MThd");
    away.Write("away.ini", "[GEN]\r\nNAME=Away\r\nMIDI=beside.mid\r\nNEXT=end\r\n");
    away.Write("beside.mid", "MThd");
  }
  Names Offered(const char* box) {
    auto* list = qobject_cast<QStringListModel*>(InPalette<QLineEdit>(box)->completer()->model());
    if (!list) return {};
    Names out;
    for (const QString& s : list->stringList()) out.push_back(s.toStdString());
    return out;
  }
  TempFolder away;
  DataHome data{true};
};

TEST_F(NamedFileBoxes, OfferTheNamesOfTheLevelAsItStands) {
  EXPECT_EQ(Offered("txtMidi"), (Names{"farm1.mid"}));
  EXPECT_EQ(Offered("txtNextLVL"), (Names{"level1.ini"}));
  ASSERT_TRUE(windows.OpenFile(away.File("away.ini")));
  EXPECT_EQ(Offered("txtMidi"), (Names{"beside.mid", "farm1.mid"}));
  EXPECT_EQ(Offered("txtNextLVL"), (Names{"away.ini", "level1.ini"}));
  // A piece put beside the level is offered once the box is entered.
  away.Write("later.mid", "MThd");
  QFocusEvent in(QEvent::FocusIn);
  QApplication::sendEvent(InPalette<QLineEdit>("txtMidi"), &in);
  EXPECT_EQ(Offered("txtMidi"), (Names{"beside.mid", "later.mid", "farm1.mid"}));
  // A name chosen from the list is kept and saved as it stands.
  emit InPalette<QLineEdit>("txtMidi")->completer()->activated(QString("later.mid"));
  EXPECT_EQ(model.Palette.txtMidi, "later.mid");
  ASSERT_TRUE(WriteLevel(model, away.File("saved.ini")));
  EXPECT_NE(away.Read("saved.ini").find("\r\nMIDI=later.mid\r\n"), std::string::npos) << away.Read("saved.ini");
  windows.FileNew();
  EXPECT_EQ(Offered("txtMidi"), (Names{"farm1.mid"}));
}

}  // namespace
