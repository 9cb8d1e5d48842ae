// The tuning holder's single live instance.
#include "app/progress/Stats.h"

#include "app/progress/KeepSingle.h"
#include "app/progress/ProgressAssets.h"
#include "platform/engine/core/Inspector.h"

namespace app {

// Takes the world's shared tuning asset at attach; at start, the component stays only if it is the
// one Inst returns.
Stats* Stats::Inst() { return engine::InstanceCache<Stats>::Get(); }

void Stats::OnAttach() { stats = ProgressAssets::Of(GetWorld()).stats; }

void Stats::OnStart() { KeepSingle(*this, Inst()); }

// A null stats shows as false.
void Stats::Describe(engine::Inspector& out) const { out.Add("isTestMode", stats && stats->isTestMode); }

}  // namespace app
