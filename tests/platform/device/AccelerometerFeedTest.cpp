// Who the world's accelerometer hears: a sensor that has reported, then a script's accel
// lines, then the arrow keys; and the keys resting while the sensor speaks.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/device/TiltKeys.h"
#include "platform/engine/input/AccelerometerFeed.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/MotionSource.h"
#include "platform/engine/scene/World.h"

namespace device {
namespace {

using engine::Key;
using engine::Vec3;
using Source = engine::AccelerometerFeed::Source;

// Checks which source the world's accelerometer listens to when a sensor, a script and the arrow
// keys compete. FakeSensor plays the platform's motion source with a reading the test sets; Rig
// builds a world with or without it and puts the keyboard tilt in. The tests set up the sources,
// usually run the world, and then read the acceleration from Input and, where the source matters,
// its name from the feed.
class FakeSensor : public engine::MotionSource {
 public:
  // Empty stands for a sensor that is present but has reported nothing; tests change it while the
  // world runs.
  std::optional<Vec3> reading;
  std::optional<Vec3> Reading() const override { return reading; }
};

void ExpectNear(Vec3 a, Vec3 b) {
  // The slack absorbs the rounding of an angle built up over many small steps.
  EXPECT_NEAR(a.x, b.x, 0.02f);
  EXPECT_NEAR(a.y, b.y, 0.02f);
  EXPECT_NEAR(a.z, b.z, 0.02f);
}

// A world whose platform may have a sensor, with the keyboard tilt in it.
struct Rig {
  // Made in either case, but handed to the platform only when asked for. It must stay above world,
  // whose initialiser reads it.
  std::shared_ptr<FakeSensor> sensor = std::make_shared<FakeSensor>();
  engine::World world;
  TiltKeys& keys;
  // Asking for the service here puts the tilt in the world before its first step.
  explicit Rig(bool withSensor) : world(Platform(withSensor ? sensor : nullptr)), keys(world.Service<TiltKeys>()) {}
  static engine::Platform Platform(std::shared_ptr<FakeSensor> sensor) {
    engine::Platform p;
    if (sensor) p.services.Provide<engine::MotionSource>(sensor);
    return p;
  }
  engine::AccelerometerFeed& Feed() { return world.Service<engine::AccelerometerFeed>(); }
};

TEST(AccelerometerFeed, HearsTheSensorThenTheScriptThenTheKeys) {
  enum class Sensor { None, Silent, Reporting };
  struct Case {
    const char* name;
    Sensor sensor;
    bool script, keysHeld;
    Source heard;
    Vec3 reading;
  };
  // The four readings all differ, so a value coming from the wrong source cannot pass for the
  // right one.
  const Vec3 face{0, 0, -1}, scripted{0.5f, -0.5f, 0}, upright{0, -1, 0}, turned{1, 0, 0};
  // Three sensor states times script or not times keys or not give twelve rows. The None and
  // Silent rows agree, since a sensor counts only once it has reported.
  const Case cases[] = {
      {"no sensor, no script, keys idle", Sensor::None, false, false, Source::Keys, upright},
      {"no sensor, no script, keys held", Sensor::None, false, true, Source::Keys, turned},
      {"no sensor, script, keys idle", Sensor::None, true, false, Source::Script, scripted},
      {"no sensor, script, keys held", Sensor::None, true, true, Source::Script, scripted},
      {"silent sensor, no script, keys idle", Sensor::Silent, false, false, Source::Keys, upright},
      {"silent sensor, no script, keys held", Sensor::Silent, false, true, Source::Keys, turned},
      {"silent sensor, script, keys idle", Sensor::Silent, true, false, Source::Script, scripted},
      {"silent sensor, script, keys held", Sensor::Silent, true, true, Source::Script, scripted},
      {"sensor, no script, keys idle", Sensor::Reporting, false, false, Source::Sensor, face},
      {"sensor, no script, keys held", Sensor::Reporting, false, true, Source::Sensor, face},
      {"sensor, script, keys idle", Sensor::Reporting, true, false, Source::Sensor, face},
      {"sensor, script, keys held", Sensor::Reporting, true, true, Source::Sensor, face},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new rig for each row, so no key, script or roll carries over.
    Rig rig(c.sensor != Sensor::None);
    if (c.sensor == Sensor::Reporting) rig.sensor->reading = face;
    if (c.script) rig.Feed().SetScripted(scripted);
    if (c.keysHeld) engine::Input::Of(rig.world).KeyDown(Key::Right);
    rig.world.RunFor(0.75f, 0.01f);  // a held arrow turns the phone 90 degrees
    EXPECT_EQ(rig.Feed().Current(), c.heard);
    ExpectNear(engine::Input::Of(rig.world).Acceleration(), c.reading);
  }
}

TEST(AccelerometerFeed, TheKeysRestWhileTheSensorSpeaksAndTakeOverWhenItGoesQuiet) {
  Rig rig(true);
  rig.sensor->reading = Vec3{0, 0, -1};
  engine::Input::Of(rig.world).KeyDown(Key::Right);
  rig.world.RunFor(0.75f, 0.01f);
  // The key has been held for 0.75 seconds, yet no roll has built up behind the sensor.
  EXPECT_FLOAT_EQ(rig.keys.Roll(), 0.f);

  // The key is still down, so the roll now starts from 0 and reaches 90 degrees. Had it turned all
  // along it would stand at 180, and the reading would be {0, 1, 0}.
  rig.sensor->reading.reset();  // the gamepad unplugged
  rig.world.RunFor(0.75f, 0.01f);
  EXPECT_EQ(rig.Feed().Current(), Source::Keys);
  ExpectNear(engine::Input::Of(rig.world).Acceleration(), {1, 0, 0});
}

TEST(AccelerometerFeed, AScriptedReadingShowsAtOnceUnlessTheSensorSpeaks) {
  Rig quiet(true);
  quiet.Feed().SetScripted(Vec3{0.5f, -0.5f, 0});
  // Read without a step in between: a script's line counts at once.
  ExpectNear(engine::Input::Of(quiet.world).Acceleration(), {0.5f, -0.5f, 0});

  Rig speaking(true);
  speaking.sensor->reading = Vec3{0, 0, -1};
  // Lets the world run a frame with the sensor reporting before the script speaks.
  speaking.world.Step(0.01f);
  speaking.Feed().SetScripted(Vec3{0.5f, -0.5f, 0});
  ExpectNear(engine::Input::Of(speaking.world).Acceleration(), {0, 0, -1});
}

}  // namespace
}  // namespace device
