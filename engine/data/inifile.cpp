/*
 * Holds an INI file as a linked list of sections, each with a linked list of keys, and moves it
 * between that form and text. The loaders resolve the path, read the bytes, unpack them if needed
 * and hand them to Parse, which stores each entry through SetValue. Readers go through FindValue,
 * by hash alone. Both lists keep insertion order, and Text walks them in that order for the two
 * save routines. A path must have been set, by a load or SetPath, before a save can succeed.
 */
#include "engine/data/inifile.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/data/datafile.h"
#include "engine/data/file.h"
#include "engine/data/lzo.h"
#include "engine/data/paths.h"
#include "engine/data/readfault.h"
#include "platform/ascii.h"
#include "platform/bytes.h"
#include "platform/files.h"

namespace {

using plat::Le32;
using plat::PutLe32;

// Four bytes of "LZPK", then the packed size at offset 4 and the text size at offset 8. SavePacked
// writes this layout and LoadData reads it back.
constexpr uint32_t kLzpkHeader = 12;

// The copy comes from malloc, so its owner must release it with free, as FreeKeys and Clear do.
// Null when memory runs out.
char* Dup(const char* s) {
  size_t n = std::strlen(s);
  char* p = static_cast<char*>(std::malloc(n + 1));
  if (p) std::memcpy(p, s, n + 1);
  return p;
}

// Init and [Init] name one section.
std::string Bracketed(const char* section) {
  // A null section becomes "[]".
  if (!section) section = "";
  // A name that already starts with a bracket is taken as it stands, even with text behind the
  // closing one. Parse stores such lines whole, so the section line "[Init] x" is found as "[Init]
  // x" and not as "Init".
  if (section[0] == '[') return section;
  return std::string("[") + section + "]";
}

// Plain ranges instead of isalnum keep the answer independent of the locale; bytes from 128 up are
// not alphanumeric.
bool IsAsciiAlnum(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// atoi: leading blanks, a sign, digits up to the first other character; saturates like the
// system's atoi instead of overflowing.
int32_t AtoI(const char* s) {
  while (*s == ' ' || (*s >= '\t' && *s <= '\r')) ++s;
  bool neg = false;
  if (*s == '+' || *s == '-') neg = *s++ == '-';
  int64_t v = 0;
  for (; *s >= '0' && *s <= '9'; ++s) {
    v = v * 10 + (*s - '0');
    // Held at 2147483648, one past INT32_MAX, so that the next v * 10 + 9 cannot overflow 64 bits
    // and a negated value can still reach INT32_MIN exactly.
    if (v > int64_t{INT32_MAX} + 1) v = int64_t{INT32_MAX} + 1;
  }
  if (neg) return static_cast<int32_t>(-v);
  return v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v);
}

// Written whole beside the old file and put in its place only then: a write that stops half way
// leaves the old file as it was.
int WriteAll(const std::string& path, const uint8_t* a, uint32_t na, const uint8_t* b, uint32_t nb,
             plat::FileBatch* into = nullptr) {
  TFile f;
  f.CreateWhole(path.c_str());
  f.Write(a, na);
  if (nb) f.Write(b, nb);
  return into ? f.CommitInto(*into) : f.Commit();
}

}  // namespace

// Null hashes as the empty string.
uint32_t IniNameHash(const char* text) { return NameHash(text ? text : ""); }

TIniFile::TIniFile() = default;

TIniFile::~TIniFile() { Clear(); }

void TIniFile::FreeKeys(Section* s) {
  for (Key* k = s->keys; k;) {
    // The link and the strings must be taken from the key before it is deleted.
    Key* next = k->next;
    std::free(k->name);
    std::free(k->value);
    delete k;
    k = next;
  }
  s->keys = nullptr;
}

void TIniFile::Clear() {
  for (Section* s = m_pSections; s;) {
    FreeKeys(s);
    Section* next = s->next;
    std::free(s->name);
    delete s;
    s = next;
  }
  m_pSections = m_pLast = nullptr;
}

void TIniFile::Close() {
  Clear();
  m_Path.clear();
}

// An object that has no path yet keeps its sections, so one filled through SetValue or Parse can
// be given a path and then saved.
int TIniFile::SetPath(const char* name) {
  if (!name || !*name) return 0;
  if (!m_Path.empty()) Close();
  m_Path = ResolvePath(name);
  return 1;
}

