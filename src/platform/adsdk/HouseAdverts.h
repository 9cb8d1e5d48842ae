// Our own house adverts, the pictures the stand-in networks show: an interstitial showcasing
// one of the lighter's finishes, a rewarded advert with a lit lighter and coins, and each
// network's banner (the primary's a warm dark strip across the canvas, the secondary's a light
// blue card). Built from engine UI objects (Image, Text, ButtonWidget) over the sprites in
// assets/sprites/ads and the lighter's own, with their texts in English or Russian. Used by
// AdOverlay; the world owns what is built.
#pragma once

#include <string>

#include "platform/engine/core/Ref.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/ui/ButtonWidget.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace adsdk {

enum class Network { Primary, Secondary };
std::string_view Name(Network network);  // "primary", "secondary"

// The parts of a full-screen advert that change while it plays (AdPlayer drives them). Empty
// where the advert has none.
struct FullScreenParts {
  // Interstitial: the ring and the seconds left until the close control appears.
  engine::Ref<engine::SceneObject> countdown;
  engine::Ref<engine::Image> countdownRing;
  engine::Ref<engine::Text> countdownText;
  // The close control (rewarded: skip, then close) and its label, if it has one.
  engine::Ref<engine::ButtonWidget> close;
  engine::Ref<engine::Text> closeLabel;
  // Rewarded: the status ("Reward in 12 s", then "Reward earned"), its pill, the progress
  // bar's fill and its full width, and what appears once the reward is earned.
  engine::Ref<engine::Text> status;
  engine::Ref<engine::Image> statusPill;
  engine::Ref<engine::RectTransform> progress;
  float progressWidth = 0;
  engine::Ref<engine::SceneObject> earned;
  // The call to action.
  engine::Ref<engine::ButtonWidget> action;
};

// The lighter's finishes, in the app's skin order: chrome, black, brass, engraved, enamel, carbon.
inline constexpr int kFinishCount = 6;

// Each builds a new object under `canvas` (a canvas root) covering what the advert covers,
// and returns it. A full-screen advert's root takes every pointer hit over the whole canvas.
engine::SceneObject& BuildInterstitial(engine::SceneObject& canvas, Network network, bool russian, int finish,
                                       FullScreenParts& parts);
engine::SceneObject& BuildRewarded(engine::SceneObject& canvas, Network network, bool russian, FullScreenParts& parts);
// Placed by its network's default place; AdOverlay moves it.
engine::SceneObject& BuildBanner(engine::SceneObject& canvas, Network network, bool russian);

// The texts that change while a rewarded advert plays.
std::string RewardInText(int seconds, bool russian);
std::string RewardEarnedText(bool russian);
std::string SkipText(bool russian);
std::string CloseText(bool russian);

}  // namespace adsdk
