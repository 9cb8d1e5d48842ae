// The keeper of the user's progress: the coin balance and the locked or open state of every
// purchasable item, kept in the settings store, with prices from the lock catalogue. One live
// instance survives scene loads, reached through Inst. Leans on DataBase and AccountBase.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/progress/AccountBase.h"
#include "app/progress/DataBase.h"
#include "platform/engine/scene/Component.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subscription.h"

namespace app {

class Setting : public engine::Component {
 public:
  // The cached keeper, or the first loaded one in a scene (inactive included), then cached;
  // null when there is none. Valid until that component is destroyed.
  static Setting* Inst();

  // Set from the world's config at attach; the scene or a test may replace them.
  std::shared_ptr<const AccountBase> ab;
  std::shared_ptr<const DataBase> db;
  // The balance, saved under "coin" by the savers that Init arms.
  rx::ReactiveProperty<int> coin{0};
  // The skin last confirmed on the chooser screen; not persisted.
  int choose = 0;
  // Every item reads as open; not persisted, and cleared when a keeper starts.
  bool isGodMode = false;

  // First-run initialisation, then the stored balance, then one more saver of it. May run
  // many times: each reloads the balance and adds a saver that writes the same value.
  void Init();
  // Writes "version", "coin" 0 and every catalogue item's lock unless "version" exists.
  void LoadProgress();

  bool GetOpenItem(int chooseNum, int type, int item) const;
  bool GetOpenItem(std::string_view idText) const;
  // The first catalogue row's cost for the key; 0 with a warning when there is none.
  int GetCostItem(int a, int b, int c) const;
  int GetCostItem(std::string_view idText) const;
  void OnLockSaveItem(int chooseNum, int type, int item, bool isOpen);
  void OnLockSaveItem(std::string_view idText, bool isOpen);
  void OnLockAllItem();

  // The numeric lock key: the three numbers in decimal joined by "_", e.g. -1_0_2.
  static std::string LockKey(int chooseNum, int type, int item);

 protected:
  void OnAttach() override;
  void OnStart() override;
  void OnDestroy() override;
  void Describe(engine::Inspector& out) const override;

 private:
  std::vector<rx::Subscription> savers_;  // for the object's life
};

}  // namespace app
