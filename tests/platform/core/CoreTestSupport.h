// Small components that record what the engine calls on them, for the core tests.
#pragma once

#include <string>
#include <vector>

#include "platform/core/World.h"

namespace coretest {

// Every call lands in one shared journal as "name:Call".
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

class Recorder : public platform::Component {
 public:
  int updates = 0;
  int fixedUpdates = 0;
  static inline int allUpdates = 0;  // outlives the recorders
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { ++fixedUpdates; }
  void Update() override {
    ++updates;
    ++allUpdates;
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* what) { Journal().push_back(object().name + ":" + what); }
};

}  // namespace coretest
