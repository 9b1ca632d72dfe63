/*
 * Replaces a file by writing the new text under a fresh name beside it, flushing that to disk,
 * then renaming it over the target. Each step runs only while the error string is empty, so the
 * first failure is the one returned. A failed attempt removes its fresh file and leaves the target
 * as it was.
 */
#include "platform/core/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "platform/core/FileSync.h"

namespace platform::files {
namespace {

// Reads errno, so call it directly after the failing call, before another call can overwrite it.
std::string Why(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// A name no earlier run used: the process, a count within it and a random part, so that a name
// cannot be guessed ahead and planted.
std::string FreshName(const std::string& path) {
  static std::atomic<unsigned> count{0};
  static std::mt19937_64 random{std::random_device{}()};
  char tail[64];
  std::snprintf(tail, sizeof tail, ".writing-%ld-%u-%016llx", static_cast<long>(::getpid()), count++,
                static_cast<unsigned long long>(random()));
  return path + tail;
}

}  // namespace

std::string ReplaceableProblem(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return errno == ENOENT ? std::string() : Why("cannot be looked at");
  return S_ISREG(st.st_mode) ? std::string() : "is there and is not a regular file";
}

std::string WriteWhole(const std::string& path, std::string_view text) {
  if (std::string problem = ReplaceableProblem(path); !problem.empty()) return problem;
  std::string fresh;
  int fd = -1;
  // Only a name collision (EEXIST) leads to another try, up to eight.
  for (int attempt = 0; fd < 0 && attempt < 8; ++attempt) {
    fresh = FreshName(path);
    fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) return Why("cannot be created");
  }
  if (fd < 0) return "no fresh name to write it under";
  std::string error;
  // A write may be partial: if 4 of 10 bytes go out, the next pass sends 6 from offset 4.
  for (size_t done = 0; done < text.size() && error.empty();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = Why("cannot be written");
    if (n > 0) done += static_cast<size_t>(n);
  }
  if (error.empty() && ::fsync(fd) != 0) error = Why("cannot be written");
  // Closes even after an earlier error, so the descriptor never leaks.
  if (::close(fd) != 0 && error.empty()) error = Why("cannot be written");
  if (error.empty() && std::rename(fresh.c_str(), path.c_str()) != 0) error = Why("cannot be replaced");
  if (!error.empty()) {
    ::unlink(fresh.c_str());
    return error;
  }
  RequestSync();
  return "";
}

}  // namespace platform::files