// Returns the first match in list order. SetValue looks here before it adds a section, so a
// section that appears twice in a file ends up as one.
TIniFile::Section* TIniFile::FindSection(uint32_t hash) const {
  for (Section* s = m_pSections; s; s = s->next)
    if (s->hash == hash) return s;
  return nullptr;
}

// The emptied section keeps its place in the list, so keys set later are saved where the old ones
// were. A section that does not exist is not created.
void TIniFile::ClearSection(const char* section) {
  Section* s = FindSection(IniNameHash(Bracketed(section).c_str()));
  if (s) FreeKeys(s);
}

int TIniFile::SetValue(const char* section, const char* key, const char* value, int lowercase) {
  if (!key) return 0;
  if (!value) value = "";
  const std::string name = Bracketed(section);
  const uint32_t sh = IniNameHash(name.c_str());
  // Only the hash is made from the lowercase copy; the stored name keeps the caller's spelling,
  // and that is what Text writes.
  const uint32_t kh = lowercase ? IniNameHash(plat::LowerAscii(key).c_str()) : IniNameHash(key);
  Section* s = FindSection(sh);
  if (!s) {
    s = new (std::nothrow) Section{sh, Dup(name.c_str()), nullptr, nullptr};
    if (!s) return 0;
    if (!s->name) {
      delete s;
      return 0;
    }
    // m_pLast makes appending direct and must point at the final section, or be null when the list
    // is empty. Clear resets both pointers together for this reason.
    if (m_pLast) m_pLast->next = s;
    else m_pSections = s;
    m_pLast = s;
  }
  Key* last = nullptr;
  for (Key* k = s->keys; k; k = k->next) {
    if (k->hash == kh) {
      // The new copy is made before the old value is freed: if memory runs out the old value
      // stays, and value may even point into the string being replaced.
      char* v = Dup(value);
      if (!v) return 0;
      std::free(k->value);
      k->value = v;
      return 1;
    }
    last = k;
  }
  Key* k = new (std::nothrow) Key{kh, Dup(key), Dup(value), nullptr};
  if (!k) return 0;
  // One of the two copies may have succeeded; free accepts null, so both are released alike. A
  // section created above stays in the list, empty.
  if (!k->name || !k->value) {
    std::free(k->name);
    std::free(k->value);
    delete k;
    return 0;
  }
  if (last) last->next = k;
  else s->keys = k;
  return 1;
}

// The pointer belongs to the object: it is good only until the key is set again or its section is
// cleared. The key is hashed exactly as passed.
const char* TIniFile::FindValue(const char* section, const char* key) const {
  if (!key) return nullptr;
  Section* s = FindSection(IniNameHash(Bracketed(section).c_str()));
  if (!s) return nullptr;
  const uint32_t kh = IniNameHash(key);
  for (Key* k = s->keys; k; k = k->next)
    if (k->hash == kh) return k->value;
  return nullptr;
}

int TIniFile::Lookup(const char* section, const char* key, char* out, int n) const {
  const char* v = FindValue(section, key);
  if (!v) return 0;
  // With no buffer the call only tells whether the key exists.
  if (out && n > 0) {
    size_t len = std::strlen(v);
    // One byte is kept for the terminator: with n = 4 the value "hello" gives "hel".
    if (len > static_cast<size_t>(n - 1)) len = static_cast<size_t>(n - 1);
    std::memcpy(out, v, len);
    out[len] = 0;
  }
  return 1;
}

void TIniFile::GetString(const char* section, const char* key, const char* def, char* out, int n) const {
  if (Lookup(section, key, out, n)) return;
  if (!out || n <= 0) return;
  if (!def) def = "";
  size_t len = std::strlen(def);
  if (len > static_cast<size_t>(n - 1)) len = static_cast<size_t>(n - 1);
  // memmove, because def may overlap out, as when a caller passes the buffer's present text as its
  // own default.
  std::memmove(out, def, len);
  out[len] = 0;
}

std::string TIniFile::GetString(const char* section, const char* key, const char* def) const {
  const char* v = FindValue(section, key);
  return v ? v : def ? def : "";
}

void TIniFile::GetInt(const char* section, const char* key, int32_t def, int32_t* out) const {
  if (!out) return;
  char buf[32];
  if (Lookup(section, key, buf, sizeof(buf))) *out = AtoI(buf);
  else *out = def;
}

