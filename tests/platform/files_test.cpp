#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "tests/support/test_support.h"

using testing_support::TempDir;

class HostPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tree.WriteFile("Data/Map/Town.MAP", "m");
    tree.WriteFile("ini/UI/YesNo/Window.ini", "w");
    tree.WriteFile("Save/Game/a.txt", "a");
    plat::SetRootDir(tree.path());
  }
  void TearDown() override {
    plat::ClearTestDirFlushError();
    plat::SetRootDir("");
  }
  TempDir tree;
};

TEST_F(HostPathTest, MapsComponentsCaseInsensitively) {
  const std::string& r = tree.path();
  struct Case {
    std::string game, host;
  } cases[] = {
      {r + "\\data\\map\\town.map", r + "/Data/Map/Town.MAP"},
      {r + "\\DATA\\\\MAP\\Town.map", r + "/Data/Map/Town.MAP"},  // doubled separators fold
      {r + "/ini/ui/yesno/WINDOW.INI", r + "/ini/UI/YesNo/Window.ini"},
      {r + "\\Save\\Game\\new.txt", r + "/Save/Game/new.txt"},      // a new file keeps its spelling
      {r + "\\save\\GAME\\New\\x.ini", r + "/Save/Game/New/x.ini"},  // below an existing spelling
      {r, r},
  };
  for (const auto& c : cases) {
    auto host = plat::HostPath(c.game);
    ASSERT_TRUE(host.has_value()) << c.game;
    EXPECT_EQ(*host, c.host) << c.game;
  }
}

TEST_F(HostPathTest, RefusesNamesThatLeaveTheRoot) {
  const std::string& r = tree.path();
  const std::string refused[] = {
      r + "\\..\\x",
      r + "\\Data\\..\\..\\etc\\passwd",
      r + "\\Data\\C:\\x",
      "C:\\Data\\x.map",
      "/etc/passwd",
      "..\\x",
      "\\Data\\x",  // rooted but not under the root
  };
  for (const auto& p : refused) EXPECT_FALSE(plat::HostPath(p).has_value()) << p;
}

TEST_F(HostPathTest, RelativeNamesResolveAgainstTheCurrentDirectory) {
  auto host = plat::HostPath("Game.ini");
  ASSERT_TRUE(host.has_value());
  EXPECT_EQ(*host, "Game.ini");
  // A root that is only a prefix of another directory's name does not match it.
  EXPECT_FALSE(plat::HostPath(tree.path() + "x\\a").has_value());
}

namespace {

std::string ReadAll(const std::string& gamePath) {
  plat::File f;
  if (!f.OpenRead(gamePath)) return "<none>";
  std::string s(static_cast<size_t>(f.Size()), '\0');
  s.resize(f.Read(s.data(), s.size()));
  return s;
}

bool WriteAll(const std::string& gamePath, const std::string& bytes) {
  plat::File f;
  return f.Create(gamePath) && f.Write(bytes.data(), bytes.size()) == bytes.size();
}

const plat::DirEntry* Find(const std::vector<plat::DirEntry>& entries, const std::string& name) {
  auto it = std::find_if(entries.begin(), entries.end(), [&](const plat::DirEntry& e) { return e.name == name; });
  return it == entries.end() ? nullptr : &*it;
}

}  // namespace

