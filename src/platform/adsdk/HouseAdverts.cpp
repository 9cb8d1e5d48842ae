// The house adverts' layouts, in canvas units measured from each advert's top left (y down),
// and their texts in both languages. Every text box is sized for the longer of its two texts
// (tests/platform/adsdk measure them with the app's own fonts).
#include "platform/adsdk/HouseAdverts.h"

#include <cmath>

#include "platform/adsdk/AdLayout.h"
#include "platform/engine/render/Resources.h"
#include "platform/engine/scene/World.h"

namespace adsdk {
namespace {

using engine::Color;
using engine::Image;
using engine::SceneObject;
using engine::TextAnchor;
using engine::Vec2;

constexpr Vec2 kCanvas{1080, 1920};

// Each network's own look, so that a person can tell who served an advert.
struct Look {
  const char* backdrop;
  Color accent;    // tags, the call to action, the countdown ring
  Color onAccent;  // text on the accent
  Color soft;      // secondary text on the backdrop
};

Look LookOf(Network network) {
  if (network == Network::Secondary)
    return {"sprites/ads/backdrop_cool", Color::Hex(0x3AAEFF), Color::Hex(0x04162C), Color::Hex(0xBFD9F2)};
  return {"sprites/ads/backdrop_warm", Color::Hex(0xFF9D2E), Color::Hex(0x2A1608), Color::Hex(0xE6CDAE)};
}

// Both languages of one text; never both at once.
struct Words {
  const char* en;
  const char* ru;
  std::string In(bool russian) const { return russian ? ru : en; }
};

constexpr Words kAdTag{"Ad", "Реклама"};
constexpr Words kPrimaryNetwork{"Test ad · primary network", "Тестовая реклама · основная сеть"};
constexpr Words kSecondaryNetwork{"Test ad · secondary network", "Тестовая реклама · запасная сеть"};
constexpr Words kNewFinish{"NEW FINISH", "НОВАЯ ОТДЕЛКА"};
constexpr Words kFinishes[kFinishCount] = {{"Chrome", "Хром"},
                                           {"Black matte", "Чёрный мат"},
                                           {"Brass", "Латунь"},
                                           {"Engraved steel", "Гравировка"},
                                           {"Red enamel", "Красная эмаль"},
                                           {"Carbon", "Карбон"}};
constexpr const char* kFinishFiles[kFinishCount] = {"chrome", "black", "brass", "engraved", "enamel", "carbon"};
constexpr Words kInterstitialBody{"Hand-polished, and it lights with one flick of the wheel.",
                                  "Отполирована вручную и зажигается одним движением колёсика."};
constexpr Words kTryIt{"Try it now", "Попробовать"};
constexpr Words kFooter{"Lighter · our own advert", "Зажигалка · реклама приложения"};
constexpr Words kRewardTitle{"Keep the flame burning", "Пусть пламя горит"};
constexpr Words kRewardBody{"Watch to the end to earn your reward.", "Досмотрите до конца, чтобы получить награду."};
constexpr Words kPlayNow{"Play now", "Играть"};
constexpr Words kRewardEarned{"Reward earned", "Награда получена"};
constexpr Words kSkip{"Skip", "Пропустить"};
constexpr Words kClose{"Close", "Закрыть"};
constexpr Words kPrimaryTitle{"Eight lighter finishes", "Восемь отделок зажигалки"};
constexpr Words kPrimaryLine{"Chrome, brass, enamel and more", "Хром, латунь, эмаль и другие"};
constexpr Words kOpen{"Open", "Открыть"};
constexpr Words kSecondaryTitle{"A torch in one tap", "Фонарик в одно касание"};
constexpr Words kSecondaryLine{"Light the way with your flame", "Пламя осветит вам путь"};
constexpr Words kInstall{"Install", "Установить"};

engine::Vec2Int Pixels(Vec2 size) {
  return {static_cast<int>(std::lround(size.x)), static_cast<int>(std::lround(size.y))};
}

std::shared_ptr<engine::Sprite> Load(engine::World& world, const std::string& path, Vec2 size) {
  return engine::Resources::Of(world).LoadSprite(path, Pixels(size));
}

// The same sprite drawn as a nine-slice with `border` pixels on every side.
std::shared_ptr<engine::Sprite> Sliced(engine::World& world, const std::string& path, Vec2 size, float border) {
  auto sprite = std::make_shared<engine::Sprite>(*Load(world, path, size));
  sprite->border = {border, border, border, border};
  return sprite;
}

// A child of `size` whose `pivot` (fractions, y up) sits at `at`, a point of the parent's rect
// measured from its top left, y down.
SceneObject& PlaceAt(SceneObject& parent, std::string name, Vec2 at, Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
  SceneObject& o = parent.GetWorld().CreateObject(std::move(name), &parent);
  auto& rt = o.AddComponent<engine::RectTransform>();
  rt.anchorMin = rt.anchorMax = {0, 1};
  rt.pivot = pivot;
  rt.sizeDelta = size;
  rt.SetAnchoredPosition({at.x, -at.y});
  return o;
}

// A child placed by its top-left corner in the parent's rect (y down).
SceneObject& Place(SceneObject& parent, std::string name, Vec2 topLeft, Vec2 size) {
  return PlaceAt(parent, std::move(name), topLeft + size * 0.5f, size);
}

SceneObject& Fill(SceneObject& parent, std::string name) {
  SceneObject& o = parent.GetWorld().CreateObject(std::move(name), &parent);
  o.AddComponent<engine::RectTransform>().Stretch();
  return o;
}

// A picture that takes no hits; without a path, a plain colour.
Image& Picture(SceneObject& o, const std::string& path, Vec2 size, Color color = Color::White()) {
  auto& image = o.AddComponent<Image>();
  if (!path.empty()) image.sprite = Load(o.GetWorld(), path, size);
  image.color = color;
  image.raycastTarget = false;
  return image;
}

Image& Sprite(SceneObject& parent, std::string name, const std::string& path, Vec2 topLeft, Vec2 size,
              Color color = Color::White()) {
  return Picture(Place(parent, std::move(name), topLeft, size), path, size, color);
}

// A pill of `color` (a nine-slice, so any width keeps round ends).
Image& Pill(SceneObject& o, Color color, bool shaded = true) {
  auto& image = o.AddComponent<Image>();
  image.sprite = Sliced(o.GetWorld(), shaded ? "sprites/ads/pill" : "sprites/ads/pill_flat", {96, 96}, 48);
  image.type = Image::Type::Sliced;
  image.color = color;
  image.raycastTarget = false;
  return image;
}

engine::Text& Label(SceneObject& parent, std::string name, Vec2 topLeft, Vec2 size, std::string text, float fontSize,
                    Color color, bool bold, TextAnchor anchor = TextAnchor::MiddleCenter) {
  SceneObject& o = Place(parent, std::move(name), topLeft, size);
  auto& t = o.AddComponent<engine::Text>();
  t.text = std::move(text);
  t.fontSize = fontSize;
  t.color = color;
  t.bold = bold;
  t.alignment = anchor;
  t.richText = false;
  t.raycastTarget = false;
  return t;
}

// A tappable pill with a centred label: the calls to action and the skip control.
engine::ButtonWidget& PillButton(SceneObject& parent, std::string name, Vec2 topLeft, Vec2 size, Color color,
                                 const std::string& text, float fontSize, Color textColor, bool shaded,
                                 engine::Text** label = nullptr) {
  const Vec2 hit{size.x, std::max(size.y, 140.f)};
  SceneObject& o = Place(parent, std::move(name), topLeft - (hit - size) * 0.5f, hit);
  auto& hitImage = o.AddComponent<Image>();
  hitImage.color = Color::Clear();  // draws nothing, takes the hits
  SceneObject& face = PlaceAt(o, "Face", hit * 0.5f, size);
  Image& pill = Pill(face, color, shaded);
  engine::Text& t = Label(face, "Label", {0, 0}, size, text, fontSize, textColor, true);
  if (label) *label = &t;
  auto& button = o.AddComponent<engine::ButtonWidget>();
  button.targetGraphic = &pill;
  button.highlightedColor = Color::White();
  button.pressedColor = Color::Hex(0xC8C8C8);
  return button;
}

// The tag every advert carries, and which network it came from.
void Tags(SceneObject& root, const Look& look, Network network, bool russian, Vec2 topLeft, float height, float font) {
  const float tagWidth = russian ? 196.f : 100.f;
  SceneObject& tag = Place(root, "AdTag", topLeft, {tagWidth, height});
  Pill(tag, look.accent, false);
  Label(tag, "Label", {0, 0}, {tagWidth, height}, kAdTag.In(russian), font, look.onAccent, true);
  const Words& who = network == Network::Primary ? kPrimaryNetwork : kSecondaryNetwork;
  Label(root, "Network", {topLeft.x + tagWidth + 20, topLeft.y}, {640, height}, who.In(russian), font * 0.9f,
        Color{1, 1, 1, 0.62f}, false, TextAnchor::MiddleLeft);
}

// The whole canvas, and the letterbox beyond it, for a full-screen advert's root: nothing
// below takes a pointer while it shows.
SceneObject& FullScreenRoot(SceneObject& canvas, std::string name, const Look& look) {
  SceneObject& root = Fill(canvas, std::move(name));
  SceneObject& blocker = PlaceAt(root, "Blocker", kCanvas * 0.5f, kCanvas * 3.f);
  blocker.AddComponent<Image>().color = Color::Clear();
  SceneObject& backdrop = Fill(root, "Backdrop");
  // Soft light and faint rays: a quarter of the canvas's pixels stretched reads the same.
  Picture(backdrop, look.backdrop, kCanvas * 0.25f);
  return root;
}

// An additive glow of `diameter` centred on `centre`.
// A glow is a soft blur, so one raster of a modest size serves every diameter stretched: a
// full-screen spotlight rasterised at its own size alone would cost megabytes.
Image& Glow(SceneObject& parent, std::string name, Vec2 centre, float diameter, Color color) {
  SceneObject& o = Place(parent, std::move(name), centre - Vec2(diameter) * 0.5f, Vec2(diameter));
  Image& image = Picture(o, "sprites/fx/glow", {256, 256}, color);
  image.blend = engine::BlendMode::Additive;
  return image;
}

// The lighter, as the lighter's own art lays it out (canvas units of the lighter scene, y
// down), in a box whose point `focus` of that art sits at `at` of the parent, scaled.
struct ArtPart {
  const char* path;
  Vec2 topLeft;
  Vec2 size;
};
SceneObject& LighterBox(SceneObject& parent, Vec2 at, Vec2 focus, float scale) {
  SceneObject& box = PlaceAt(parent, "Lighter", at, kCanvas, {focus.x / kCanvas.x, 1 - focus.y / kCanvas.y});
  box.GetTransform().SetLocalScale({scale, scale, 1});
  return box;
}

void Part(SceneObject& box, const ArtPart& p, engine::BlendMode blend = engine::BlendMode::Alpha, float alpha = 1) {
  std::string name = p.path;
  name = name.substr(name.rfind('/') + 1);
  Image& image = Sprite(box, name, p.path, p.topLeft, p.size, Color{1, 1, 1, alpha});
  image.blend = blend;
}

// The lid, turned about its hinge (its lower right corner, on the art at 630, 1000).
void Lid(SceneObject& box, const std::string& finish, float openDegrees) {
  SceneObject& lid = PlaceAt(box, "lid", {630, 1000}, {480, 240}, {1, 0});
  Picture(lid, "sprites/lighter/lid_" + finish, {480, 240});
  lid.GetTransform().SetLocalEulerAngles({0, 0, -openDegrees});
}

void ClosedLighter(SceneObject& box, const std::string& finish) {
  Part(box, {"sprites/scene/shadow", {90, 1440}, {600, 90}});
  Part(box, {("sprites/lighter/body_" + finish).c_str(), {150, 1000}, {480, 480}});
  Lid(box, finish, 0);
  Part(box, {"sprites/lighter/hinge", {608, 950}, {44, 100}});
}

void LitLighter(SceneObject& box) {
  Glow(box, "glow_back", {320, 650}, 980, Color{1, 1, 1, 0.6f});
  Part(box, {"sprites/scene/shadow", {90, 1440}, {600, 90}});
  SceneObject& hook = PlaceAt(box, "hook", {630, 1000}, {60, 110}, {50.f / 60.f, 10.f / 110.f});
  Picture(hook, "sprites/lighter/hook", {60, 110});
  Part(box, {"sprites/lighter/chimney_back", {170, 790}, {300, 210}});
  Part(box, {"sprites/lighter/wick", {298, 800}, {44, 96}});
  Part(box, {"sprites/fx/flame_outer", {210, 408}, {220, 420}}, engine::BlendMode::Additive);
  Part(box, {"sprites/fx/flame_core", {260, 548}, {120, 270}}, engine::BlendMode::Additive);
  Glow(box, "glow_chimney", {320, 860}, 280, Color::White());
  Part(box, {"sprites/lighter/chimney", {170, 780}, {420, 220}});
  Part(box, {"sprites/lighter/wheel", {480, 820}, {120, 120}});
  Part(box, {"sprites/lighter/body_chrome", {150, 1000}, {480, 480}});
  Glow(box, "glow_metal", {320, 850}, 700, Color{1, 1, 1, 0.25f});
  Lid(box, "chrome", 120);
  Part(box, {"sprites/lighter/hinge", {608, 950}, {44, 100}});
}

// An additive four-pointed glint.
void Glint(SceneObject& parent, std::string name, Vec2 centre, float size, float alpha) {
  Image& image = Sprite(parent, std::move(name), "sprites/fx/flash", centre - Vec2(size) * 0.5f, Vec2(size),
                        Color{1, 1, 1, alpha});
  image.blend = engine::BlendMode::Additive;
}

// The close control: a disc with a cross, tappable over a finger's width.
engine::ButtonWidget& CloseControl(SceneObject& root, Vec2 centre) {
  SceneObject& o = PlaceAt(root, "Close", centre, {160, 160});
  auto& hit = o.AddComponent<Image>();
  hit.color = Color::Clear();
  SceneObject& face = PlaceAt(o, "Face", {80, 80}, {112, 112});
  Image& disc = Picture(face, "sprites/ads/disc", {112, 112});
  Sprite(face, "Cross", "sprites/ads/cross", {0, 0}, {112, 112});
  auto& button = o.AddComponent<engine::ButtonWidget>();
  button.targetGraphic = &disc;
  button.highlightedColor = Color::White();
  button.pressedColor = Color::Hex(0xA0A0A0);
  return button;
}

}  // namespace

std::string_view Name(Network network) { return network == Network::Primary ? "primary" : "secondary"; }

std::string RewardInText(int seconds, bool russian) {
  return russian ? "Награда через " + std::to_string(seconds) + " с" : "Reward in " + std::to_string(seconds) + " s";
}
std::string RewardEarnedText(bool russian) { return kRewardEarned.In(russian); }
std::string SkipText(bool russian) { return kSkip.In(russian) + " ✕"; }
std::string CloseText(bool russian) { return kClose.In(russian) + " ✕"; }

SceneObject& BuildInterstitial(SceneObject& canvas, Network network, bool russian, int finish, FullScreenParts& parts) {
  const Look look = LookOf(network);
  finish = ((finish % kFinishCount) + kFinishCount) % kFinishCount;
  SceneObject& root = FullScreenRoot(canvas, "Interstitial", look);

  Tags(root, look, network, russian, {44, 84}, 60, 30);

  // The close control's wait: a ring filling round a disc with the seconds left in it.
  SceneObject& countdown = PlaceAt(root, "Countdown", {984, 114}, {112, 112});
  Picture(countdown, "sprites/ads/disc", {112, 112});
  Image& ring = Sprite(countdown, "Ring", "sprites/ads/ring", {0, 0}, {112, 112}, look.accent);
  ring.type = Image::Type::Filled;
  ring.fillMethod = Image::FillMethod::Radial360;
  ring.fillOrigin = Image::RadialTop;
  ring.fillAmount = 0;
  parts.countdown = &countdown;
  parts.countdownRing = &ring;
  parts.countdownText = &Label(countdown, "Seconds", {0, 0}, {112, 112}, "5", 44, Color::White(), true);
  engine::ButtonWidget& close = CloseControl(root, {984, 114});
  close.Owner().SetActive(false);
  parts.close = &close;

  Label(root, "Eyebrow", {40, 300}, {1000, 64}, kNewFinish.In(russian), 42, look.accent, true);
  Label(root, "Title", {40, 368}, {1000, 140}, kFinishes[finish].In(russian), 96, Color::White(), true);

  // The showcase: the finish's lighter, closed, in a pool of light with a glint on its lid.
  Glow(root, "Spotlight", {540, 1000}, 1150, Color{look.accent.r, look.accent.g, look.accent.b, 0.55f});
  SceneObject& box = LighterBox(root, {540, 1010}, {394, 1120}, 1.0f);
  ClosedLighter(box, kFinishFiles[finish]);
  Glint(root, "Glint", {344, 688}, 150, 0.9f);
  Glint(root, "Glint2", {722, 1252}, 96, 0.55f);

  Label(root, "Body", {80, 1420}, {920, 130}, kInterstitialBody.In(russian), 44, look.soft, false);
  parts.action =
      &PillButton(root, "Action", {200, 1600}, {680, 140}, look.accent, kTryIt.In(russian), 58, look.onAccent, true);
  Label(root, "Footer", {40, 1812}, {1000, 56}, kFooter.In(russian), 28, Color{1, 1, 1, 0.45f}, false);
  return root;
}

SceneObject& BuildRewarded(SceneObject& canvas, Network network, bool russian, FullScreenParts& parts) {
  const Look look = LookOf(network);
  SceneObject& root = FullScreenRoot(canvas, "Rewarded", look);

  // The status: a dark pill with a coin and the seconds left; once earned, the accent.
  SceneObject& status = Place(root, "Status", {40, 60}, {600, 100});
  parts.statusPill = &Pill(status, Color{0, 0, 0, 0.5f}, false);
  Sprite(status, "Coin", "sprites/ads/coin", {14, 12}, {76, 76});
  parts.status = &Label(status, "Text", {106, 0}, {470, 100}, RewardInText(15, russian), 38, Color::White(), true,
                        TextAnchor::MiddleLeft);
  engine::Text* closeLabel = nullptr;
  parts.close = &PillButton(root, "Close", {680, 60}, {360, 100}, Color{0, 0, 0, 0.5f}, SkipText(russian), 36,
                            Color::White(), false, &closeLabel);
  parts.closeLabel = closeLabel;

  Label(root, "Title", {40, 250}, {1000, 110}, kRewardTitle.In(russian), 66, Color::White(), true);

  // The showcase: the chrome lighter open and lit, with coins tumbling beside it.
  Glow(root, "Spotlight", {540, 960}, 1150, Color{look.accent.r, look.accent.g, look.accent.b, 0.5f});
  SceneObject& box = LighterBox(root, {520, 960}, {614, 944}, 0.74f);
  LitLighter(box);
  Sprite(root, "Coin1", "sprites/ads/coin", {800, 1170}, {150, 150});
  Sprite(root, "Coin2", "sprites/ads/coin", {900, 1080}, {104, 104});
  Sprite(root, "Coin3", "sprites/ads/coin", {900, 1270}, {116, 116});
  Glint(root, "Glint", {944, 1100}, 110, 0.8f);

  Label(root, "Body", {80, 1440}, {920, 120}, kRewardBody.In(russian), 44, look.soft, false);

  // The progress bar: the track and its fill, which grows with the countdown.
  const Vec2 track{900, 22};
  SceneObject& bar = Place(root, "Progress", {90, 1590}, track);
  Pill(bar, Color{1, 1, 1, 0.16f}, false);
  SceneObject& fill = bar.GetWorld().CreateObject("Fill", &bar);
  auto& fillRect = fill.AddComponent<engine::RectTransform>();
  fillRect.anchorMin = fillRect.anchorMax = {0, 0.5f};
  fillRect.pivot = {0, 0.5f};
  fillRect.sizeDelta = {track.y, track.y};
  fillRect.SetAnchoredPosition({0, 0});
  Pill(fill, look.accent, false);
  parts.progress = &fillRect;
  parts.progressWidth = track.x;

  parts.action =
      &PillButton(root, "Action", {240, 1660}, {600, 130}, look.accent, kPlayNow.In(russian), 54, look.onAccent, true);

  // Earned: the coins glow.
  SceneObject& earned = root.GetWorld().CreateObject("Earned", &root);
  earned.AddComponent<engine::RectTransform>().Stretch();
  Glow(earned, "Burst", {900, 1240}, 520, Color{1, 0.85f, 0.4f, 0.7f});
  earned.SetActive(false);
  parts.earned = &earned;

  Tags(root, look, network, russian, {40, 1830}, 52, 26);
  return root;
}

SceneObject& BuildBanner(SceneObject& canvas, Network network, bool russian) {
  const bool primary = network == Network::Primary;
  const Vec2 size{primary ? kPrimaryBannerWidth : kSecondaryBannerWidth, kBannerHeight};
  SceneObject& banner = canvas.GetWorld().CreateObject(primary ? "PrimaryBanner" : "SecondaryBanner", &canvas);
  auto& rt = banner.AddComponent<engine::RectTransform>();
  rt.anchorMin = rt.anchorMax = rt.pivot = {0.5f, 0};
  rt.sizeDelta = size;
  // The strip takes the hits over it, as a real banner covers what lies below.
  auto& background = banner.AddComponent<Image>();
  background.sprite =
      Load(canvas.GetWorld(), primary ? "sprites/ads/banner_primary" : "sprites/ads/banner_secondary", size);

  if (primary) {
    Sprite(banner, "Icon", "sprites/ui/icon", {22, 18}, {124, 124});
    const float tagWidth = russian ? 116.f : 60.f;
    SceneObject& tag = Place(banner, "AdTag", {8, 8}, {tagWidth, 34});
    Pill(tag, Color::Hex(0xFFC24A), false);
    Label(tag, "Label", {0, 0}, {tagWidth, 34}, kAdTag.In(russian), 21, Color::Hex(0x2A1608), true);
    Label(banner, "Title", {170, 22}, {630, 60}, kPrimaryTitle.In(russian), 37, Color::White(), true,
          TextAnchor::MiddleLeft);
    Label(banner, "Line", {170, 86}, {630, 50}, kPrimaryLine.In(russian), 29, Color::Hex(0xD9BE9C), false,
          TextAnchor::MiddleLeft);
    SceneObject& action = Place(banner, "Action", {822, 38}, {234, 84});
    Pill(action, Color::Hex(0xFF9D2E));
    Label(action, "Label", {0, 0}, {234, 84}, kOpen.In(russian), 34, Color::Hex(0x2A1608), true);
  } else {
    Sprite(banner, "Icon", "sprites/ads/torch", {20, 18}, {124, 124});
    Label(banner, "Title", {166, 24}, {540, 58}, kSecondaryTitle.In(russian), 36, Color::Hex(0x0D2A4A), true,
          TextAnchor::MiddleLeft);
    Label(banner, "Line", {166, 86}, {540, 48}, kSecondaryLine.In(russian), 27, Color::Hex(0x3D5F82), false,
          TextAnchor::MiddleLeft);
    SceneObject& action = Place(banner, "Action", {714, 48}, {224, 78});
    Pill(action, Color::Hex(0x1E7CF2));
    Label(action, "Label", {0, 0}, {224, 78}, kInstall.In(russian), 28, Color::White(), true);
    // The tag sits on the card's top edge, right, where this network puts it.
    const float tagWidth = russian ? 112.f : 58.f;
    SceneObject& tag = Place(banner, "AdTag", {size.x - tagWidth - 26, 8}, {tagWidth, 32});
    Pill(tag, Color::Hex(0x1E7CF2), false);
    Label(tag, "Label", {0, 0}, {tagWidth, 32}, kAdTag.In(russian), 20, Color::White(), true);
  }
  return banner;
}

}  // namespace adsdk
