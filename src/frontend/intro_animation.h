#pragma once
// The start-up window's intro, as plain arithmetic: one big letter of the
// maker's name drops to the bottom and bounces back, letter after letter,
// then the full line shows and the title scene follows. The window drives
// Tick from its 35 ms timer and mirrors the state onto its labels.
#include <cstdint>
#include <functional>
#include <string_view>

class IntroAnimation {
 public:
  // The maker's name without its blank, spelled out one letter at a time.
  static constexpr std::string_view kMakerName = "OrvoEntertainment";
  static constexpr int16_t N = static_cast<int16_t>(kMakerName.size());  // 17
  static constexpr int kMove = 25;  // pixels a tick, down and up

  // letterWidth gives the width of the letter label for a letter; the label's
  // height is fixed.
  IntroAnimation(int letterHeight, std::function<int(char)> letterWidth);

  // What a tick changed, beyond the letter's position.
  enum class Change { None, NextLetter, FullLine, TitleScene };

  // Form load: the intro timer on, LetterCount 0, DropPhase 1, the first
  // letter at the top left.
  void Load();
  // One intro tick; innerHeight is the client height of the window.
  Change Tick(int innerHeight);
  // Escape on the window: skips to the last letter while a letter is still
  // to come.
  void Escape();
  // The title scene's part of the state: the timer off, the full line hidden.
  void TitleScene();

  int16_t DropPhase = 1;
  int16_t LetterCount = 0;

  // The letter label.
  char Letter = 'O';
  double LetterLeft = 0;  // half widths add up to fractions
  int LetterTop = 0;
  int LetterWidth = 0;
  int LetterHeight = 0;
  bool LetterVisible = true;

  bool FullLineVisible = false;
  bool AnimationOn = false;  // the intro timer
  bool TitleShown = false;

 private:
  Change LetterStep();

  std::function<int(char)> letterWidth_;
};
