// A headless canvas world for the toolkit's tests: the engine's UI fixture with the generated
// sound clips, steps of exact length, and a recorder of the button streams.
#pragma once

#include <string>
#include <vector>

#include "app/core/UxSound.h"
#include "app/ui/UxButton.h"
#include "common/UiFixture.h"
#include "platform/engine/render/Resources.h"
#include "platform/rx/Subscription.h"

namespace app::test {

class UiAppFixture : public engine::test::UiFixture {
 protected:
  explicit UiAppFixture(engine::Platform platform = {.assetRoots = {LIGHTER_GENERATED_DIR}})
      : UiFixture(std::move(platform)) {}

  // Frames of 0.01 s: the long tap's steps land on whole frames.
  void Hold(float seconds) { world.RunFor(seconds, 0.01f); }

  static bool Played(std::string_view clip) { return UxSound::FindUxAudioSource(clip) != nullptr; }
};

// "down:play", "up:play", "click:play", "long:play" in the order the streams published them.
struct StreamRecorder {
  std::vector<std::string> events;
  std::vector<rx::Subscription> subs;

  StreamRecorder() {
    Listen(UxButton::onClickDown(), "down");
    Listen(UxButton::onClickUp(), "up");
    Listen(UxButton::onClick(), "click");
    Listen(UxButton::onLongTap(), "long");
  }
  void Listen(rx::Subject<UxButton*>& stream, std::string kind) {
    subs.push_back(stream.Subscribe([this, kind](UxButton* b) { events.push_back(kind + ":" + b->nameObject); }));
  }
};

}  // namespace app::test
