// Catalogue lookups and the loading of config/catalogue.json.
#include "app/progress/DataBase.h"

#include "app/progress/ConfigFile.h"

namespace app {

const DataBase::LockElement* DataBase::Find(std::string_view id) const {
  for (const LockElement& row : lockIdList)
    if (row.idLockItem == id) return &row;
  return nullptr;
}

bool DataBase::IsContains(std::string_view id) const { return Find(id) != nullptr; }

DataBase DataBase::Load(const engine::Resources& resources) {
  DataBase db;
  const ConfigFile file(resources, "config/catalogue.json");
  ConfigObject root = file.Root();
  root.Int("coinForAds", db.coinForAds);
  if (const nlohmann::json* rows = root.Array("lockIdList")) {
    file.ForEachObject(*rows, root.At() / "lockIdList", [&](ConfigObject& row, std::size_t) {
      // A row without a valid id and cost would price or lock the wrong item: it is left out,
      // so its item reads as free, with the missing-price warning, rather than mispriced.
      LockElement element;
      bool ok = row.Require({"idLockItem", "cost"});
      ok = row.String("idLockItem", element.idLockItem) && ok;
      ok = row.Int("cost", element.cost) && ok;
      if (ok && element.cost < -1) {
        file.Error(row.At() / "cost", "цена бывает 0, больше 0 или -1 (за рекламу)", ConfigFile::kRowSkipped);
        ok = false;
      }
      if (ok) db.lockIdList.push_back(std::move(element));
    });
  }
  root.RejectUnknown();
  return db;
}

}  // namespace app
