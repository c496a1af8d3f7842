// Each shared library as a program outside the game loads it: in a process without SDL, with
// only the host libraries it declares, and showing nothing but its own interface.
#include <cxxabi.h>
#include <dlfcn.h>
#include <elf.h>
#include <gtest/gtest.h>
#include <link.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Whether a library whose file name holds part is loaded in this process.
bool Loaded(const char* part) {
  struct Search {
    const char* part;
    bool found;
  } search{part, false};
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        auto* s = static_cast<Search*>(data);
        if (info->dlpi_name && std::strstr(info->dlpi_name, s->part)) s->found = true;
        return 0;
      },
      &search);
  return search.found;
}

// C++ names demangled; C names as they are.
std::string Demangled(const std::string& name) {
  if (name.compare(0, 2, "_Z") != 0) return name;
  int status = 0;
  char* d = abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status);
  if (status != 0 || !d) return name;
  std::string out(d);
  std::free(d);
  return out;
}

// The symbols the library's dynamic symbol table defines for other objects, read from its file:
// mangled name to demangled name.
std::map<std::string, std::string> DefinedDynamicSymbols(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  const std::vector<char> file((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  std::map<std::string, std::string> out;
  if (file.size() < sizeof(Elf64_Ehdr)) return out;
  Elf64_Ehdr eh;
  std::memcpy(&eh, file.data(), sizeof(eh));
  if (std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 || eh.e_ident[EI_CLASS] != ELFCLASS64) return out;
  if (eh.e_shentsize != sizeof(Elf64_Shdr) || eh.e_shoff > file.size() ||
      (file.size() - eh.e_shoff) / sizeof(Elf64_Shdr) < eh.e_shnum)
    return out;
  std::vector<Elf64_Shdr> sections(eh.e_shnum);
  std::memcpy(sections.data(), file.data() + eh.e_shoff, sizeof(Elf64_Shdr) * eh.e_shnum);
  for (const Elf64_Shdr& s : sections) {
    if (s.sh_type != SHT_DYNSYM || s.sh_link >= sections.size()) continue;
    const Elf64_Shdr& strings = sections[s.sh_link];
    if (s.sh_offset > file.size() || s.sh_size > file.size() - s.sh_offset || strings.sh_offset > file.size() ||
        strings.sh_size > file.size() - strings.sh_offset)
      return out;
    for (size_t i = 0; i < s.sh_size / sizeof(Elf64_Sym); ++i) {
      Elf64_Sym sym;
      std::memcpy(&sym, file.data() + s.sh_offset + i * sizeof(Elf64_Sym), sizeof(sym));
      const int bind = ELF64_ST_BIND(sym.st_info);
      if (sym.st_shndx == SHN_UNDEF || sym.st_name >= strings.sh_size) continue;
      if (bind != STB_GLOBAL && bind != STB_WEAK && bind != STB_GNU_UNIQUE) continue;
      const char* name = file.data() + strings.sh_offset + sym.st_name;
      out[name] = Demangled(name);
    }
  }
  return out;
}

struct Library {
  const char* name;
  const char* path;
  // Every C name and every demangled C++ name of its interface.
  std::set<std::string> exports;
  // Demangled prefixes of the classes it exports whole (their members are not listed one by one).
  std::vector<std::string> classes;
  // Host libraries it must load without.
  std::vector<const char*> without;
};

const std::vector<Library>& Libraries() {
  static const std::vector<Library> libs = {
      {"ombrel",
       OMBREL_LIBRARY,
       {"RLA_Open", "RLA_SaveBitmap", "RLA_GetImagePtr", "RLA_GetAlphaPtr", "RLA_GetZChannelsPtr",
        "RLA_GetWindowSize", "RLA_FreeResource"},
       {},
       {"libSDL2", "libavformat", "libavcodec", "libswscale", "libswresample", "libavutil", "libfreetype",
        "libfontconfig"}},
      {"velmora",
       VELMORA_LIBRARY,
       {"Font_SetSurface", "Font_SetScreenPitch", "Font_SetRGBMask", "Font_SetClipRect", "Font_LogBlends", "MP3Open",
        "MP3Close", "MP3GetState", "MP3Rewind", "MP3SetPosition", "Mp3SetBufferSize", "Mp3LoadBuffer",
        "TFont12::LoadFont(char const*)", "TFont16::LoadFont(char const*)", "TFont20::LoadFont(char const*)",
        "TFont32::LoadFont(char const*)"},
       {"TFont12::", "TFont16::", "TFont20::", "TFont32::"},
       {"libSDL2", "libavformat", "libavcodec", "libfreetype", "libfontconfig"}},
      {"tessaly",
       TESSALY_LIBRARY,
       {"fnIsGBCode(char const*)", "fnIsBig5Code(char const*)", "fnIsNumber(char const*)", "fnIsLetter(char const*)",
        "fnIsASCII(char const*)", "fnInitLanguage()", "fnExitLanguage()", "fnBig5ToGb(char*)", "fnGbToBig5(char*)",
        "fnOpenSystemFont(char const*, int, int)", "fnCloseSystemFont(void*)", "fnTestHideResource(int, int)",
        "fnTestLoadedTable(int, unsigned int*)"},
       {},
       {"libSDL2", "libavformat", "libavcodec"}},
  };
  return libs;
}

// Symbols the linker itself may define in any shared object.
bool LinkerMade(const std::string& name) {
  return name == "_edata" || name == "_end" || name == "__bss_start" || name == "_init" || name == "_fini";
}

TEST(ExportsTest, EachLibraryLoadsWithoutSdlAndShowsOnlyItsInterface) {
  ASSERT_FALSE(Loaded("libSDL2")) << "this test program must not load SDL itself";
  for (const Library& lib : Libraries()) {
    SCOPED_TRACE(lib.name);
    void* handle = dlopen(lib.path, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    for (const char* host : lib.without) EXPECT_FALSE(Loaded(host)) << host << " came with " << lib.name;

    const std::map<std::string, std::string> symbols = DefinedDynamicSymbols(lib.path);
    ASSERT_FALSE(symbols.empty()) << "no dynamic symbols read from " << lib.path;
    std::set<std::string> found;
    for (const auto& [mangled, demangled] : symbols) {
      if (LinkerMade(mangled)) continue;
      bool ours = lib.exports.count(demangled) > 0;
      for (const std::string& prefix : lib.classes) ours = ours || demangled.compare(0, prefix.size(), prefix) == 0;
      EXPECT_TRUE(ours) << "exports " << demangled;
      if (lib.exports.count(demangled)) {
        found.insert(demangled);
        EXPECT_NE(dlsym(handle, mangled.c_str()), nullptr) << demangled;
      }
    }
    for (const std::string& name : lib.exports) EXPECT_TRUE(found.count(name)) << "does not export " << name;
    dlclose(handle);
  }
}

}  // namespace
