#include "frontend/intro_animation.h"

#include <utility>

IntroAnimation::IntroAnimation(int letterHeight, std::function<int(char)> letterWidth)
    : LetterHeight(letterHeight), letterWidth_(std::move(letterWidth)) {
  LetterWidth = letterWidth_ ? letterWidth_(Letter) : 0;
}

void IntroAnimation::Load() {
  AnimationOn = true;
  LetterCount = 0;
  DropPhase = 1;
}

IntroAnimation::Change IntroAnimation::Tick(int innerHeight) {
  if (!AnimationOn) return Change::None;
  if (DropPhase == 1) {
    LetterTop += kMove;
    if (LetterTop + LetterHeight >= innerHeight) DropPhase = 2;
    return Change::None;
  }
  // Once hidden the letter stays where it is while rising.
  if (LetterVisible) LetterTop -= kMove;
  if (LetterTop > 0 && LetterCount < N) return Change::None;
  const Change c = LetterStep();
  DropPhase = 1;
  return c;
}

IntroAnimation::Change IntroAnimation::LetterStep() {
  // Half the width of the letter it still shows, so the later letters
  // crowd towards (and past) the right edge.
  LetterLeft += LetterWidth / 2.0;
  ++LetterCount;
  if (LetterCount >= 1 && LetterCount <= N - 1) {
    Letter = kMakerName[static_cast<size_t>(LetterCount)];
    if (letterWidth_) LetterWidth = letterWidth_(Letter);
    return Change::NextLetter;
  }
  if (LetterCount == N) {
    LetterVisible = false;
    FullLineVisible = true;
    return Change::FullLine;
  }
  if (LetterCount == N + 4) {
    TitleScene();
    return Change::TitleScene;
  }
  return Change::None;
}

void IntroAnimation::Escape() {
  if (LetterCount < N - 1) LetterCount = N - 1;
}

void IntroAnimation::TitleScene() {
  AnimationOn = false;
  FullLineVisible = false;
  TitleShown = true;
}
