// A language's strings file read without building a JSON document: the file is one flat object
// of key -> text, and the general JSON reader spends most of a start's parsing on the four of
// them. Anything else (another shape, a value that is not text, bytes JSON refuses, a byte order
// mark) is declined untouched, for the general reader to take with its own checks and messages.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace platform {

// Fills `table` (key -> text; a repeated key keeps its last text, as the JSON reader does) and
// returns true when `text` is exactly such an object; false, with `table` as it was, otherwise.
bool ReadFlatTextTable(std::string_view text, std::map<std::string, std::string>& table);

}  // namespace platform
