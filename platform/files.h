// Where a game path becomes a host path.
//
// Game paths keep their Windows form: backslashes (or slashes), any letter case. HostPath maps
// one onto the Linux file system: a path that begins with the root directory is mapped below it,
// a relative path below the current directory; every component is matched exactly or else
// ASCII-case-insensitively against its directory's entries, and a component that does not exist
// keeps its spelling (so a created file lands where a later lookup finds it).
//
// Confinement: a path with a ".." component, a drive ("X:") or an absolute host path outside the
// root is refused; the result is then empty and the caller fails as for a missing file.
//
// Without a root (a library used outside the game) there is nothing to map or to confine: the
// path is a host path and comes back as it is.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace plat {

// The game's root directory on the host (absolute, no trailing slash).
void SetRootDir(std::string_view hostDir);
std::string RootDir();

// The directory that holds the running program.
std::string ProgramDir();

std::optional<std::string> HostPath(std::string_view gamePath);

// Single-instance check: takes an exclusive lock on a lock file under the root. Returns false
// when another process holds it. The lock is held until the process ends.
bool TakeInstanceLock();

}  // namespace plat
