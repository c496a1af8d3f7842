// Files: where a game path becomes a host path, and every file operation of the game and its
// libraries, each taking a game path through HostPath (so no caller can step outside the root).
//
// Game paths keep their Windows form: backslashes (or slashes), any letter case. With a root set,
// HostPath maps one onto the Linux file system: a path that begins with the root directory is
// mapped below it, a relative path below the current directory; every component is matched
// exactly or else ASCII-case-insensitively against its directory's entries, and a component that
// does not exist keeps its spelling (so a created file lands where a later lookup finds it).
//
// Confinement: with a root set, a path with a ".." component, a drive ("X:") or an absolute host
// path outside the root is refused; the result is then empty and the caller fails as for a
// missing file. Without a root (the shared libraries used by another program) a path is the
// caller's host path and is used as it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// The game's root directory on the host (absolute, no trailing slash); empty: no root.
void SetRootDir(std::string_view hostDir);
std::string RootDir();

// The directory that holds the running program.
std::string ProgramDir();
// A host directory made absolute against the current directory (an absolute one as it is).
std::string AbsoluteHostDir(std::string_view hostDir);

std::optional<std::string> HostPath(std::string_view gamePath);

// How a file written beside its place went in: in place with its directory flushed after;
// refused, with nothing moved; or in place but its directory's flush failed (an I/O error), so
// that a power cut may still undo the placement.
enum class Placed { Done, Refused, Unflushed };

// One open regular file, closed with its owner. Reads and writes move what they can and return
// the count (short at the end of the file or on an error).
class File {
 public:
  enum class From { Begin, Current, End };

  File() = default;
  ~File() { Close(); }
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // An existing regular file for reading (a directory or device is no file). Closes what was
  // open first. False when it cannot be opened or the path is refused.
  bool OpenRead(std::string_view gamePath);
  // Creates the file, or cuts an existing one to length 0, for writing and reading back.
  bool Create(std::string_view gamePath);
  // Writes a file whole or not at all: the bytes go to a new file beside gamePath (its name with
  // ".tmp" after it), which Commit puts in gamePath's place only when every write got there
  // whole. The file beside is always made new: a leftover of that name (a file, a link, an empty
  // directory) is removed first and never followed; one that cannot be removed refuses the
  // write. Closing it (or its owner's end) without Commit removes it, so the old file stays.
  bool CreateBeside(std::string_view gamePath);
  // Closes a file of CreateBeside and puts it in place (exchanged with the old file, which is
  // then removed). False, with the old file as it was and the new one removed, when a write fell
  // short or it could not be put there; false for any other file. Nothing is forced to the disk:
  // for files the game rewrites often and drops at every load.
  bool Commit();
  // As Commit, for a file that must outlive the session: its bytes are flushed to the disk before
  // it is put in place, and its directory after. False too when the directory's flush failed:
  // the new file is then in place, and a power cut may undo that.
  [[nodiscard]] bool CommitFlushed();
  bool IsOpen() const { return m_fd >= 0; }
  // A write fell short since the file was opened.
  bool WroteShort() const { return m_bShort; }
  void Close();

  size_t Read(void* buffer, size_t n);
  size_t Write(const void* buffer, size_t n);
  // Reads at a file offset; the position stays.
  size_t ReadAt(uint64_t offset, void* buffer, size_t n);
  // The new position, or -1 (closed, or before the beginning; the position then stays).
  int64_t Seek(int64_t offset, From from);
  // The file's size now; -1 when closed.
  int64_t Size() const;
  // Cuts the file to size bytes (or lengthens it with zeros); the position stays.
  bool SetSize(uint64_t size);

 private:
  friend class FileBatch;
  bool OpenForWriting(std::string_view gamePath, std::string_view nameForFaults, int flags);
  // A file of CreateBeside closed, its bytes flushed to the disk, kept beside its place for Place.
  // False (and the file removed) when a write fell short, the flush or the close failed.
  bool Seal();
  // A sealed file put in its place, its directory flushed after. Refused when it could not be put
  // there: the file beside is removed, or, with keepBeside, left whole beside its place and
  // forgotten; Unflushed when it is in place but the flush failed.
  [[nodiscard]] Placed Place(bool keepBeside = false);
  // A sealed file left whole beside its place and forgotten (nothing removed).
  void KeepBeside();

  int m_fd = -1;
  bool m_bShort = false;     // a write fell short
  int64_t m_nRoomLeft = -1;  // bytes a full disk still takes (test support); -1: no limit
  std::string m_Beside;      // the file being written by CreateBeside; empty: none
  std::string m_Target;      // and the file it takes the place of
  bool m_bSealed = false;    // closed and flushed beside its place, waiting for Place
};

// Files written whole beside their places that go in together, as one unit: each is flushed to
// the disk and kept beside its place when it is added, its name beside flushed in its directory,
// so that a failure at any file leaves every old one as it was; PutInPlace then puts them in
// place one after another, in the order they were added, each directory flushed after its file.
// What was added and never handed to PutInPlace goes with the batch.
class FileBatch {
 public:
  FileBatch() = default;
  FileBatch(const FileBatch&) = delete;
  FileBatch& operator=(const FileBatch&) = delete;

  // Takes a file of CreateBeside (the file is left closed). False, with the file removed, when a
  // write fell short, it could not be flushed or its directory's flush failed; false for any
  // other file.
  [[nodiscard]] bool Add(File& file);
  // What became of the batch: Done when every file is in place with its directory flushed.
  // Otherwise the file that was refused, or is in place with its directory's flush failed, and
  // how: those before it are in place, and the rest stay whole and flushed beside their places
  // (a refused one too), for the owner of the unit to put in later (a unit half in place is
  // never left without the files that finish it). The batch is empty afterwards either way.
  struct Put {
    Placed placed = Placed::Done;
    std::string file;  // as CreateBeside had it; empty when Done
  };
  [[nodiscard]] Put PutInPlace();
  size_t Count() const { return m_files.size(); }

