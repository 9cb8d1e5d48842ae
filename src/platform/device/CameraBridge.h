// The bridge to the phone's platform objects: static methods of classes and methods of
// objects, called by name with a few simple argument types. On a phone it forwards to the
// platform; on the desktop a stand-in camera answers; tests use the recording fake.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace device {

class BridgeObject;
using BridgeValue = std::variant<std::monostate, int, std::string, std::shared_ptr<BridgeObject>>;

std::shared_ptr<BridgeObject> AsObject(const BridgeValue& v);

// A platform object held across calls. Callers own the shared pointer; the object lives
// while anyone holds it.
class BridgeObject {
 public:
  virtual ~BridgeObject() = default;
  virtual BridgeValue Call(std::string_view method, const std::vector<BridgeValue>& args) = 0;
};

class CameraBridge {
 public:
  virtual ~CameraBridge() = default;
  virtual BridgeValue CallStatic(std::string_view className, std::string_view method,
                                 const std::vector<BridgeValue>& args) = 0;
};

// Records every call as text ("android.hardware.Camera.open(0)", "getParameters()",
// "setFlashMode(torch)") and answers with plain objects; `openReturnsNone` makes open fail.
class RecordingBridge : public CameraBridge {
 public:
  std::vector<std::string> calls;
  bool openReturnsNone = false;
  int opened = 0;

  BridgeValue CallStatic(std::string_view className, std::string_view method,
                         const std::vector<BridgeValue>& args) override;
};

std::string DescribeCall(std::string_view target, std::string_view method, const std::vector<BridgeValue>& args);

}  // namespace device
