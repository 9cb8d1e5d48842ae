// The one check every backend's opener goes through, and its log lines. A URL in a log line
// has its control characters shown as %XX, so it cannot forge lines of its own.
#include "platform/device/UrlOpener.h"

#include <exception>

#include "platform/engine/core/Log.h"

namespace device {
namespace {

constexpr std::size_t kShownLength = 300;

std::string Shown(std::string_view url) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : url.substr(0, kShownLength)) {
    const auto b = static_cast<unsigned char>(ch);
    if (b < 0x20 || b == 0x7F) {
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 15];
    } else {
      out += ch;
    }
  }
  if (url.size() > kShownLength) out += "...";
  return out;
}

bool SchemeIs(std::string_view url, std::string_view scheme) {
  if (url.size() <= scheme.size() || url[scheme.size()] != ':') return false;
  for (std::size_t i = 0; i < scheme.size(); ++i) {
    char c = url[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != scheme[i]) return false;
  }
  return true;
}

}  // namespace

bool UrlOpener::Allowed(std::string_view url) {
  for (char ch : url) {
    const auto b = static_cast<unsigned char>(ch);
    if (b <= 0x20 || b == 0x7F) return false;
  }
  if (SchemeIs(url, "https")) {
    const std::string_view rest = url.substr(6);
    return rest.size() > 2 && rest.substr(0, 2) == "//" && rest.find_first_of("/?#", 2) != 2;
  }
  return SchemeIs(url, "file") && url.size() > 5;
}

bool UrlOpener::Open(std::string_view url) {
  if (!Allowed(url)) {
    engine::Log::Warning("url: refused \"" + Shown(url) + "\": only https: and file: links are opened");
    return false;
  }
  try {
    if (!OpenAllowed(std::string(url))) return false;
  } catch (...) {
    engine::Log::Thrown("url: opening \"" + Shown(url) + "\" failed");
    return false;
  }
  engine::Log::Info("url: opened " + Shown(url));
  return true;
}

}  // namespace device
