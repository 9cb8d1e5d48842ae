// The glue between the page (lighter_web.js) and the services in WebDevices: the page's calls
// as C functions, and the functions the page calls back with its events.
#include "platform/web/WebServices.h"

#include <emscripten/emscripten.h>

#include <memory>

#include "platform/device/CameraBridge.h"
#include "platform/device/DesktopCamera.h"
#include "platform/device/SystemLanguage.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/scene/Platform.h"
#include "platform/engine/scene/World.h"
#include "platform/web/WebDevices.h"

extern "C" {
void lighter_web_start();
int lighter_web_can_vibrate();
void lighter_web_vibrate(int milliseconds);
int lighter_web_open_tab(const char* url);
int lighter_web_open_document(const char* path);
void lighter_web_hold_awake(int awake);
void lighter_web_torch(int on);
void lighter_web_leave(const char* playAgain);
void lighter_web_languages(char* buffer, int size);
void lighter_web_language(char* buffer, int size);
void lighter_web_address_language(char* buffer, int size);
}

namespace web {
namespace {

// One page, one world: the page's events find their services here.
struct WebPage {
  std::shared_ptr<WebMotion> motion = std::make_shared<WebMotion>();
  std::unique_ptr<PageVisibility> visibility;
  std::unique_ptr<PageBack> back;
  std::unique_ptr<TorchFollower> torch;
};

WebPage& ThePage() {
  static WebPage page;
  return page;
}

std::string WebPageText(void (*read)(char*, int)) {
  char buffer[512] = {};
  read(buffer, sizeof buffer);
  return buffer;
}

}  // namespace

void ProvideWebServices(engine::Platform& platform) {
  platform.services.Provide<engine::MotionSource>(ThePage().motion);
  // Without the vibrate call (iOS) the on-screen shake stays.
  if (lighter_web_can_vibrate())
    platform.services.Provide<device::Vibration>(
        std::make_shared<WebVibration>([](int ms) { lighter_web_vibrate(ms); }));
  // The stand-in camera lights the screen; the page adds the camera's torch where it can.
  platform.services.Provide<device::CameraBridge>(std::make_shared<device::DesktopCameraBridge>());
  platform.services.Provide<device::UrlOpener>(std::make_shared<WebUrlOpener>(
      [](const std::string& url) { return lighter_web_open_tab(url.c_str()) != 0; },
      [](const std::string& path) { return lighter_web_open_document(path.c_str()) != 0; }, platform.assetRoots));
  platform.services.Provide<device::ScreenSleep>(
      std::make_shared<WebScreenSleep>([](bool awake) { lighter_web_hold_awake(awake ? 1 : 0); }));
}

void AttachWebServices(engine::World& world) {
  WebPage& page = ThePage();
  // One named in the page's address wins, as --lang does on the desktop.
  const std::string asked = WebPageText(lighter_web_address_language);
  const std::string language =
      asked.empty() ? ChooseLanguage(WebPageText(lighter_web_languages), WebPageText(lighter_web_language)) : asked;
  device::SystemLanguage::Of(world).Set(language);
  engine::Log::Info("web: language " + device::SystemLanguage::Of(world).Code() + " (" +
                    (asked.empty() ? "the browser's " : "the address's ") +
                    (language.empty() ? std::string("none") : language) + ")");
  page.visibility = std::make_unique<PageVisibility>(world);
  page.back = std::make_unique<PageBack>(world, [](const std::string& text) { lighter_web_leave(text.c_str()); });
  page.torch = std::make_unique<TorchFollower>(world, [](bool on) { lighter_web_torch(on ? 1 : 0); });
  lighter_web_start();
}

}  // namespace web

// The page's events, called from lighter_web.js between frames.
extern "C" {

EMSCRIPTEN_KEEPALIVE void lighter_web_on_motion(double x, double y, double z, double screenAngle) {
  web::ThePage().motion->Hear(x, y, z, screenAngle);
}

EMSCRIPTEN_KEEPALIVE void lighter_web_on_visibility(int visible) {
  if (auto& v = web::ThePage().visibility) v->Set(visible != 0);
}

EMSCRIPTEN_KEEPALIVE void lighter_web_on_back() {
  if (auto& b = web::ThePage().back) b->Back();
}
}
