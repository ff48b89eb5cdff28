#pragma once
// A level window without a window: for the replay tool and the tests. It keeps
// the size, caption and position the game gives it, and counts what it is asked.
#include <functional>
#include <string>

#include "play/level_play.h"

class HeadlessHost final : public LevelHost {
 public:
  int ClientWidth = 0, ClientHeight = 0;
  std::string Caption;
  int32_t Left = 0, Top = 0;  // twips
  bool Visible = true;
  bool Movable = true;
  int Refreshes = 0;
  // Called for every event step (the replay tool delivers its presses here).
  std::function<void()> OnEventStep;

  void SetClientSize(int w, int h) override { ClientWidth = w; ClientHeight = h; }
  void SetCaption(const std::string& c) override { Caption = c; }
  int32_t WindowLeft() override { return Left; }
  int32_t WindowTop() override { return Top; }
  bool MoveTo(int32_t l, int32_t t) override {
    if (!Movable) return false;
    Left = l;
    Top = t;
    return true;
  }
  void HideWindow() override { Visible = false; }
  void EventStep() override {
    if (OnEventStep) OnEventStep();
  }
  void Refresh() override { ++Refreshes; }
};