TEST_F(HostPathTest, FilesAndDirectoriesAreReachedInAnyCase) {
  const std::string r = tree.path();
  plat::File f;
  ASSERT_TRUE(f.Create(r + "\\save\\GAME\\New.bin"));
  EXPECT_EQ(f.Write("hello world", 11), 11u);
  EXPECT_EQ(f.Size(), 11);
  EXPECT_EQ(f.Seek(-5, plat::File::From::End), 6);
  char buf[8] = {};
  EXPECT_EQ(f.Read(buf, sizeof buf), 5u);
  EXPECT_EQ(std::string(buf, 5), "world");
  EXPECT_EQ(f.ReadAt(0, buf, 5), 5u);
  EXPECT_EQ(std::string(buf, 5), "hello");
  EXPECT_EQ(f.Seek(0, plat::File::From::Current), 11);  // ReadAt leaves the position
  EXPECT_EQ(f.Seek(-1, plat::File::From::Begin), -1);
  f.Close();
  EXPECT_EQ(f.Size(), -1);
  EXPECT_EQ(tree.ReadFile("Save/Game/New.bin"), "hello world");
  EXPECT_EQ(ReadAll(r + "\\DATA\\MAP\\town.map"), "m");
  EXPECT_FALSE(f.OpenRead(r + "\\data\\map"));  // a directory is no file
  EXPECT_FALSE(f.OpenRead(r + "\\data\\missing"));

  EXPECT_EQ(plat::KindOf(r + "\\save\\game\\A.TXT"), plat::PathKind::File);
  EXPECT_EQ(plat::KindOf(r + "\\SAVE"), plat::PathKind::Directory);
  EXPECT_EQ(plat::KindOf(r + "\\nothing"), plat::PathKind::Missing);

  EXPECT_TRUE(plat::MakeDir(r + "\\save\\game\\Sub"));
  EXPECT_TRUE(plat::MakeDir(r + "\\SAVE\\game\\sub"));  // there already, in another case
  EXPECT_FALSE(plat::MakeDir(r + "\\save\\game\\a.txt"));  // a file is in the way
  std::vector<plat::DirEntry> entries;
  ASSERT_TRUE(plat::ListDir(r + "\\save\\game", &entries));
  ASSERT_EQ(entries.size(), 3u);
  ASSERT_TRUE(Find(entries, "a.txt") && Find(entries, "New.bin") && Find(entries, "Sub"));
  EXPECT_EQ(Find(entries, "a.txt")->kind, plat::PathKind::File);
  EXPECT_EQ(Find(entries, "New.bin")->size, 11u);
  EXPECT_EQ(Find(entries, "Sub")->kind, plat::PathKind::Directory);
  EXPECT_FALSE(plat::ListDir(r + "\\save\\game\\a.txt", &entries));

  // A copy, a rename over an existing file, and what refuses.
  EXPECT_TRUE(plat::CopyFile(r + "\\save\\game\\new.bin", r + "\\save\\game\\sub\\copy.bin"));
  EXPECT_EQ(tree.ReadFile("Save/Game/Sub/copy.bin"), "hello world");
  EXPECT_FALSE(plat::CopyFile(r + "\\save\\game\\new.bin", r + "\\Save\\Game\\NEW.BIN"));
  EXPECT_EQ(tree.ReadFile("Save/Game/New.bin"), "hello world");  // not cut by a copy onto itself
  EXPECT_FALSE(plat::CopyFile(r + "\\save\\game\\missing", r + "\\save\\game\\x"));
  EXPECT_FALSE(tree.Exists("Save/Game/x"));
  EXPECT_TRUE(plat::RenameFile(r + "\\save\\game\\sub\\copy.bin", r + "\\save\\game\\A.txt"));
  EXPECT_EQ(tree.ReadFile("Save/Game/a.txt"), "hello world");
  EXPECT_FALSE(tree.Exists("Save/Game/Sub/copy.bin"));

  auto map = plat::MappedFile::Open(r + "\\SAVE\\game\\a.TXT");
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(map->Data()), map->Size()), "hello world");

  EXPECT_FALSE(plat::RemoveDir(r + "\\save\\game"));  // not empty
  EXPECT_TRUE(plat::RemoveDir(r + "\\save\\game\\sub"));
  EXPECT_TRUE(plat::RemoveFile(r + "\\save\\game\\a.txt"));
  EXPECT_FALSE(plat::RemoveFile(r + "\\save\\game\\a.txt"));
  EXPECT_TRUE(plat::RemoveFile(r + "\\save\\game\\new.bin"));
  EXPECT_TRUE(plat::RemoveDir(r + "\\save\\game"));
  EXPECT_FALSE(tree.Exists("Save/Game"));
}

