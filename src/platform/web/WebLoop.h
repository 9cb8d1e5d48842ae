// The host loop in a browser, which owns the page's one thread: each animation frame the
// browser calls back, and the loop does one Tick, or nothing while it waits, idle or ahead
// of its 60 Hz pace. The first frame shown takes the page's loading state away.
#pragma once

#include <functional>

namespace host {
class HostLoop;
}

namespace web {

// Hands `loop` to the browser and never returns: main's frame, and all it holds, stays alive
// after it (the runtime goes on past main). `inputPending` tells whether input is waiting,
// which ends an idle wait early; `ended` gets Finish's result once the loop ends.
[[noreturn]] void RunInBrowser(host::HostLoop& loop, std::function<bool()> inputPending,
                               std::function<void(int)> ended = {});

}  // namespace web
