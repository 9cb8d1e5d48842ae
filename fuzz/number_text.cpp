// Fuzzes the label number formats with arbitrary doubles and floats (NaN, infinities,
// subnormals, huge values): each text must read back as the value it stands for. Leans on
// app's NumberText and <charconv> as the reader.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "app/core/NumberText.h"

namespace {

bool ReadsAs(const std::string& text, double& out) {
  const char* end = text.data() + text.size();
  const auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end;
}

void CheckFinite(double v) {
  double back = 0;
  const std::string whole = app::WholeText(v);
  fuzz::Check(ReadsAs(whole, back) && back == (std::round(v) == 0 ? 0.0 : std::round(v)),
              "WholeText reads back as the rounded value");
  fuzz::Check(whole.find_first_of(".e,") == std::string::npos, "WholeText is digits only");

  const std::string fixed = app::FixedText(v);
  const auto dot = fixed.find('.');
  fuzz::Check(dot != std::string::npos && fixed.size() - dot == 3, "FixedText has two decimals");
  fuzz::Check(ReadsAs(fixed, back) && std::fabs(back - v) <= 0.005 + std::fabs(v) * 1e-15,
              "FixedText reads back within half a cent");

  const std::string blank = app::WholeOrBlankText(v);
  fuzz::Check(std::round(v) == 0 ? blank.empty() : blank == whole, "WholeOrBlankText blanks only zero");
}

void CheckFloat(float f) {
  const std::string text = app::DefaultText(f);
  if (std::isnan(f)) {
    fuzz::Check(text == "NaN", "NaN writes NaN");
    return;
  }
  if (std::isinf(f)) {
    fuzz::Check(text == (f > 0 ? "Infinity" : "-Infinity"), "infinities are named");
    return;
  }
  float back = 0;
  const char* end = text.data() + text.size();
  const auto [p, ec] = std::from_chars(text.data(), end, back);
  fuzz::Check(ec == std::errc() && p == end && back == f, "DefaultText reads back the same float");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Eight bytes a double; each is also tried as a float and as a whole number.
  for (std::size_t at = 0; at + 8 <= size; at += 8) {
    double v = 0;
    std::memcpy(&v, data + at, 8);
    float f = 0;
    std::memcpy(&f, data + at, 4);
    std::int64_t i = 0;
    std::memcpy(&i, data + at, 8);
    CheckFloat(f);
    CheckFloat(static_cast<float>(v));
    if (std::isfinite(v)) CheckFinite(v);
    CheckFinite(static_cast<double>(i));
    CheckFinite(static_cast<double>(static_cast<std::int32_t>(i)));
  }
  return 0;
}
