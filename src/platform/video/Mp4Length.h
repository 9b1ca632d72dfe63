// The length an MP4 file states in its movie header ("mvhd"), read from the file's bytes. The
// browser's decoder only learns a clip's length once it has loaded it (asynchronously); the
// player needs it the moment the clip opens.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace platform {

// Seconds, or nullopt when the bytes hold no movie header with a positive length.
std::optional<double> Mp4StatedLength(std::span<const uint8_t> bytes);

// The same from a file: walks the top-level boxes and reads only the movie box ("moov"), wherever
// it sits, so a long clip costs a few small reads. nullopt for a file that is no such MP4.
std::optional<double> Mp4FileStatedLength(const std::string& path);

}  // namespace platform
