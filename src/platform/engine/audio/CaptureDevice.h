// What the engine needs from a microphone: opened at a sample rate, mono float samples pulled
// once a frame, closed. Backends implement it (SDL's audio capture); FakeCaptureDevice stands
// in for tests. Given to the world through its Platform's services; a world without one has no
// microphone. Calls come from the frame's thread.
#pragma once

#include <vector>

namespace engine {

class CaptureDevice {
 public:
  virtual ~CaptureDevice() = default;

  // Starts listening at about `rate` Hz; false (logged) when there is no microphone or no
  // permission for it. Opening an open device keeps it as it is.
  virtual bool Open(int rate) = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  // The rate the samples come at while open.
  virtual int Rate() const = 0;
  // Appends the samples heard since the last call (-1..1); nothing while closed.
  virtual void Read(std::vector<float>& out) = 0;
};

}  // namespace engine