 private:
  std::vector<File> m_files;
};

// Tests: every file written under the name (its last component, any letter case; for
// CreateBeside the file it takes the place of) takes only its first bytes bytes, as on a full
// disk, and its later writes fall short. GAME_DISK_FULL=NAME:BYTES sets the same for a run.
// ClearTestDiskFull ends it.
void SetTestDiskFull(std::string_view name, uint64_t bytes);
void ClearTestDiskFull();
// Tests: every placement of a file under the name (the name it takes; its last component, any
// letter case), by a batch, a commit or RenameFile, is refused as an I/O error would refuse it,
// with nothing moved; with times above 0 only the next so many (a disk that refuses a while).
// ClearTestRefusePlace ends it.
void SetTestRefusePlace(std::string_view name, int times = -1);
void ClearTestRefusePlace();
// Tests: a directory flush fails with the error given (EIO, as a failing disk fails it; EINVAL
// or ENOTSUP, as a file system that cannot flush a directory at all answers), with nothing
// flushed: only the nth from now (1: the next one), or with nth 0 every one. It is traced as a
// flush that ran. ClearTestDirFlushError ends it.
void SetTestDirFlushError(int error, int nth = 1);
void ClearTestDirFlushError();

// Tests: while on, the steps that bring written files to the disk and in place are recorded in
// order, one line each: "flush NAME" (a file's bytes forced to the disk), "place NAME" (a file
// put in its place) and "flush dir NAME" (a directory's entries forced to the disk), NAME the
// host path below the root ("Save/s1/Save1.dat.tmp"; "." for the root), or the whole host path
// outside it.
// TakeTestFileTrace returns the lines so far and empties the record; SetTestFileTrace(false)
// ends it.
// GAME_KILL_AFTER="STEP NAME" ends the process at once (exit code 9) right after the step of
// that line ("place Save1.dat", "flush GameSave.ini.tmp"; NAME the file's last component, any
// letter case), as a kill or a power cut would, with nothing after it done.
void SetTestFileTrace(bool on);
std::vector<std::string> TakeTestFileTrace();

enum class PathKind { Missing, File, Directory, Other };

// What is at a path, links followed. Missing when the path is refused.
PathKind KindOf(std::string_view gamePath);

struct DirEntry {
  std::string name;  // as the directory spells it
  PathKind kind;     // links followed; a dangling link is Other
  uint64_t size;     // of a file; 0 for the rest
};

// Whether the path itself is a regular file (a link is not followed: a link is none).
bool IsPlainFile(std::string_view gamePath);
// Whether anything is at the path itself: a file, a directory, a link (a dangling one too).
bool Present(std::string_view gamePath);

// The entries of a directory but "." and "..", in the host's order. False when it cannot be read.
bool ListDir(std::string_view gameDir, std::vector<DirEntry>* entries);

// True when the directory exists afterwards (made now or before).
bool MakeDir(std::string_view gameDir);
// As MakeDir, for a directory that must outlive the session: one made now is flushed in its
// parent, so that a power cut cannot lose it with what goes into it. False too when that flush
// failed (the directory is then there).
[[nodiscard]] bool MakeDirFlushed(std::string_view gameDir);
// The directory's entries forced to the disk (a file put in place or removed there stays so).
// False when the flush failed (an I/O error; a directory that cannot be opened); a file system
// that cannot flush a directory at all (EINVAL, ENOTSUP) gives true, keeping its entries as well
// as it can.
[[nodiscard]] bool FlushDir(std::string_view gameDir);
// Removes a file (or link); false when nothing was removed.
bool RemoveFile(std::string_view gamePath);
// Removes an empty directory; one that still holds entries stays (false).
bool RemoveDir(std::string_view gameDir);
// Copies a regular file's bytes over a new or existing file, written beside it and put in its
// place only when whole. False when it could not be read or written whole (an existing target
// then stays as it was).
bool CopyFile(std::string_view fromPath, std::string_view toPath);
// Renames a file, replacing one that is there already.
bool RenameFile(std::string_view fromPath, std::string_view toPath);
// A regular file's last-change time in nanoseconds since the epoch; false when there is none.
bool FileTime(std::string_view gamePath, int64_t* ns);
// Stamps a regular file with that time (a copy takes its source's). False when it cannot.
bool SetFileTime(std::string_view gamePath, int64_t ns);

// How many changes were made to files and directories through this layer since the process
// started: every file created or cut, every write, removal, copy, rename and time stamp, every
// directory made or removed, each counted once it is done (also one that failed). A reader that
// keeps a copy of a file knows the file is still what it read while the count has not moved.
uint64_t FileChanges();

// Read-only memory-mapped files: the whole of a regular file mapped into memory, shared with
// other readers, for as long as the object lives.
class MappedFile {
 public:
  // Null when the file cannot be opened, is not a regular file, is empty (nothing to map) or
  // the mapping fails.
  static std::unique_ptr<MappedFile> Open(std::string_view gamePath);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  const uint8_t* Data() const { return m_data; }
  size_t Size() const { return m_size; }

 private:
  MappedFile(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  const uint8_t* m_data;
  size_t m_size;
};

// Single-instance check: takes an exclusive lock on a lock file under the root. Returns false
// when another process holds it. The lock is held until the process ends.
bool TakeInstanceLock();

}  // namespace plat
