#pragma once
// Windows that show one another do it through here, so that no part of the
// program reaches up into the one that owns the other windows.
namespace platform {

class Navigator {
 public:
  virtual ~Navigator() = default;
  virtual void ShowIntro() = 0;          // the start-up window, brought to the front
  virtual void ShowLoad() = 0;           // the loading screen for the level the session names
  virtual void ShowLevel() = 0;          // the level window, which loads the session's LevelPath
  virtual void ShowEditor() = 0;         // the editor's canvas and palette
  virtual void ShowPlayerOptions() = 0;  // the player settings dialog
  // The campaign's levels, to choose one (a navigator without it shows nothing).
  virtual void ShowLevelSelect() {}
};

Navigator& Navigation();
// Programs and tests install services through a ServiceScope (platform/seams.h).
void SetNavigator(Navigator* nav);  // nullptr: a navigator that does nothing

}  // namespace platform
