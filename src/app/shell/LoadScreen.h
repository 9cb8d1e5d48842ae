// The full-screen loading panel with its progress bar, in two uses: a timed splash with no
// scene behind it, and a scene switch in which the next scene loads in the background and
// comes in only once the bar has filled. The bar runs on time, never on the load's progress,
// and on the game clock: at time scale 0 it stands still and the splash does not end.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/scene/World.h"
#include "platform/engine/ui/Image.h"
#include "platform/tween/TweenHandle.h"

namespace app {

class LoadScreen : public engine::Component {
 public:
  // The cached panel, or the first one in a loaded scene (inactive included: the panel waits
  // inactive until its first Load); templates are skipped.
  static LoadScreen* Inst();

  engine::Ref<engine::Image> loadProgressImage;
  // Empty: a splash without a scene.
  std::string sceneLoadName;
  float timeLoading = 0;
  // Set once the bar has filled; the loaded scene is let in only while it holds.
  bool isCanLoad = false;
  // What a splash runs when its time is up: whatever it holds then, so a caller may replace
  // what Load put here.
  std::function<void()> endLoadingAction;

  // Shows the panel and starts filling the bar over `timeLoad` seconds; with a scene name,
  // loads that scene and lets it in once the bar is full. Returns at once. A Load while one
  // runs starts afresh.
  void Load(std::string_view scene, float timeLoad);

  // The scene load under way; null for a splash or before the load has started.
  const std::shared_ptr<engine::SceneLoad>& RunningLoad() const { return load_; }

 protected:
  void Describe(engine::Inspector& out) const override;
  bool NeedsFrames() const override { return false; }  // the tween and the routine ask for frames

 private:
  engine::Routine CrtLoading();
  void SetFill(float amount);
  void StopLoading();

  std::shared_ptr<engine::SceneLoad> load_;
  tween::TweenHandle fill_;
  tween::TweenHandle end_;
};

}  // namespace app
