// The few number formats the toolkit's labels write: whole numbers, two decimals, the float's
// shortest form, and the whole number that leaves zero blank. Plain functions, no state.
#pragma once

#include <string>

namespace app {

// Rounded to a whole number, halves away from zero, no group separators ("0").
std::string WholeText(double v);
// Fixed point with two decimals ("F"): 2.5 writes 2.50.
std::string FixedText(double v);
// The float's own shortest form that reads back the same: 2.5 writes 2.5, 100 writes 100.
std::string DefaultText(float v);
// Like WholeText, but a value that rounds to 0 writes nothing ("###").
std::string WholeOrBlankText(double v);

}  // namespace app
