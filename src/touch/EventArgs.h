// The values a dispatcher hands to its listeners: a list of values of any type, or none at all
// for a dispatch without arguments. A listener that reads a value as the wrong type, or one that
// is not there, gets an exception (std::bad_any_cast, std::out_of_range), which ends the dispatch.
#pragma once

#include <any>
#include <span>
#include <stdexcept>
#include <string>

namespace game {

class EventArgs {
 public:
  EventArgs() = default;  // no argument list
  explicit EventArgs(std::span<const std::any> values) : values_(values), present_(true) {}

  bool Present() const { return present_; }
  size_t Size() const { return values_.size(); }
  const std::any& operator[](size_t i) const {
    if (i >= values_.size()) throw std::out_of_range("EventArgs: no value at " + std::to_string(i));
    return values_[i];
  }
  template <typename T>
  T Get(size_t i) const {
    return std::any_cast<T>((*this)[i]);
  }

 private:
  std::span<const std::any> values_;
  bool present_ = false;
};

}  // namespace game
