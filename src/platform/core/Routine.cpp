#include "platform/core/Routine.h"

#include <exception>

#include "platform/core/Log.h"

namespace platform {

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    log::Error(Str("A routine stopped with an error: ", e.what()));
  } catch (...) {
    log::Error("A routine stopped with an unknown error");
  }
}

}  // namespace platform
