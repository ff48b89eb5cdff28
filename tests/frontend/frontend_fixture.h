#pragma once
// What the front-end window tests share: a catalogue whose scene pictures are
// told apart by colour, and a program folder of their own.
#include <QCoreApplication>

#include "level/catalogue.h"
#include "level/session.h"
#include "support/fake_seams.h"
#include "support/temp_folder.h"

// Scene pictures of the real sizes, each in its own colour.
inline uint32_t SceneColour(ScenePicture p) { return 0xFF000000u | (0x202020u * (static_cast<uint32_t>(p) + 1)); }

inline Catalogue SceneCatalogue() {
  Catalogue c;
  const std::pair<ScenePicture, PictureSize> sizes[] = {
      {ScenePicture::Tree, {90, 160}},     {ScenePicture::Barn, {225, 169}},     {ScenePicture::PigRight, {35, 35}},
      {ScenePicture::CowLeft, {35, 35}},   {ScenePicture::SheepLeft, {35, 35}}, {ScenePicture::Dog, {32, 32}}};
  for (const auto& [which, size] : sizes) c.SetScene(which, platform::Bitmap(size.Width, size.Height, SceneColour(which)));
  return c;
}

// Runs what is waiting in the event queue (posted events and zero timers);
// never waits for time to pass.
inline void RunPending() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

struct SessionReset {
  SessionReset() { Session() = GameSession{}; }
  ~SessionReset() { Session() = GameSession{}; }
};
