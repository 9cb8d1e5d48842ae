// Bridge value helpers and the recording fake.
#include "platform/device/CameraBridge.h"

namespace device {

// Unpacks bridge values, writes calls as text and records them for tests. Objects handed out by
// the recording bridge hold a reference to it and append to the same list, so static and object
// calls keep their common order, and the bridge must outlive those objects.
std::shared_ptr<BridgeObject> AsObject(const BridgeValue& v) {
  if (const auto* o = std::get_if<std::shared_ptr<BridgeObject>>(&v)) return *o;
  return nullptr;
}

std::string DescribeCall(std::string_view target, std::string_view method, const std::vector<BridgeValue>& args) {
  std::string s;
  if (!target.empty()) s.append(target).append(".");
  s.append(method).append("(");
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i) s += ", ";
    // Texts are written without quotes, so the int 1 and the text "1" look alike in the record.
    if (const int* n = std::get_if<int>(&args[i]))
      s += std::to_string(*n);
    else if (const auto* t = std::get_if<std::string>(&args[i]))
      s += *t;
    else if (std::holds_alternative<std::shared_ptr<BridgeObject>>(args[i]))
      s += "object";
    else
      s += "none";
  }
  return s + ")";
}

namespace {

class RecordingObject : public BridgeObject {
 public:
  explicit RecordingObject(RecordingBridge& bridge) : bridge_(bridge) {}
  BridgeValue Call(std::string_view method, const std::vector<BridgeValue>& args) override {
    bridge_.calls.push_back(DescribeCall({}, method, args));
    if (method == "getParameters") return std::make_shared<RecordingObject>(bridge_);
    return {};
  }

 private:
  RecordingBridge& bridge_;
};

}  // namespace

BridgeValue RecordingBridge::CallStatic(std::string_view className, std::string_view method,
                                        const std::vector<BridgeValue>& args) {
  calls.push_back(DescribeCall(className, method, args));
  // The call is recorded by now, so a refused open still shows in `calls` but does not raise
  // `opened`.
  if (method != "open" || openReturnsNone) return {};
  ++opened;
  return std::make_shared<RecordingObject>(*this);
}

}  // namespace device
