// The test card: an image, a label in Latin and Cyrillic and a button that changes colour
// when clicked; it proves the path from input to component to screen.
#pragma once

namespace engine {
class World;
}

namespace app {

void BuildTestCard(engine::World& world);

}  // namespace app
