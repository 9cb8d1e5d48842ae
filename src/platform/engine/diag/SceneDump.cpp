// The JSON scene dump. Type names come from RTTI, demangled.
#include "platform/engine/diag/SceneDump.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <typeinfo>

#include "platform/engine/core/Log.h"
#include "platform/engine/scene/World.h"
#include "platform/engine/ui/ScreenRects.h"

namespace engine {
namespace {

// Widening a float to double brings out its noise, which this removes: 0.1f arrives as about
// 0.1000000015, times 1000 rounds to 100, and 100 / 1000 prints as 0.1.
double Round(double v) { return std::round(v * 1000.0) / 1000.0; }

nlohmann::json RectJson(const Rect& r) {
  return {{"x", Round(r.x)}, {"y", Round(r.y)}, {"w", Round(r.w)}, {"h", Round(r.h)}};
}

// Works depth first, calling itself for each child, so the JSON nests as the tree does. Inactive
// objects are written too; the two flags tell them apart.
nlohmann::json ObjectJson(const SceneObject& o, const ScreenRects& rects) {
  nlohmann::json j = {{"name", o.Name()}, {"activeSelf", o.ActiveSelf()}, {"activeInHierarchy", o.ActiveInHierarchy()}};
  // An object without a rectangle gets no "rect" key at all, so a reader has to test for the key
  // and not for null.
  if (auto r = rects.Of(o)) j["rect"] = RectJson(*r);
  nlohmann::json components = nlohmann::json::array();
  Inspector inspector;
  for (const auto& c : o.Components()) {
    // One inspector serves all the components of the object, so the previous one's entries must go
    // first or they would show up in this state as well.
    inspector.Clear();
    c->Describe(inspector);
    nlohmann::json state = nlohmann::json::object();
    // The state is keyed by name: if a component describes the same key twice, the later value
    // replaces the earlier.
    for (const auto& e : inspector.Entries()) state[e.key] = ToJson(e.value);
    components.push_back({{"type", TypeNameOf(*c)}, {"enabled", c->Enabled()}, {"state", std::move(state)}});
  }
  j["components"] = std::move(components);
  nlohmann::json children = nlohmann::json::array();
  for (const SceneObject* child : o.Children()) children.push_back(ObjectJson(*child, rects));
  j["children"] = std::move(children);
  return j;
}

}  // namespace

std::string TypeNameOf(const Component& component) {
  const char* mangled = typeid(component).name();
  int status = 0;
  // With no buffer passed in, __cxa_demangle allocates the result with malloc, hence the free as
  // deleter. When it fails, the mangled name is used instead.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  // Strip the namespace of the class itself, not of template arguments.
  const std::size_t bracket = name.find('<');
  // For "engine::Slot<engine::Image>" the bracket is at 12 and the last "::" up to there at 6,
  // which leaves "Slot<engine::Image>". Searching from the end would find the "::" inside the
  // brackets and cut the name to "Image>".
  const std::size_t colons = name.rfind("::", bracket == std::string::npos ? std::string::npos : bracket);
  return colons == std::string::npos ? name : name.substr(colons + 2);
}

nlohmann::json ToJson(const Inspector::Value& value) {
  struct Visitor {
    nlohmann::json operator()(bool v) const { return v; }
    nlohmann::json operator()(int v) const { return v; }
    nlohmann::json operator()(float v) const { return Round(v); }
    nlohmann::json operator()(const std::string& v) const { return v; }
    // A braced list of plain numbers becomes a JSON array, so vectors and colours are read by
    // position, while a Rect becomes an object with named sides.
    nlohmann::json operator()(Vec2 v) const { return {Round(v.x), Round(v.y)}; }
    nlohmann::json operator()(Vec3 v) const { return {Round(v.x), Round(v.y), Round(v.z)}; }
    nlohmann::json operator()(Color c) const { return {Round(c.r), Round(c.g), Round(c.b), Round(c.a)}; }
    nlohmann::json operator()(const Rect& r) const { return RectJson(r); }
  };
  return std::visit(Visitor{}, value);
}

nlohmann::json DumpScene(World& world, const DrawList& drawn) {
  // Built once from the draw list and passed down by reference, so all objects of one dump are
  // measured against the same frame.
  const ScreenRects rects(drawn);
  nlohmann::json scenes = nlohmann::json::array();
  for (Scene* scene : {&world.ActiveScene(), &world.PersistentScene()}) {
    // A persistent scene with no objects is left out; any other scene is listed even when empty,
    // with an empty "objects" array.
    if (scene->IsPersistent() && scene->Roots().empty()) continue;
    nlohmann::json roots = nlohmann::json::array();
    for (const SceneObject* root : scene->Roots()) roots.push_back(ObjectJson(*root, rects));
    scenes.push_back({{"name", scene->Name()}, {"persistent", scene->IsPersistent()}, {"objects", std::move(roots)}});
  }
  const Vec2 canvas = world.CanvasSize();
  const Clock& clock = world.GetClock();
  return {{"canvas", {{"w", Round(canvas.x)}, {"h", Round(canvas.y)}}},
          {"timeScale", Round(clock.timeScale)},
          {"time", Round(clock.time)},
          {"realtime", Round(clock.realtime)},
          {"frameCount", clock.frameCount},
          {"scenes", std::move(scenes)}};
}

bool WriteSceneDump(World& world, const DrawList& drawn, const std::filesystem::path& file) {
  std::error_code ec;
  // The error code keeps a failure from throwing. It isn't read, because a folder that could not
  // be made shows as a failed open on the next line.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (out) out << DumpScene(world, drawn).dump(2) << '\n';
  // One branch serves both a file that did not open and a stream that went bad while being
  // written.
  if (!out) {
    engine::Log::Error("dump: cannot write " + file.string());
    return false;
  }
  engine::Log::Info("dump: scene written to " + file.string());
  return true;
}

}  // namespace engine
