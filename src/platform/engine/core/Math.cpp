// Colour and rotation helpers.
#include "platform/engine/core/Math.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Color Color::Hex(unsigned rgb, float alpha) {
  return {static_cast<float>((rgb >> 16) & 0xff) / 255.f, static_cast<float>((rgb >> 8) & 0xff) / 255.f,
          static_cast<float>(rgb & 0xff) / 255.f, alpha};
}

Color Lerp(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Quat EulerDegrees(Vec3 d) {
  const Vec3 r = glm::radians(d);
  // Rotation order z, x, y (applied to a vector in that order).
  return glm::angleAxis(r.y, Vec3(0, 1, 0)) * glm::angleAxis(r.x, Vec3(1, 0, 0)) * glm::angleAxis(r.z, Vec3(0, 0, 1));
}

Vec3 ToEulerDegrees(Quat q) {
  // Inverse of EulerDegrees for the common case; angles in [0, 360).
  const Mat4 m = glm::mat4_cast(q);
  const float sx = -m[2][1];
  float x, y, z;
  if (sx > 0.9999f || sx < -0.9999f) {
    x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  } else {
    x = std::asin(sx);
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  }
  Vec3 deg = glm::degrees(Vec3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    if (deg[i] < 0) deg[i] += 360.f;
    if (deg[i] >= 360.f) deg[i] -= 360.f;
  }
  return deg;
}

}  // namespace engine
