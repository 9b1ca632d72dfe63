// The scene fields of a group of controls walked by keys and gamepad.
#include "platform/ui/FocusGroup.h"

namespace platform {

void FocusGroup::Describe(TypeBuilder<FocusGroup>& t) { QUORVEL_FIELDS(t, firstFocus, backButton, moveFocus); }

}  // namespace platform