void TIniFile::GetHexBytes(const char* section, const char* key, uint8_t* out, int n) const {
  char buf[512];
  if (!out || n <= 0 || !Lookup(section, key, buf, sizeof(buf))) return;
  // A value longer than buf arrives cut to 511 characters, an odd length that can never equal 2n,
  // so it is refused and not half read.
  if (std::strlen(buf) != static_cast<size_t>(n) * 2) return;
  auto nibble = [](char c) { return (c >= '0' && c <= '9') ? c - '0' : static_cast<unsigned char>(c) - 55; };
  for (int i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(nibble(buf[2 * i]) * 16 + nibble(buf[2 * i + 1]));
}

int TIniFile::SetString(const char* section, const char* key, const char* value) {
  return SetValue(section, key, value, 0);
}

int TIniFile::SetInt(const char* section, const char* key, int32_t value) {
  // The longest number, -2147483648, takes 11 characters and a terminator.
  char buf[16];
  std::snprintf(buf, sizeof(buf), "%d", value);
  return SetValue(section, key, buf, 0);
}

int TIniFile::SetHexBytes(const char* section, const char* key, const uint8_t* bytes, int n) {
  if (!bytes || n < 0 || n * 2 >= 512) return 0;
  static const char kHex[] = "0123456789ABCDEF";
  char buf[512];
  for (int i = 0; i < n; ++i) {
    buf[2 * i] = kHex[bytes[i] >> 4];
    buf[2 * i + 1] = kHex[bytes[i] & 15];
  }
  // The largest block accepted is 255 bytes: 510 digits and this zero, which still fits the buffer
  // GetHexBytes reads into.
  buf[2 * n] = 0;
  return SetValue(section, key, buf, 0);
}

// Adds to what the object already holds: a key met again replaces the earlier value. Keys ahead of
// the first section line go to [Default].
void TIniFile::Parse(const char* text, uint32_t size) {
  if (!text) return;
  // The parser cuts lines in place; two zero bytes stand behind the text.
  std::vector<char> buf(size_t{size} + 2, 0);
  std::memcpy(buf.data(), text, size);
  char* b = buf.data();
  std::string current = "[Default]";
  const int32_t s = static_cast<int32_t>(size);
  m_nPos = 0;
  while (m_nPos < s) {
    int32_t start = m_nPos;
    int32_t e = start;
    while (e < s && b[e] != '\r') ++e;
    // On a last line without CR, e equals size and this zero lands in the padding.
    b[e] = 0;
    // For "a=1\r\nb=2" the first CR is at 3, so the next line starts at 5. A lone LF does not end
    // a line.
    m_nPos = e + 2;  // the byte after CR is skipped whatever it is
    char* line = b + start;
    const unsigned char c = static_cast<unsigned char>(line[0]);
    // Lines that start with anything else, such as blank lines or ";" comments, are dropped and so
    // do not come back in a save.
    if (IsAsciiAlnum(c)) {
      // The first "=" splits the line: "a=b=c" is key "a" with value "b=c". Blanks are kept, so "a
      // = 1" has the key "a " with its trailing blank. Without "=" the value is empty.
      char* eq = std::strchr(line, '=');
      const char* value = "";
      if (eq) {
        *eq = 0;
        value = eq + 1;
      }
      SetValue(current.c_str(), line, value, m_bLowercase);
    } else if (c == '[') {
      current = line;  // text behind the closing bracket stays part of the name
    }
  }
  m_nPos = 0;
}

int TIniFile::LoadData(const char* name, int lowercase, int packed, int filled) {
  m_bCut = 0;
  if (!name || !*name) return 0;
  // Sections are dropped only when a path was set; otherwise the file's keys are merged into those
  // already held.
  if (!m_Path.empty()) Close();
  m_Path = ResolvePath(name);
  // From here on the file is there: a failure to read it whole is damage.
  const auto cut = [this] {
    m_bCut = 1;
    return 0;
  };
  TDataFile f;
  // Something that is there and does not open as a file (a dangling link, a directory) is one
  // that cannot be read.
  if (!f.Open(name)) return plat::Present(m_Path) ? cut() : 0;
  const int32_t size = f.GetSize();
  if (size < 0) return cut();
  // Parse takes no such argument and reads the setting from this field.
  m_bLowercase = lowercase;
  if (filled && size == 0) return cut();
  if (packed && size >= 4) {
    uint8_t head[kLzpkHeader];
    if (f.Read(head, 4) != 4) return cut();
    if (std::memcmp(head, "LZPK", 4) == 0) {
      // A file of 4 to 11 bytes that starts with the mark fails here, so the subtraction of the
      // header size below cannot wrap.
      if (f.Read(head + 4, 8) != 8) return cut();
      const uint32_t p = Le32(head + 4);
      const uint32_t t = Le32(head + 8);
      // LZO1X makes fewer than 256 bytes of one input byte: a larger text size is damage.
      if (p > static_cast<uint32_t>(size) - kLzpkHeader || t > INT32_MAX || uint64_t{t} > uint64_t{p} * 256)
        return cut();
      TMemBlock in, text;
      // Running out of memory says nothing about the file, so it fails without marking it cut.
      if (!in.Alloc(p) || !text.Alloc(t + 2)) return 0;
      if (f.Read(in.Data(), p) != p) return cut();
      if (!LzoDecompress(in.Data(), p, text.Data(), t, t)) return cut();
      Parse(reinterpret_cast<const char*>(text.Data()), t);
      m_bLowercase = 0;
      return 1;
    }
    // The four bytes read for the mark belong to the plain text, which has to be read from its
    // start.
    f.Seek(0, 0);
  }
  TMemBlock buf;
  if (!buf.Alloc(static_cast<uint32_t>(size) + 2)) return 0;
  if (f.Read(buf.Data(), static_cast<uint32_t>(size)) != static_cast<uint32_t>(size)) return cut();
  const char* text = reinterpret_cast<const char*>(buf.Data());
  // Only marked: the text is still parsed and the load returns 1. An empty file is not marked
  // here.
  if (size > 0 && text[size - 1] != '\n') m_bCut = 1;  // the last line has no line end
  Parse(text, static_cast<uint32_t>(size));
  m_bLowercase = 0;
  return 1;
}

int TIniFile::LoadWhole(const char* name, int lowercase, int packed, int filled) {
  const int ok = LoadData(name, lowercase, packed, filled);
  // LoadData resets the flag first, so it speaks of this load alone, and a null name never gets
  // this far with it set. The fault is reported even when the load succeeded.
  if (m_bCut) ReadFault("INI", DataRelativeName(name));
  return ok;
}

int TIniFile::Load(const char* name, int lowercase) { return LoadWhole(name, lowercase, 0); }

int TIniFile::LoadPacked(const char* name) { return LoadWhole(name, 0, 1); }

int TIniFile::LoadFilled(const char* name) { return LoadWhole(name, 0, 0, 1); }

int TIniFile::LoadPackedFilled(const char* name) { return LoadWhole(name, 0, 1, 1); }

std::string TIniFile::Text() const {
  std::string t;
  for (Section* s = m_pSections; s; s = s->next) {
    t += s->name;
    t += "\r\n";
    for (Key* k = s->keys; k; k = k->next) {
      t += k->name;
      t += '=';
      t += k->value;
      t += "\r\n";
    }
    // The blank line between sections is for readers; Parse skips it.
    t += "\r\n";
  }
  return t;
}

int TIniFile::Save(plat::FileBatch* into) {
  if (m_Path.empty()) return 0;
  const std::string t = Text();
  return WriteAll(m_Path, reinterpret_cast<const uint8_t*>(t.data()), static_cast<uint32_t>(t.size()), nullptr, 0,
                  into);
}

int TIniFile::SavePacked() {
  if (m_Path.empty()) return 0;
  const std::string t = Text();
  // Keeps the text size within the INT32_MAX that LoadData accepts.
  if (t.size() > INT32_MAX / 2) return 0;
  // Room for LZO's worst case: incompressible text grows a little.
  TMemBlock out;
  if (!out.Alloc(static_cast<uint32_t>(LzoWorstCase(t.size())))) return 0;
  const size_t p = LzoCompress(reinterpret_cast<const uint8_t*>(t.data()), t.size(), out.Data());
  if (p == 0) return 0;
  uint8_t head[kLzpkHeader];
  std::memcpy(head, "LZPK", 4);
  PutLe32(head + 4, static_cast<uint32_t>(p));
  PutLe32(head + 8, static_cast<uint32_t>(t.size()));
  return WriteAll(m_Path, head, kLzpkHeader, out.Data(), static_cast<uint32_t>(p));
}
