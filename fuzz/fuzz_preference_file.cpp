// The preference store's file: whatever bytes stand where its database should be are read only
// for what they hold (read-only, so nothing is moved or repaired between inputs), and every value
// found is read back by each kind of getter.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "FuzzSupport.h"
#include "platform/prefs/PreferenceStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::RegisterEverything();
  static const std::string path = "/tmp/quorvel-fuzz-prefs-" + std::to_string(::getpid()) + ".db";
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  platform::PreferenceStore store(path, platform::PreferenceAccess::ReadOnly);
  for (const auto& [key, text] : store.Entries()) {
    if (!store.Has(key)) __builtin_trap();  // every entry listed is a key the store holds
    store.GetInt(key);
    store.GetFloat(key);
    store.GetString(key);
  }
  std::remove(path.c_str());
  return 0;
}
