// The lock catalogue: every lockable item's lock key and cost, in the authors' order, and the
// coins paid for one rewarded advert. Read from config/catalogue.json; read-only at run time.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Resources;
}

namespace app {

struct DataBase {
  // One row: a cost of 0 is never locked, -1 is opened by an advert, above 0 costs coins.
  struct LockElement {
    std::string idLockItem;
    int cost = 0;
  };

  int coinForAds = 50;
  std::vector<LockElement> lockIdList;

  bool IsContains(std::string_view id) const;
  // The first row with this id (rows may repeat an id), or null. Valid while the list is unchanged.
  const LockElement* Find(std::string_view id) const;

  // config/catalogue.json; a faulty row is logged and left out, other faults keep the defaults.
  static DataBase Load(const engine::Resources& resources);
};

}  // namespace app
