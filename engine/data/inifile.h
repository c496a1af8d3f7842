// INI text, plain or LZPK-compressed: the reader and writer of every settings, layout,
// definition and save-state file. Sections and keys are found by the 32-bit hash of their names
// only; two names with one hash are the same name.
#pragma once

#include <cstdint>
#include <string>

#include "platform/files.h"

// Exactly NameHash.
uint32_t IniNameHash(const char* text);

class TIniFile {
 public:
  TIniFile();
  ~TIniFile();
  TIniFile(const TIniFile&) = delete;
  TIniFile& operator=(const TIniFile&) = delete;

  // Reads a file through TDataFile (the current package, else the plain file) and parses it.
  // The path becomes ResolvePath(name), also when the open fails. lowercase: every key hashes
  // from its lowercase copy (lookups must then pass lowercase keys). 1 or 0.
  int Load(const char* name, int lowercase = 0);
  // As Load, for a file that is LZPK or plain text. An LZPK file whose sizes do not fit the
  // file, or whose data does not decode to exactly its text size, fails.
  int LoadPacked(const char* name);
  // As Load and LoadPacked, for a file the game always writes with something in it: an empty one
  // is cut, named in the log as a cut one is, and the load fails.
  int LoadFilled(const char* name);
  int LoadPackedFilled(const char* name);
  // Whether the last Load or LoadPacked found its file but not whole: something there that does
  // not open as a file (a dangling link, a directory), a plain text that does not end with a line
  // end, LF (the file was cut short; its lines are there, the last one as far as it goes), or an
  // LZPK file that does not decode (the load failed). Such a file is a read fault
  // (engine/data/readfault.h), "Error Load INI file %s" with its DataRelativeName, whatever the
  // reader does with it.
  int IsCut() const { return m_bCut; }
  // Write the whole object to its path as plain text, or as LZPK. 1 or 0. Given a batch, the
  // plain text is written whole and flushed beside its place and handed to the batch, which puts
  // it in place with the rest of its unit (a save slot's description).
  int Save(plat::FileBatch* into = nullptr);
  int SavePacked();
  // Closes the object when it has a path and sets the path without reading. 0 for an empty name.
  int SetPath(const char* name);
  const std::string& GetPath() const { return m_Path; }
  // Clear, and the path emptied.
  void Close();
  // Frees every section and key; the path stays.
  void Clear();
  // Deletes every key of the section; the section stays.
  void ClearSection(const char* section);

  // Creates the section and key when missing (at the list ends) or replaces the value. The key
  // hashes from its lowercase copy when lowercase is set. 1, or 0 when memory runs out.
  int SetValue(const char* section, const char* key, const char* value, int lowercase = 0);
  // 1 when both exist, with at most n - 1 characters of the value and a zero in out; else 0 and
  // out untouched.
  int Lookup(const char* section, const char* key, char* out, int n) const;
  void GetString(const char* section, const char* key, const char* def, char* out, int n) const;
  // The whole value, or def when missing.
  std::string GetString(const char* section, const char* key, const char* def = "") const;
  // atoi of the value's first 31 characters, or def when missing.
  void GetInt(const char* section, const char* key, int32_t def, int32_t* out) const;
  // A value of exactly 2n hex digits into n bytes; any other length leaves out unchanged.
  void GetHexBytes(const char* section, const char* key, uint8_t* out, int n) const;
  int SetString(const char* section, const char* key, const char* value);
  int SetInt(const char* section, const char* key, int32_t value);
  // Two uppercase hex digits per byte; nothing when 2n >= 512.
  int SetHexBytes(const char* section, const char* key, const uint8_t* bytes, int n);

  // The text Save writes (tests and the profile writer).
  std::string Text() const;
  // Parses size bytes of INI text into the object (the loaders' parser).
  void Parse(const char* text, uint32_t size);

 private:
  struct Key {
    uint32_t hash;
    char* name;
    char* value;
    Key* next;
  };
  struct Section {
    uint32_t hash;
    char* name;
    Key* keys;
    Section* next;
  };

  static void FreeKeys(Section* s);
  int LoadData(const char* name, int lowercase, int packed, int filled);
  // LoadData, and the log line of a file that is there but not whole.
  int LoadWhole(const char* name, int lowercase, int packed, int filled = 0);
  Section* FindSection(uint32_t hash) const;
  const char* FindValue(const char* section, const char* key) const;

  std::string m_Path;
  Section* m_pSections = nullptr;
  Section* m_pLast = nullptr;
  int32_t m_nPos = 0;
  int m_bLowercase = 0;
  int m_bCut = 0;
};

// Changes one key of an INI file in place, as the system's profile-string writer does: other
// lines, comments and letter case stay; a missing key is added at its section's end, a missing
// section at the file's end. Section and key names match case-insensitively. fullPath is a
// full game path (or a name ResolvePath resolves). 1 or 0.
int WriteProfileString(const char* section, const char* key, const char* value, const char* fullPath);