// A file written beside its place takes it with the bytes it was left with (cut with SetSize
// too), in the letter case of the file there; a missing file is made; a directory is no file.
TEST_F(HostPathTest, AFileWrittenBesideEndsAsItsNewBytes) {
  const std::string r = tree.path();
  tree.WriteFile("Save/Game/state.ini", "0123456789");
  plat::File f;
  ASSERT_TRUE(f.CreateBeside(r + "\\save\\game\\STATE.INI"));
  EXPECT_EQ(f.Size(), 0);
  EXPECT_EQ(f.Write("abcdef", 6), 6u);
  EXPECT_TRUE(f.SetSize(4));
  EXPECT_TRUE(f.Commit());
  EXPECT_EQ(tree.ReadFile("Save/Game/state.ini"), "abcd");
  ASSERT_TRUE(f.CreateBeside(r + "\\save\\game\\new.ini"));  // a missing file is made
  EXPECT_TRUE(f.CommitFlushed());
  EXPECT_EQ(tree.ReadFile("Save/Game/new.ini"), "");
  ASSERT_TRUE(f.CreateBeside(r + "\\save\\game"));
  EXPECT_FALSE(f.Commit());  // a directory is no file: it stays
  EXPECT_TRUE(tree.Exists("Save/Game/a.txt"));
  EXPECT_FALSE(tree.Exists("Save/game.tmp"));
  EXPECT_FALSE(f.SetSize(0));  // nothing open
}

