// Unit: the value of a stream that carries no value, a bare tick. Leans on nothing.
#pragma once

namespace rx {

struct Unit {
  bool operator==(const Unit&) const = default;
};

}  // namespace rx
