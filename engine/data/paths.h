// The two process-wide path strings (the root and the current data directory), the name
// hashes that key packages and INI files, and small helpers that several loaders share.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// RootPath: the program's directory, no trailing backslash, held by the file layer as its root
// (plat::RootDir), so the game and its libraries share one. SetRootPath cuts the text at its
// last backslash (the first character is never examined) and logs "RootPath = %s".
void SetRootPath(std::string_view text);
std::string GetRootPath();

// DataDir: root-relative, beginning and ending with a backslash. Returns the new value when a
// backslash had to be appended, else nullptr (the directory is set all the same).
const char* SetDataDir(std::string_view dir);
std::string GetDataDir();

// Full path of a name: "\x" is below the root, a full path ("C:x", or "/x" as the host's root
// path is written) stays as it is, else root + DataDir + name.
std::string ResolvePath(std::string_view name);
// The key under which the sound and resource libraries store a name: "\x" as is, else DataDir + name.
std::string DataRelativeName(std::string_view name);
// The lowercased package key of a name (no leading backslash).
std::string PackRelativeName(std::string_view name);
// The same name below the drive root "C:".
std::string CdPath(std::string_view name);

// Whether the file at this full (game-form) path exists.
int FileExists(std::string_view fullPath);

uint32_t NameHash(std::string_view text);
uint32_t NameHash2(std::string_view text);

// Walk.mpc, 3 -> WalkS03.mpc; WalkS03.mpc, 12 -> WalkS12.mpc. 0 for an empty name.
int MakeNumberedFileName(std::string& name, int16_t n);

// Deletes every file matching RootPath + dir + "\" + name + "." + ext; subdirectories stay.
void DeleteDirFiles(std::string_view dir, std::string_view name, std::string_view ext);
// Empties dir and removes it when it is empty (no subdirectories); the current directory stays.
void RemoveDataDir(std::string_view dir);

// Tints count 16-bit screen pixels in place by a 5-5-5 colour and a level (0..31), add (the
// saturation, -31..31) added to each channel first; the first pixel of every stride-wide row
// keeps its colour. Returns 1.
int TintPixels16(uint16_t* pixels, int count, uint8_t level, int add, uint16_t colour, int stride);

// "r,g,b" into out[0..2]; parts that are missing leave their bytes as they were.
void ParseByteTriple(const char* text, uint8_t out[3]);
