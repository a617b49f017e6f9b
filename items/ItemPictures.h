#pragma once
// Item pictures by key, loaded in the background, and the late-update point
// at which tiles announce a finished picture. Keys are asset keys such as
// "GUI Previews/gui_sword_01.png"; the sprite an image shows is the key.
//
//   auto sprite = co_await ItemPictures::LoadSprite(key);
//   if (!sprite) co_return;                 // the load failed: keep what is shown
//   icon->SetSprite(*sprite);               // "" when the file held no picture
//   ItemPictures::AtLateUpdate([] { OnLoaded.Invoke(); });

#include <functional>
#include <optional>
#include <string>

#include "platform/core/Task.h"

namespace Korvane::ItemPictures {

// The key when its file decodes as a picture, "" when the file is there but
// holds none, nothing when the key is refused or names no file (logged).
Platform::Task<std::optional<std::string>> LoadSprite(std::string key);

// Runs fn once at this frame's late-update point (after the updates and the
// routines), or the next frame's when called after it.
void AtLateUpdate(std::function<void()> fn);

}  // namespace Korvane::ItemPictures
