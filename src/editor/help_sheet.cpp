/*
 * Holds the editor's help as titled sections of paired texts, the key or gesture and its effect,
 * and turns them into one HTML page. EditorHelp is the single source: EditorHelpHtml goes through
 * it in order, so a line added to the table shows up in the page with no other change. The table
 * is written in plain characters, because escaping happens only when the page is put together.
 */
#include "editor/help_sheet.h"

const std::vector<HelpSection>& EditorHelp() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. The entries are text alone: changing one here changes no key binding. A section's lines
  // need their own outer braces even when there is just one, as in Level Options.
  static const std::vector<HelpSection> sheet = {
      {"Every page",
       {{"Click on an empty spot", "places what the page places, its top-left corner at the click"},
        {"Click on one of the page's objects", "selects it (outlined); a drag moves it"},
        {"Shift or Ctrl + click", "adds the object to the selection, or takes it out"},
        {"Shift or Ctrl + drag", "draws a band: the page's objects wholly inside it are selected"},
        {"Ctrl+Shift + click", "places there even over an object"},
        {"Right button", "removes the page's object under the mouse"},
        {"Delete", "removes the selection"},
        {"Arrow keys", "nudge the selection 1 px (with Shift 10 px)"},
        {"Ctrl+A", "selects all of the page's objects"},
        {"Ctrl+C / Ctrl+X / Ctrl+V", "copy, cut, paste at the mouse"},
        {"Ctrl+D", "duplicates the selection 10 px down and right"},
        {"Ctrl+Z / Ctrl+Shift+Z or Ctrl+Y", "undo / redo"},
        {"Escape", "selects nothing"}}},
      {"Sprite page",
       {{"Click on a sprite", "selects it; presses on background objects and areas place a sprite there"},
        {"Double click or Enter", "opens the sprite's properties"},
        {"Thumbnails", "choose the kind; the boxes below are what a new sprite starts with"}}},
      {"Background page",
       {{"Click on an object", "selects it; presses on sprites reach the object or spot under them"},
        {"Appears In Front Of Sprites", "the next object is drawn over the sprites"}}},
      {"Colors page",
       {{"Click on an empty spot", "starts an area; move the mouse to size it, click again to fix it"},
        {"Click on an area", "selects it; drag its corner to resize, pick a swatch to re-colour"},
        {"Ctrl+Shift + click", "starts a new area over an old one"}}},
      {"Level Options page", {{"Clicks on the canvas", "place nothing; the page holds the level's name, music and next file"}}},
      {"View",
       {{"Ctrl+Plus / Ctrl+Minus / Ctrl+0", "zoom the canvas in, out, back to x1 (also Ctrl+wheel)"},
        {"Wheel / Shift+wheel", "scroll a zoomed level up and down / sideways"},
        {"G", "shows the grid, which placing and dragging snap to (step in View > Grid Step)"},
        {"Ctrl+L", "shows turning boxes, walk directions and layer marks"},
        {"F5", "plays the level as it stands"},
        {"F7", "lists what keeps the level from playing as meant"},
        {"F8", "the difficulty meter: how each kind of player fares"},
        {"F1", "this sheet"}}},
      {"File",
       {{"Ctrl+N", "a new level"},
        {"Ctrl+O", "opens a level"},
        {"Ctrl+S", "saves (asks for a name only the first time)"},
        {"Ctrl+Shift+S", "saves under another name"},
        {"Ctrl+Q", "closes the palette"}}},
  };
  return sheet;
}

namespace {
// Building a new string character by character keeps the ampersand of an inserted entity from
// being escaped again. Quotes pass unchanged, so the result suits text between tags but not an
// attribute value.
std::string Escaped(const std::string& t) {
  std::string out;
  for (char c : t) {
    if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '&') out += "&amp;";
    else out += c;
  }
  return out;
}
}  // namespace

std::string EditorHelpHtml() {
  std::string html = "<html><body style='font-size:11px'>";
  for (const HelpSection& s : EditorHelp()) {
    html += "<h4 style='margin-bottom:2px'>" + Escaped(s.Title) + "</h4><table cellspacing=0 cellpadding=1>";
    // Every section is a table of its own, so the fixed width of the first cell is what lines up
    // the second column from one section to the next.
    for (const auto& [keys, what] : s.Lines)
      html += "<tr><td width=190><b>" + Escaped(keys) + "</b></td><td>" + Escaped(what) + "</td></tr>";
    html += "</table>";
  }
  // Closes the tags opened in the first string. A section without lines would still give its
  // heading and an empty table.
  return html + "</body></html>";
}
