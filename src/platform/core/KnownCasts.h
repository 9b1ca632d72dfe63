// Casting a pointer down to a class that others derive from without a walk through the class
// hierarchy each time: where a T lies inside an object depends only on the object's own class,
// so each class is cast once (per thread) and the answer kept. Finds that run every frame over
// many components (the controls of a menu, the collider above a renderer) then cost a look-up.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace platform {

template <typename T, typename From>
class KnownCasts {
 public:
  // The object as a T, or nullptr; `cast` is the real cast, for a class not seen before.
  template <typename Cast>
  static T* Of(From* object, Cast&& cast) {
    if (!object) return nullptr;
    const std::type_info* type = &typeid(*object);
    Table& t = table_;
    for (size_t i = 0; i < t.count; ++i) {
      if (t.classes[i].type != type) continue;
      const std::ptrdiff_t at = t.classes[i].offset;
      return at == kNotOne ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(object) + at);
    }
    T* found = cast(object);
    // Past the room kept, further classes are cast each time.
    if (t.count < t.classes.size()) {
      t.classes[t.count++] = {type, found ? reinterpret_cast<char*>(found) - reinterpret_cast<char*>(object) : kNotOne};
    }
    return found;
  }

 private:
  static constexpr std::ptrdiff_t kNotOne = PTRDIFF_MIN;  // the class is no T
  struct Class {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = 0;
  };
  struct Table {
    std::array<Class, 32> classes;
    size_t count = 0;
  };
  static inline thread_local Table table_{};
};

}  // namespace platform
