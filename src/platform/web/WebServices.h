// The browser's device services: motion from device-motion events, vibration, the torch, links
// in a new tab, screen sleep through the wake lock, the language and focus from the page.
#pragma once

namespace engine {
struct Platform;
class World;
}  // namespace engine

namespace web {

// Before the world, once the asset folders are set: the services the world reads when it is made.
void ProvideWebServices(engine::Platform& platform);
// Once the world stands: what is set on its own services (language, focus).
void AttachWebServices(engine::World& world);

}  // namespace web
