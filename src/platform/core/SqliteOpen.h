// Opening SQLite databases. SQLite's page cache otherwise starts every connection with room for
// twenty pages, each written as it is put on the free list: memory touched at every start that
// our small files never fill. Here the cache takes a page at a time as a database needs one.
#pragma once

#include <sqlite3.h>

namespace platform {

// sqlite3_open_v2, the page cache set up as above before SQLite first starts.
inline int OpenSqlite(const char* path, sqlite3** db, int flags) {
  // Only taken before SQLite has started (the first open starts it); once, for every thread.
  [[maybe_unused]] static const int configured = sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
  return sqlite3_open_v2(path, db, flags, nullptr);
}

}  // namespace platform
