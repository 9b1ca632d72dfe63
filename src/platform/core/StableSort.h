// A stable sort that needs no buffer, for the short lists sorted every frame (std::stable_sort
// allocates one on every call). Quadratic: keep it to lists of a few dozen.
#pragma once

#include <utility>

namespace platform {

template <typename It, typename Less>
void StableSortShort(It first, It last, Less less) {
  if (first == last) return;
  for (It i = first + 1; i != last; ++i) {
    auto value = std::move(*i);
    It j = i;
    for (; j != first && less(value, *(j - 1)); --j) *j = std::move(*(j - 1));
    *j = std::move(value);
  }
}

}  // namespace platform
