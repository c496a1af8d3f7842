// Inside the platform layer only: shared libraries of the host loaded when they are first needed,
// so that a program that never needs one neither links nor loads it.
#pragma once

#include <string>

namespace plat::host {

// Loads the library by its soname (a library already loaded is found again). Null when it cannot
// be loaded, the loader's reason in *why. A loaded library stays for the life of the process.
void* LoadLibrary(const char* soname, std::string* why);

// The address of the library's symbol; null (the reason in *why) when it has none by that name.
void* FindSymbol(void* library, const char* name, std::string* why);

// Sets fn to the library's function of that name; false (the reason in *why) when it has none.
template <typename Fn>
bool FindFunction(void* library, const char* name, Fn*& fn, std::string* why) {
  fn = reinterpret_cast<Fn*>(FindSymbol(library, name, why));
  return fn != nullptr;
}

}  // namespace plat::host
