// What the world is handed by whoever runs it (main.cpp, a test, a benchmark), once, at
// construction: the settings store, the asset folders, the image decoder, the sound output and
// the device services. Every member may stay empty; each user then falls back to a headless
// stand-in, so a test fills only what it checks.
#pragma once

#include <filesystem>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

class SettingsStore;
class ImageDecoder;
class AudioDevice;

// Services of the layers above the engine (vibration, links, the motion sensor...), one per
// type; the layer that defines T reads its own when its world service is made.
class ServiceSet {
 public:
  template <class T>
  ServiceSet& Provide(std::shared_ptr<T> service) {
    for (auto& [type, p] : entries_)
      if (type == std::type_index(typeid(T))) {
        p = std::move(service);
        return *this;
      }
    entries_.emplace_back(std::type_index(typeid(T)), std::move(service));
    return *this;
  }
  // Null when none was provided.
  template <class T>
  std::shared_ptr<T> Find() const {
    for (const auto& [type, p] : entries_)
      if (type == std::type_index(typeid(T))) return std::static_pointer_cast<T>(p);
    return nullptr;
  }

 private:
  std::vector<std::pair<std::type_index, std::shared_ptr<void>>> entries_;
};

struct Platform {
  std::shared_ptr<SettingsStore> store{};           // empty: an in-memory store
  std::vector<std::filesystem::path> assetRoots{};  // looked up in order by Resources
  std::shared_ptr<ImageDecoder> imageDecoder{};     // empty: sprites load as placeholders
  std::shared_ptr<AudioDevice> audioDevice{};       // empty: the silent device on the world's clock
  ServiceSet services{};
};

}  // namespace engine
