// Flag parsing: each flag takes at most one value; numbers are checked whole and positive.
#include "AppOptions.h"

#include <charconv>
#include <limits>
#include <string_view>

namespace options {
namespace {

// Whole decimal number in 1..max, nothing after it.
std::optional<long long> PositiveNumber(std::string_view text, long long max) {
  // from_chars skips no blanks and takes no plus sign, so " 5" and "+5" fail at once, as does
  // empty text. "12x" yields 12 but stops at the x, so ptr != end refuses it; "-3" parses whole
  // and falls to value <= 0. A number too big for long long comes back through ec.
  long long value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || value <= 0 || value > max) return std::nullopt;
  return value;
}

// An empty options half is what marks a failure; the success return at the end of the parser is
// the mirror of this, with options set and the error empty.
ParseResult Fail(std::string message) { return {std::nullopt, std::move(message)}; }

}  // namespace

// One pass over the arguments: the first fault returns and drops everything read so far, and a
// flag given twice keeps its last value.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  AppOptions o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    if (flag == "--help" || flag == "-h") {
      // Parsing goes on after the help flag, so a bad argument later in the line still gives an
      // error instead of the help.
      o.help = true;
      continue;
    }
    if (flag == "--test-mode") {
      o.testMode = true;
      continue;
    }
    if (flag == "--no-links") {
      o.noLinks = true;
      continue;
    }
    // A flag with a value has to stand both here and in the chain below. Missing here, it is
    // refused as unknown; missing there, its value is consumed and ignored.
    const bool takesValue = flag == "--data-dir" || flag == "--cache-dir" || flag == "--assets" || flag == "--lang" ||
                            flag == "--frames" || flag == "--screenshot" || flag == "--dump" || flag == "--seed" ||
                            flag == "--scene" || flag == "--size" || flag == "--script" || flag == "--skin" ||
                            flag == "--monkey" || flag == "--ads";
    if (!takesValue) return Fail("unknown argument '" + flag + "'");
    // An empty value is refused because an empty string in AppOptions already means "not given".
    // The next argument is otherwise taken as it stands, even one that begins with dashes.
    if (i + 1 >= args.size() || args[i + 1].empty()) return Fail(flag + " needs a value");
    // Steps over the value so that the loop's own increment lands on the next flag: in "--seed 7
    // --help", i goes from 0 to 1 here and to 2 in the loop.
    const std::string& value = args[++i];

    if (flag == "--data-dir") {
      o.dataDir = value;
    } else if (flag == "--cache-dir") {
      o.cacheDir = value;
    } else if (flag == "--assets") {
      o.assetsDir = value;
    } else if (flag == "--lang") {
      if (value != "en" && value != "ru") return Fail("--lang must be 'en' or 'ru', not '" + value + "'");
      o.lang = value;
    } else if (flag == "--frames") {
      // The limit is the largest int, so the cast below cannot change the number: 2147483647
      // passes and 2147483648 is refused.
      auto n = PositiveNumber(value, std::numeric_limits<int>::max());
      if (!n) return Fail("--frames needs a whole number above 0, not '" + value + "'");
      o.frames = static_cast<int>(*n);
    } else if (flag == "--monkey") {
      auto n = PositiveNumber(value, std::numeric_limits<int>::max());
      if (!n) return Fail("--monkey needs a whole number of frames above 0, not '" + value + "'");
      o.monkey = static_cast<int>(*n);
    } else if (flag == "--seed") {
      auto n = PositiveNumber(value, std::numeric_limits<std::uint32_t>::max());
      if (!n) return Fail("--seed needs a whole number above 0, not '" + value + "'");
      o.seed = static_cast<std::uint32_t>(*n);
    } else if (flag == "--screenshot") {
      o.screenshot = value;
    } else if (flag == "--dump") {
      o.dump = value;
    } else if (flag == "--scene") {
      o.scene = value;
    } else if (flag == "--script") {
      o.script = value;
    } else if (flag == "--ads") {
      if (value != "normal" && value != "nofill" && value != "slow" && value != "offline" && value != "flaky")
        return Fail("--ads must be one of normal, nofill, slow, offline or flaky, not '" + value + "'");
      o.ads = value;
    } else if (flag == "--skin") {
      // PositiveNumber refuses zero, yet 0 is a valid skin, so that exact text is matched first.
      // With kSkinCount at 8 the rest must be 1 to 7; "00" is refused, as it parses to zero.
      auto n = value == "0" ? std::optional<long long>(0) : PositiveNumber(value, kSkinCount - 1);
      if (!n)
        return Fail("--skin needs a skin number from 0 to " + std::to_string(kSkinCount - 1) + ", not '" + value + "'");
      o.skin = static_cast<int>(*n);
    } else if (flag == "--size") {
      // The first x splits the text: "540x960" gives 540 and 960, while "540x960x2" leaves "960x2"
      // for the height and is refused. Without an x both halves must be skipped, since npos + 1
      // wraps to 0 and "540" would pass as 540 by 540.
      const auto x = value.find('x');
      auto w = x == std::string::npos ? std::nullopt : PositiveNumber(std::string_view(value).substr(0, x), 16384);
      auto h = x == std::string::npos ? std::nullopt : PositiveNumber(std::string_view(value).substr(x + 1), 16384);
      if (!w || !h) return Fail("--size needs WIDTHxHEIGHT in pixels, like 540x960, not '" + value + "'");
      o.windowWidth = static_cast<int>(*w);
      o.windowHeight = static_cast<int>(*h);
    }
  }
  // The monkey drives the input and the run's length itself.
  if (o.monkey > 0 && !o.script.empty()) return Fail("--monkey and --script cannot be combined");
  // These pairs are checked after the loop so that the order of the flags does not matter. A count
  // above 0 means the flag was given, because its parser never lets 0 through.
  if (o.monkey > 0 && o.frames > 0) return Fail("--monkey sets the number of frames; drop --frames");
  return {o, {}};
}

ParseResult ParseCommandLine(int argc, const char* const* argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return ParseCommandLine(args);
}

// The defaults and the skin names are plain text here, so a change to AppOptions or kSkinCount has
// to be repeated by hand.
std::string UsageText(const std::string& program) {
  return "usage: " + program +
         " [flags]\n"
         "  --data-dir DIR     folder for settings and analytics (default: the user's data folder)\n"
         "  --cache-dir DIR    folder for rasterised sprites (default: the user's cache folder)\n"
         "  --assets DIR       assets folder (default: the build tree's assets)\n"
         "  --lang en|ru       language of the texts (default: the system's)\n"
         "  --test-mode        short splash and test tuning\n"
         "  --no-links         log links instead of opening them (scripted and monkey runs never open them)\n"
         "  --frames N         quit after N frames\n"
         "  --screenshot FILE  save the last frame as PNG\n"
         "  --dump FILE        write the scene tree (objects, rects, component state) as JSON at exit\n"
         "  --seed N           seed of the random source (default 1)\n"
         "  --scene NAME       scene to show (default main)\n"
         "  --size WxH         window size in pixels (default 540x960)\n"
         "  --script FILE      play timed input from FILE (see the README); ends after it\n"
         "  --monkey N         N frames of random input, checking invariants each frame (with --seed)\n"
         "  --skin N           the lighter's skin: 0 chrome, 1 black, 2 brass, 3 engraved, 4 enamel, 5 carbon,\n"
         "                     6 copper, 7 turquoise\n"
         "  --ads MODE         the ad networks: normal, nofill, slow, offline or flaky (default normal)\n"
         "  --help             this text\n";
}

}  // namespace options
