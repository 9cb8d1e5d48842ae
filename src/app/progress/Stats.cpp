// The tuning holder's single live instance.
#include "app/progress/Stats.h"

#include "app/progress/KeepSingle.h"
#include "app/progress/ProgressAssets.h"

namespace app {

Stats* Stats::Inst() { return engine::InstanceCache<Stats>::Get(); }

void Stats::OnAttach() { stats = ProgressAssets::Of(GetWorld()).stats; }

void Stats::OnStart() { KeepSingle(*this, Inst()); }

}  // namespace app
