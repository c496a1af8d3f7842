// The main data package \Data\Main.dat: some files of the tree move into it, so that the game
// reads them from the package while the rest stay plain files.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/sample/sample.h"
#include "tools/writers/pack_writer.h"

namespace {

// Keys as the package set looks them up: below the root, without the leading backslash.
const char* const kPackedFiles[] = {
    "ini\\Message\\Message.ini",
};

}  // namespace

SAMPLE_STEP(MainPackage, 90) {
  std::vector<writers::PackFile> files;
  for (const char* key : kPackedFiles) {
    const std::string host = ctx.Path(key);
    std::ifstream in(host, std::ios::binary);
    if (!in) return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    files.emplace_back(key, bytes.str());
    in.close();
    std::error_code ec;
    if (!std::filesystem::remove(host, ec)) return false;
  }
  const std::string pack = writers::BuildPack(files);
  return ctx.WriteFile("\\Data\\Main.dat", pack.data(), pack.size());
}