// Whatever an earlier run left beside a file under the name the new bytes go to is removed and
// never followed: a link (to a file outside the root, or to nothing), a file, an empty
// directory; a directory that still holds something refuses the write, and the old file stays.
TEST_F(HostPathTest, ALeftoverBesideAFileIsNeverFollowed) {
  namespace fs = std::filesystem;
  TempDir outside;
  outside.WriteFile("victim", "keep");
  const std::string r = tree.path(), state = r + "\\save\\game\\state.ini";
  const std::string beside = r + "/Save/Game/state.ini.tmp";
  struct Case {
    const char* what;
    std::function<void()> leave;
    bool written;
  } const cases[] = {
      {"a link out of the root", [&] { fs::create_symlink(outside.path() + "/victim", beside); }, true},
      {"a link to nothing", [&] { fs::create_symlink(outside.path() + "/none", beside); }, true},
      {"a file", [&] { tree.WriteFile("Save/Game/state.ini.tmp", "stale"); }, true},
      {"an empty directory", [&] { fs::create_directory(beside); }, true},
      {"a directory with a file in it", [&] { tree.WriteFile("Save/Game/state.ini.tmp/inner", "x"); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tree.WriteFile("Save/Game/state.ini", "old");
    c.leave();
    plat::File f;
    const bool opened = f.CreateBeside(state);
    EXPECT_EQ(opened, c.written);
    if (opened) {
      EXPECT_EQ(f.Write("new", 3), 3u);
      EXPECT_TRUE(f.Commit());
    }
    EXPECT_EQ(tree.ReadFile("Save/Game/state.ini"), c.written ? "new" : "old");
    EXPECT_EQ(outside.ReadFile("victim"), "keep");
    EXPECT_FALSE(outside.Exists("none"));
    EXPECT_EQ(fs::exists(fs::symlink_status(beside)), !c.written);
    fs::remove_all(beside);
  }
}

// What brings a file to the disk, in order: a file that outlives the session is flushed before it
// is put in place and its directory after; a batch flushes every file before any goes in, then
// puts them in place in the order they came (each file's name beside flushed in its directory
// as it joins); a plain commit flushes nothing.
TEST_F(HostPathTest, FlushesComeBeforeAFileIsPutInPlaceAndItsDirectoryAfter) {
  const std::string r = tree.path();
  tree.WriteFile("Save/s1/Save1.dat", "old");
  plat::SetTestFileTrace(true);
  auto write = [&](plat::File& f, const std::string& name) {
    ASSERT_TRUE(f.CreateBeside(r + "\\" + name));
    EXPECT_EQ(f.Write("new", 3), 3u);
  };
  plat::File f;
  write(f, "save\\game\\a.txt");
  EXPECT_TRUE(f.Commit());
  EXPECT_EQ(plat::TakeTestFileTrace(), (std::vector<std::string>{"place Save/Game/a.txt"}));
  write(f, "Game.ini");
  EXPECT_TRUE(f.CommitFlushed());
  EXPECT_EQ(plat::TakeTestFileTrace(),
            (std::vector<std::string>{"flush Game.ini.tmp", "place Game.ini", "flush dir ."}));
  {
    plat::FileBatch batch;
    plat::File a, b, c;
    write(a, "save\\s1\\Save1.dat");
    write(b, "save\\s1\\GameSave.ini");
    tree.WriteFile("Save/Shot/.keep", "");
    write(c, "save\\Shot\\S0.bmp");
    EXPECT_TRUE(batch.Add(a) && batch.Add(b) && batch.Add(c));
    EXPECT_EQ(tree.ReadFile("Save/s1/Save1.dat"), "old");
    EXPECT_EQ(batch.PutInPlace().placed, plat::Placed::Done);
  }
  EXPECT_EQ(
      plat::TakeTestFileTrace(),
      (std::vector<std::string>{"flush Save/s1/Save1.dat.tmp", "flush dir Save/s1", "flush Save/s1/GameSave.ini.tmp",
                                "flush dir Save/s1", "flush Save/Shot/S0.bmp.tmp", "flush dir Save/Shot",
                                "place Save/s1/Save1.dat", "flush dir Save/s1", "place Save/s1/GameSave.ini",
                                "flush dir Save/s1", "place Save/Shot/S0.bmp", "flush dir Save/Shot"}));
  plat::SetTestFileTrace(false);
  EXPECT_EQ(tree.ReadFile("Save/s1/Save1.dat"), "new");
  EXPECT_EQ(tree.ReadFile("Save/Shot/S0.bmp"), "new");
  // A directory that must outlive the session is flushed in its parent when it is made now only.
  plat::SetTestFileTrace(true);
  EXPECT_TRUE(plat::MakeDirFlushed(r + "\\save\\s2"));
  EXPECT_TRUE(plat::MakeDirFlushed(r + "\\save\\s2"));
  EXPECT_EQ(plat::TakeTestFileTrace(), (std::vector<std::string>{"flush dir Save"}));
  plat::SetTestFileTrace(false);
}

// A directory flush that fails with an I/O error (the tests' EIO) is heard by whatever made it:
// a flushed commit (its file in place), a batch's file as it joins (removed: the old one
// stays) and its placements (the batch stops there, the rest kept beside), a directory made or
// flushed. A file system that cannot flush a directory at all (EINVAL, ENOTSUP) fails none.
TEST_F(HostPathTest, ADirectoryFlushThatFailsIsHeard) {
  const std::string r = tree.path();
  for (const int error : {EIO, EINVAL, ENOTSUP}) {
    SCOPED_TRACE(error);
    const bool fails = error == EIO;
    std::filesystem::remove_all(tree.path() + "/Save/s1");
    tree.WriteFile("Save/s1/a", "old");
    tree.WriteFile("Save/s1/b", "old");
    auto write = [&](plat::File& f, const char* name) {
      ASSERT_TRUE(f.CreateBeside(r + "\\Save\\s1\\" + name));
      EXPECT_EQ(f.Write("new", 3), 3u);
    };
    plat::File f;
    write(f, "a");
    plat::SetTestDirFlushError(error);
    EXPECT_EQ(f.CommitFlushed(), !fails);
    EXPECT_EQ(tree.ReadFile("Save/s1/a"), "new") << "in place either way";
    tree.WriteFile("Save/s1/a", "old");

    {
      plat::FileBatch batch;
      plat::File a;
      write(a, "a");
      plat::SetTestDirFlushError(error);
      EXPECT_EQ(batch.Add(a), !fails);
      EXPECT_EQ(tree.Exists("Save/s1/a.tmp"), !fails);
    }
    EXPECT_EQ(tree.ReadFile("Save/s1/a"), "old");
    EXPECT_FALSE(tree.Exists("Save/s1/a.tmp"));
    {
      plat::FileBatch batch;
      plat::File a, b;
      write(a, "a");
      write(b, "b");
      ASSERT_TRUE(batch.Add(a) && batch.Add(b));
      // The first placement's flush: the second file stays beside.
      plat::SetTestDirFlushError(error);
      const plat::FileBatch::Put put = batch.PutInPlace();
      EXPECT_EQ(put.placed, fails ? plat::Placed::Unflushed : plat::Placed::Done);
      EXPECT_EQ(put.file, fails ? r + "\\Save\\s1\\a" : "");
      EXPECT_EQ(tree.ReadFile("Save/s1/a"), "new");
      EXPECT_EQ(tree.ReadFile("Save/s1/b"), fails ? "old" : "new");
      EXPECT_EQ(tree.Exists("Save/s1/b.tmp"), fails);
    }

    plat::SetTestDirFlushError(error);
    EXPECT_EQ(plat::MakeDirFlushed(r + "\\Save\\s1\\d"), !fails);
    EXPECT_TRUE(tree.Exists("Save/s1/d"));
    plat::SetTestDirFlushError(error);
    EXPECT_EQ(plat::FlushDir(r + "\\Save\\s1"), !fails);
    // Once: the next flush is the disk's.
    EXPECT_TRUE(plat::FlushDir(r + "\\Save\\s1"));
  }
  // Every one from now, until cleared; the nth from now alone.
  plat::SetTestDirFlushError(EIO, 0);
  EXPECT_FALSE(plat::FlushDir(r + "\\Save"));
  EXPECT_FALSE(plat::FlushDir(r + "\\Save"));
  plat::SetTestDirFlushError(EIO, 2);
  EXPECT_TRUE(plat::FlushDir(r + "\\Save"));
  EXPECT_FALSE(plat::FlushDir(r + "\\Save"));
  EXPECT_TRUE(plat::FlushDir(r + "\\Save"));
  plat::ClearTestDirFlushError();
  EXPECT_TRUE(plat::FlushDir(r + "\\Save"));
  EXPECT_FALSE(plat::FlushDir(r + "\\Save\\none")) << "a directory that is not there";
}

// A batch whose file fails (the disk fills in it) puts nothing in place: every old file stays as
// it was, and nothing is left beside them.
TEST_F(HostPathTest, ABatchWithAFileCutShortLeavesEveryOldFile) {
  const std::string r = tree.path();
  tree.WriteFile("Save/s1/Save1.dat", "old package");
  tree.WriteFile("Save/s1/GameSave.ini", "old text");
  for (const char* full : {"Save1.dat", "GameSave.ini"}) {
    SCOPED_TRACE(full);
    plat::SetTestDiskFull(full, 2);
    {
      plat::FileBatch batch;
      bool added = true;
      for (const char* name : {"Save1.dat", "GameSave.ini"}) {
        plat::File f;
        ASSERT_TRUE(f.CreateBeside(r + "\\Save\\s1\\" + name));
        f.Write("new bytes", 9);
        added = batch.Add(f) && added;
      }
      EXPECT_FALSE(added);
    }
    plat::ClearTestDiskFull();
    EXPECT_EQ(tree.ReadFile("Save/s1/Save1.dat"), "old package");
    EXPECT_EQ(tree.ReadFile("Save/s1/GameSave.ini"), "old text");
    std::vector<plat::DirEntry> entries;
    ASSERT_TRUE(plat::ListDir(r + "\\Save\\s1", &entries));
    EXPECT_EQ(entries.size(), 2u);
  }
}

// A batch whose placement the disk refuses (the tests' refusal, as an I/O error would) stops
// there: the files before it are in place, and it and the rest stay whole and flushed beside
// their places for their owner to put in later, never removed with the batch. A single file's
// refused commit leaves the old file and nothing beside it; a refused rename moves nothing.
TEST_F(HostPathTest, ABatchWhosePlacementIsRefusedKeepsTheRestBeside) {
  const std::string r = tree.path();
  const std::vector<std::string> files = {"Save/s1/Save1.dat", "Save/s1/GameSave.ini", "Save/Shot/S0.bmp"};
  auto game = [&](std::string f) {
    std::replace(f.begin(), f.end(), '/', '\\');
    return r + "\\" + f;
  };
  for (size_t refused = 0; refused < files.size(); ++refused) {
    const std::string name = files[refused].substr(files[refused].rfind('/') + 1);
    SCOPED_TRACE(name);
    for (const std::string& f : files) {
      tree.WriteFile(f, "old");
      std::filesystem::remove(tree.path() + "/" + f + ".tmp");
    }
    plat::SetTestRefusePlace(name);
    {
      plat::FileBatch batch;
      for (const std::string& f : files) {
        plat::File file;
        ASSERT_TRUE(file.CreateBeside(game(f)));
        EXPECT_EQ(file.Write("new", 3), 3u);
        ASSERT_TRUE(batch.Add(file));
      }
      const plat::FileBatch::Put put = batch.PutInPlace();
      EXPECT_EQ(put.placed, plat::Placed::Refused);
      EXPECT_EQ(put.file, game(files[refused]));
      EXPECT_EQ(batch.Count(), 0u);
    }
    plat::ClearTestRefusePlace();
    for (size_t i = 0; i < files.size(); ++i) {
      SCOPED_TRACE(files[i]);
      EXPECT_EQ(tree.ReadFile(files[i]), i < refused ? "new" : "old");
      EXPECT_EQ(tree.Exists(files[i] + ".tmp"), i >= refused);
      if (i >= refused) {
        EXPECT_EQ(tree.ReadFile(files[i] + ".tmp"), "new");
      }
    }
  }

  for (const std::string& f : files) std::filesystem::remove(tree.path() + "/" + f + ".tmp");
  plat::SetTestRefusePlace("gamesave.ini");
  for (bool flushed : {false, true}) {
    SCOPED_TRACE(flushed ? "CommitFlushed" : "Commit");
    plat::File file;
    ASSERT_TRUE(file.CreateBeside(game("Save/s1/GameSave.ini")));
    EXPECT_EQ(file.Write("newer", 5), 5u);
    EXPECT_FALSE(flushed ? file.CommitFlushed() : file.Commit());
    EXPECT_EQ(tree.ReadFile("Save/s1/GameSave.ini"), "new");
    EXPECT_FALSE(tree.Exists("Save/s1/GameSave.ini.tmp"));
  }
  tree.WriteFile("Save/s1/x", "x");
  EXPECT_FALSE(plat::RenameFile(game("Save/s1/x"), game("Save/s1/GAMESAVE.INI")));
  EXPECT_EQ(tree.ReadFile("Save/s1/x"), "x");
  plat::ClearTestRefusePlace();
  EXPECT_TRUE(plat::RenameFile(game("Save/s1/x"), game("Save/s1/GameSave.ini")));
  EXPECT_EQ(tree.ReadFile("Save/s1/GameSave.ini"), "x");
}

// A file written beside its place replaces the old one only when every byte got there; a full
// disk (the tests' one) leaves the old file byte for byte, and nothing beside it.
TEST_F(HostPathTest, AFileWrittenBesideReplacesTheOldOneOnlyWhenWhole) {
  const std::string r = tree.path(), state = r + "\\save\\game\\STATE.INI";
  struct Case {
    const char* what;
    const char* full;  // the name the disk is full for; null: not full
    uint64_t room;
    bool commit;  // Commit, else Close
    const char* after;
  } const cases[] = {
      {"whole", nullptr, 0, true, "new bytes"},
      {"full half way", "state.ini", 4, true, "old bytes!"},
      {"full before the first byte", "State.Ini", 0, true, "old bytes!"},
      {"full for another file", "other.ini", 0, true, "new bytes"},
      {"closed without a commit", nullptr, 0, false, "old bytes!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tree.WriteFile("Save/Game/state.ini", "old bytes!");
    if (c.full) plat::SetTestDiskFull(c.full, c.room);
    plat::File f;
    ASSERT_TRUE(f.CreateBeside(state));
    const size_t wrote = f.Write("new ", 4) + f.Write("bytes", 5);
    EXPECT_EQ(wrote, c.full && c.after[0] == 'o' ? c.room : 9u);
    const bool done = c.commit ? f.Commit() : (f.Close(), false);
    plat::ClearTestDiskFull();
    EXPECT_EQ(done, c.after[0] == 'n');
    EXPECT_EQ(tree.ReadFile("Save/Game/state.ini"), c.after);
    std::vector<plat::DirEntry> entries;
    ASSERT_TRUE(plat::ListDir(r + "\\save\\game", &entries));
    for (const auto& e : entries) EXPECT_EQ(e.name.find(".tmp"), std::string::npos) << e.name;
  }
  // A copy over an existing file is written the same way.
  tree.WriteFile("Save/Game/state.ini", "old bytes!");
  plat::SetTestDiskFull("state.ini", 0);
  EXPECT_FALSE(plat::CopyFile(r + "\\save\\game\\a.txt", state));
  plat::ClearTestDiskFull();
  EXPECT_EQ(tree.ReadFile("Save/Game/state.ini"), "old bytes!");
  EXPECT_TRUE(plat::CopyFile(r + "\\save\\game\\a.txt", state));
  EXPECT_EQ(tree.ReadFile("Save/Game/state.ini"), "a");
  // Nothing to commit: a file of Create, or none.
  plat::File plain;
  EXPECT_FALSE(plain.Commit());
  ASSERT_TRUE(plain.Create(r + "\\save\\game\\plain.txt"));
  EXPECT_FALSE(plain.Commit());
}

// Each change to the files moves the count of changes once it is made; reading moves nothing.
TEST_F(HostPathTest, EveryChangeMovesTheCountOfChanges) {
  const std::string r = tree.path(), a = r + "\\save\\game\\a.txt", b = r + "\\save\\game\\b.txt";
  plat::File f;
  struct Case {
    const char* what;
    std::function<void()> act;
    bool changes;
  } const cases[] = {
      {"open to read", [&] { ASSERT_TRUE(f.OpenRead(a)); }, false},
      {"read",
       [&] {
         char c;
         EXPECT_EQ(f.Read(&c, 1), 1u);
         f.Close();
       },
       false},
      {"kind, list, time",
       [&] {
         std::vector<plat::DirEntry> e;
         int64_t t;
         plat::KindOf(a);
         plat::ListDir(r, &e);
         plat::FileTime(a, &t);
       },
       false},
      {"map", [&] { EXPECT_NE(plat::MappedFile::Open(a), nullptr); }, false},
      {"create", [&] { ASSERT_TRUE(f.Create(b)); }, true},
      {"write", [&] { EXPECT_EQ(f.Write("bb", 2), 2u); }, true},
      {"set size",
       [&] {
         EXPECT_TRUE(f.SetSize(1));
         f.Close();
       },
       true},
      {"write beside",
       [&] {
         ASSERT_TRUE(f.CreateBeside(b));
         EXPECT_TRUE(f.Commit());
       },
       true},
      {"copy", [&] { EXPECT_TRUE(plat::CopyFile(a, b)); }, true},
      {"rename", [&] { EXPECT_TRUE(plat::RenameFile(b, r + "\\c.txt")); }, true},
      {"stamp", [&] { EXPECT_TRUE(plat::SetFileTime(a, 1000000000)); }, true},
      {"remove", [&] { EXPECT_TRUE(plat::RemoveFile(r + "\\c.txt")); }, true},
      {"make a directory", [&] { EXPECT_TRUE(plat::MakeDir(r + "\\d")); }, true},
      {"remove a directory", [&] { EXPECT_TRUE(plat::RemoveDir(r + "\\d")); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const uint64_t before = plat::FileChanges();
    c.act();
    EXPECT_EQ(plat::FileChanges() != before, c.changes);
  }
}

// Every operation refuses a name that leaves the root, and what lies outside stays untouched.
TEST_F(HostPathTest, NoOperationReachesOutsideTheRoot) {
  TempDir outside;
  outside.WriteFile("victim", "keep");
  outside.WriteFile("dir/inner", "keep");
  const std::string r = tree.path(), o = outside.path();
  const std::string name = o.substr(o.rfind('/') + 1);
  const std::string inside = r + "\\Save\\Game\\a.txt";
  for (const std::string& base : {o, r + "\\..\\" + name, std::string("C:\\") + name}) {
    const std::string victim = base + "\\victim", dir = base + "\\dir";
    SCOPED_TRACE(base);
    plat::File f;
    EXPECT_FALSE(f.OpenRead(victim));
    EXPECT_FALSE(f.Create(victim));
    EXPECT_FALSE(f.CreateBeside(victim));
    EXPECT_EQ(plat::KindOf(victim), plat::PathKind::Missing);
    std::vector<plat::DirEntry> entries;
    EXPECT_FALSE(plat::ListDir(dir, &entries));
    EXPECT_FALSE(plat::MakeDir(base + "\\made"));
    EXPECT_FALSE(plat::RemoveFile(victim));
    EXPECT_FALSE(plat::RemoveFile(dir + "\\inner"));
    EXPECT_FALSE(plat::CopyFile(victim, r + "\\stolen"));
    EXPECT_FALSE(plat::CopyFile(inside, victim));
    EXPECT_FALSE(plat::RenameFile(victim, r + "\\stolen"));
    EXPECT_FALSE(plat::RenameFile(inside, victim));
    EXPECT_EQ(plat::MappedFile::Open(victim), nullptr);
  }
  EXPECT_EQ(outside.ReadFile("victim"), "keep");
  EXPECT_EQ(outside.ReadFile("dir/inner"), "keep");
  EXPECT_FALSE(outside.Exists("made"));
  EXPECT_FALSE(tree.Exists("stolen"));
  EXPECT_EQ(tree.ReadFile("Save/Game/a.txt"), "a");
}

// Another program using the libraries sets no root: its host paths are used as they are.
TEST(NoRootTest, HostPathsAreUsedAsTheyAre) {
  plat::SetRootDir("");
  TempDir dir;
  dir.WriteFile("Sub/A.bin", "x");
  EXPECT_EQ(plat::HostPath(dir.path() + "/sub\\a.bin"), dir.path() + "/sub\\a.bin");
  EXPECT_EQ(ReadAll(dir.path() + "/Sub/A.bin"), "x");
  EXPECT_EQ(ReadAll(dir.path() + "/sub/a.bin"), "<none>");  // no case matching either
  EXPECT_TRUE(WriteAll(dir.path() + "/Sub/B.bin", "y"));
  EXPECT_EQ(dir.ReadFile("Sub/B.bin"), "y");
}
