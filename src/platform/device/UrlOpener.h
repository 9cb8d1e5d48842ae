// Opening a link in the system's browser or viewer. Only https: and file: URLs are opened;
// every one opened is logged, anything else is refused with a warning. Each backend hands
// the URL to its platform; the recording fake keeps them for tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace device {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;

  // Opens `url` if Allowed; true when the platform took it. Never throws.
  bool Open(std::string_view url);
  // An https: URL with a host, or a file: URL, with no space or control character in it
  // (those must come percent-encoded). The scheme's case does not matter.
  static bool Allowed(std::string_view url);

 protected:
  // Hands an allowed URL to the platform; false, with the reason logged, when it failed.
  virtual bool OpenAllowed(const std::string& url) = 0;
};

// Keeps every URL that passed the check, in order; `fails` makes the platform refuse them.
class RecordingUrlOpener : public UrlOpener {
 public:
  std::vector<std::string> opened;
  bool fails = false;

 protected:
  bool OpenAllowed(const std::string& url) override {
    opened.push_back(url);
    return !fails;
  }
};

}  // namespace device
