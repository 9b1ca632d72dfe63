// Files the game writes reach lasting storage. On the desktop a written file is already there.
// In the browser the data folder is a copy in memory of what the page keeps in its database
// (IndexedDB): what changed is copied back after the frame that changed it, and when the page is
// hidden, so a reload or a closed tab loses nothing that was saved.
#pragma once

namespace platform::files {

// A file of the data folder was written or replaced: copy the folder back after this frame.
void RequestSync();
// Copies it back now if anything asked to since the last time. The loop calls it after each frame.
void SyncIfRequested();

}  // namespace platform::files
