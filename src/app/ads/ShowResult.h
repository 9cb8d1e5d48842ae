// The outcome of a rewarded advert. Only Finished counts as earned.
#pragma once

namespace app::Ads {

enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

}  // namespace app::Ads
