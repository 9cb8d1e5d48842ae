// Stands in for the ad SDK layer's own lookup and error names until that layer provides them:
// the networks are the platform's (a test's fakes), else silent fakes. Goes once it lands.
#include <memory>

#include "common/FakeAds.h"
#include "platform/adsdk/Ads.h"
#include "platform/engine/scene/World.h"

namespace adsdk {

// Finds each ad network through the world's platform services and turns the SDK's error enums into
// text. Primary and Secondary ask the services first and fall back to a function-local static
// fake. That fallback is built on first need and shared by every world lacking a provided network,
// so its records carry over from one such world to the next. The Name overloads hold no state and
// return views of string literals, which stay valid for the whole run.
PrimarySdk& Primary(engine::World& world) {
  if (auto sdk = world.GetPlatform().services.Find<PrimarySdk>()) return *sdk;
  static test::FakePrimarySdk silent;
  return silent;
}

SecondarySdk& Secondary(engine::World& world) {
  if (auto sdk = world.GetPlatform().services.Find<SecondarySdk>()) return *sdk;
  static test::FakeSecondarySdk silent;
  return silent;
}

std::string_view Name(InitializationError error) {
  switch (error) {
    case InitializationError::Unknown: return "Unknown";
    case InitializationError::InternalError: return "InternalError";
    case InitializationError::InvalidArgument: return "InvalidArgument";
    case InitializationError::AdBlockerDetected: return "AdBlockerDetected";
  }
  // Reached only by a value outside the listed enumerators, such as a cast integer; without it the
  // function would end with no return value.
  return "Unknown";
}

std::string_view Name(LoadError error) {
  switch (error) {
    case LoadError::Unknown: return "Unknown";
    case LoadError::InitializeFailed: return "InitializeFailed";
    case LoadError::InternalError: return "InternalError";
    case LoadError::InvalidArgument: return "InvalidArgument";
    case LoadError::NoFill: return "NoFill";
    case LoadError::Timeout: return "Timeout";
  }
  return "Unknown";
}

std::string_view Name(ShowError error) {
  switch (error) {
    case ShowError::Unknown: return "Unknown";
    case ShowError::NotInitialized: return "NotInitialized";
    case ShowError::NotReady: return "NotReady";
    case ShowError::VideoPlayerError: return "VideoPlayerError";
    case ShowError::InvalidArgument: return "InvalidArgument";
    case ShowError::NoConnection: return "NoConnection";
    case ShowError::AlreadyShowing: return "AlreadyShowing";
    case ShowError::InternalError: return "InternalError";
  }
  return "Unknown";
}

}  // namespace adsdk
