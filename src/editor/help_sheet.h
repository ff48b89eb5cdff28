#pragma once
// The editor's one-page sheet of what the mouse and the keys do, page by page.
#include <string>
#include <vector>

struct HelpSection {
  std::string Title;
  std::vector<std::pair<std::string, std::string>> Lines;  // what to press, what it does
};

const std::vector<HelpSection>& EditorHelp();

// The sheet as a page of HTML.
std::string EditorHelpHtml();
