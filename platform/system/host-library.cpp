/*
 * Wraps the dynamic loader: one mutex keeps each load or lookup together with its error query.
 */
#include "platform/system/host-library.h"

#include <dlfcn.h>

#include <mutex>

namespace plat::host {
namespace {
std::mutex g_loaderMutex;  // dlerror's text belongs to the thread, but keep the pairs together
}  // namespace

void* LoadLibrary(const char* soname, std::string* why) {
  std::lock_guard<std::mutex> lock(g_loaderMutex);
  // RTLD_NOW makes an unresolved symbol fail here, where it can be reported, rather than at a
  // later call; RTLD_LOCAL keeps the library's symbols from resolving those of others.
  void* lib = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!lib && why) {
    const char* e = dlerror();
    *why = e ? e : std::string(soname) + ": cannot be loaded";
  }
  return lib;
}

void* FindSymbol(void* library, const char* name, std::string* why) {
  if (!library) return nullptr;
  std::lock_guard<std::mutex> lock(g_loaderMutex);
  dlerror();
  void* p = dlsym(library, name);
  if (!p && why) *why = std::string("no ") + name + " in the library";
  return p;
}

}  // namespace plat::host
