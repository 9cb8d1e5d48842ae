// The secondary SDK's error names, as it prints them.
#include "platform/adsdk/SecondaryAds.h"

namespace adsdk {

// Turns the SDK's three error enums into text through overloads picked by the argument's type.
// Each result views a string literal, so it stays valid for the whole run and nobody frees it.
std::string_view Name(InitializationError error) {
  switch (error) {
    case InitializationError::Unknown: return "Unknown";
    case InitializationError::InternalError: return "InternalError";
    case InitializationError::InvalidArgument: return "InvalidArgument";
    case InitializationError::AdBlockerDetected: return "AdBlockerDetected";
  }
  // Reached only by a value outside the enumerators, such as one cast from 4; without it the
  // function would run off its end, which is undefined behaviour.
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
  // An out-of-range value, say 6 cast to LoadError, reads the same as a real Unknown.
  return "Unknown";
}

// No default case, so compilers that check enum switches can warn when an enumerator is added
// without its name.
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
