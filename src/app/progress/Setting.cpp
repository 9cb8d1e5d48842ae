// First-run lock initialisation, lock reads and writes, prices and the coin savers.
#include "app/progress/Setting.h"

#include "app/progress/KeepSingle.h"
#include "app/progress/ProgressAssets.h"
#include "platform/engine/core/Inspector.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/scene/World.h"

namespace app {

Setting* Setting::Inst() { return engine::InstanceCache<Setting>::Get(); }

std::string Setting::LockKey(int chooseNum, int type, int item) {
  return std::to_string(chooseNum) + "_" + std::to_string(type) + "_" + std::to_string(item);
}

void Setting::OnAttach() {
  const ProgressAssets& assets = ProgressAssets::Of(GetWorld());
  ab = assets.accounts;
  db = assets.catalogue;
}

void Setting::OnStart() {
  KeepSingle(*this, Inst());
  isGodMode = false;
}

void Setting::OnDestroy() { savers_.clear(); }

void Setting::Init() {
  LoadProgress();
  engine::World* world = &GetWorld();
  // One saver however often Init runs (the lighter screen runs it at every visit): each
  // further one would write every change once more.
  savers_.clear();
  coin.SetValue(world->Store().GetInt("coin", 0));
  savers_.push_back(coin.Subscribe([world](int value) { world->Store().SetInt("coin", value); }));
}

void Setting::LoadProgress() {
  engine::SettingsStore& store = GetWorld().Store();
  if (store.HasKey("version")) return;
  store.SetInt("version", 0);
  store.SetInt("coin", 0);
  if (!db) return;
  // Row by row, so of two rows with one id the later row's flag is the one kept.
  for (const DataBase::LockElement& row : db->lockIdList) store.SetInt(row.idLockItem, row.cost != 0 ? 1 : 0);
}

bool Setting::GetOpenItem(int chooseNum, int type, int item) const {
  return GetOpenItem(LockKey(chooseNum, type, item));
}

bool Setting::GetOpenItem(std::string_view idText) const {
  if (isGodMode) return true;
  return GetWorld().Store().GetInt(idText, 0) == 0;
}

int Setting::GetCostItem(int a, int b, int c) const { return GetCostItem(LockKey(a, b, c)); }

int Setting::GetCostItem(std::string_view idText) const {
  if (const DataBase::LockElement* row = db ? db->Find(idText) : nullptr) return row->cost;
  engine::Log::Warning("Цена не найдена <b>" + std::string(idText) + "</b>");
  return 0;
}

void Setting::OnLockSaveItem(int chooseNum, int type, int item, bool isOpen) {
  OnLockSaveItem(LockKey(chooseNum, type, item), isOpen);
}

void Setting::OnLockSaveItem(std::string_view idText, bool isOpen) {
  GetWorld().Store().SetInt(idText, isOpen ? 0 : 1);
}

void Setting::OnLockAllItem() { isGodMode = true; }

void Setting::Describe(engine::Inspector& out) const {
  out.Add("coin", coin.Value());
  out.Add("choose", choose);
  out.Add("isGodMode", isGodMode);
}

}  // namespace app
