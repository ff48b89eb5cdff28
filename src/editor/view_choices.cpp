/*
 * Carries a CanvasView's zoom, grid switch and grid step to and from the CANVAS section of the
 * choices file. Each value is checked on its own when read, so one bad entry leaves the other two
 * usable.
 */
#include "editor/view_choices.h"

#include <algorithm>
#include <iterator>

#include "platform/convert.h"
#include "platform/user_files.h"

namespace {
constexpr const char* kSection = "CANVAS";
}  // namespace

CanvasView ReadViewChoices(const CanvasView& base) {
  CanvasView v = base;
  if (platform::UserFilePath(kEditorChoicesFile).empty()) return v;
  const platform::UserFile f(kEditorChoicesFile);
  // A zoom outside kMinZoom to kMaxZoom is passed over here, not clamped as it is on writing.
  if (const auto zoom = platform::ToInt32(f.Read(kSection, "ZOOM")); zoom && *zoom >= kMinZoom && *zoom <= kMaxZoom)
    v.Zoom = *zoom;
  const std::string grid = f.Read(kSection, "GRID");
  if (grid == "ON" || grid == "OFF") v.Grid = grid == "ON";
  if (const auto step = platform::ToInt32(f.Read(kSection, "GRIDSTEP"));
      step && std::find(std::begin(kGridSteps), std::end(kGridSteps), *step) != std::end(kGridSteps))
    v.GridStep = *step;
  return v;
}

bool WriteViewChoices(const CanvasView& view) {
  if (platform::UserFilePath(kEditorChoicesFile).empty()) return false;
  platform::UserFile f(kEditorChoicesFile);
  f.Write(kSection, "ZOOM", std::to_string(ClampZoom(view.Zoom)));
  f.Write(kSection, "GRID", view.Grid ? "ON" : "OFF");
  // Written as it stands: a step not among kGridSteps is dropped by ReadViewChoices instead.
  f.Write(kSection, "GRIDSTEP", std::to_string(view.GridStep));
  return f.Save();
}

bool ViewChoicesDiffer(const CanvasView& a, const CanvasView& b) {
  return a.Zoom != b.Zoom || a.Grid != b.Grid || a.GridStep != b.GridStep;
}
