// The easing curves: exact end points and mid values worked out from the standard formulas.
#include <gtest/gtest.h>

#include "platform/tween/Ease.h"

namespace {

// Checks the curves that EaseFunction hands out against a table of known values. Each row pairs a
// curve with one time and its expected result, and a single parameterised test runs per row,
// checking that value along with both end points. A separate test covers a value cast from the
// number 99.
struct EaseCase {
  const char* name;
  tween::Ease ease;
  float t;
  double expected;
};

// Curves built from pieces get a second row past the first piece: InOutQuad gives 2 * 0.3 * 0.3 =
// 0.18 at 0.3 but 1 - 2 * 0.3 * 0.3 = 0.82 at 0.7. InBack is below zero at 0.3, so results must
// not be clamped to 0..1.
const EaseCase kCases[] = {
    {"Linear", tween::Ease::Linear, 0.3f, 0.3},
    {"InQuad", tween::Ease::InQuad, 0.3f, 0.09},
    {"OutQuad", tween::Ease::OutQuad, 0.3f, 0.51},
    {"InOutQuad", tween::Ease::InOutQuad, 0.3f, 0.18},
    {"InOutQuadLate", tween::Ease::InOutQuad, 0.7f, 0.82},
    {"InCubic", tween::Ease::InCubic, 0.3f, 0.027},
    {"OutCubic", tween::Ease::OutCubic, 0.3f, 0.657},
    {"InOutCubic", tween::Ease::InOutCubic, 0.3f, 0.108},
    {"InOutCubicLate", tween::Ease::InOutCubic, 0.7f, 0.892},
    {"InBack", tween::Ease::InBack, 0.3f, -0.08019954},
    {"OutBack", tween::Ease::OutBack, 0.3f, 0.90713226},
    {"InOutBack", tween::Ease::InOutBack, 0.3f, -0.078833484},
    {"InOutBackLate", tween::Ease::InOutBack, 0.7f, 1.078833484},
    {"InSine", tween::Ease::InSine, 0.3f, 0.10899348},
    {"OutSine", tween::Ease::OutSine, 0.3f, 0.45399050},
    {"InOutSine", tween::Ease::InOutSine, 0.3f, 0.20610737},
    {"InExpo", tween::Ease::InExpo, 0.3f, 0.0078125},
    {"OutExpo", tween::Ease::OutExpo, 0.3f, 0.875},
    {"OutBounce", tween::Ease::OutBounce, 0.3f, 0.680625},
    {"OutBounceLate", tween::Ease::OutBounce, 0.7f, 0.930625},
    {"InElastic", tween::Ease::InElastic, 0.3f, -0.00390625},
    {"OutElastic", tween::Ease::OutElastic, 0.3f, 0.875},
};

class EaseCurve : public testing::TestWithParam<EaseCase> {};

TEST_P(EaseCurve, StartsAtZeroEndsAtOneAndMatchesTheFormulaBetween) {
  const EaseCase& c = GetParam();
  const tween::EaseFn f = tween::EaseFunction(c.ease);
  // The bare formula 2^(10t - 10) for InExpo gives about 0.00098 at 0, well outside this
  // tolerance, so the end points need exact handling.
  EXPECT_NEAR(f(0.f), 0.f, 1e-6f);
  EXPECT_NEAR(f(1.f), 1.f, 1e-6f);
  EXPECT_NEAR(f(c.t), c.expected, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Standard, EaseCurve, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<EaseCase>& p) { return std::string(p.param.name); });

TEST(EaseCurve, UnknownNameFallsBackToTheDefaultEase) {
  // Compares function addresses, so the fallback has to be OutQuad itself.
  EXPECT_EQ(tween::EaseFunction(static_cast<tween::Ease>(99)), &tween::ease::OutQuad);
}

}  // namespace
