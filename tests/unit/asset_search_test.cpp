// The search for the asset tree without a window: which folders are tried and in what order,
// which one wins, what counts as a tree on a real disk, and the line that names the places
// looked at when none holds one.
#include "app/AssetSearch.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Paths = std::vector<fs::path>;

// Tests the asset search in its separate steps: listing candidate folders, picking the first that
// holds a tree, recognising a tree on disk and wording the failure line. Listing and picking work
// on made-up paths, with a predicate in place of the disk. Only the AssetTreeOnDisk tests create
// real files, in a scratch folder. Each row of this type gives the three inputs of the listing and
// the exact list expected.
struct CandidateCase {
    const char* what;
    fs::path workingDir;
    fs::path executable;
    fs::path exeToData;
    Paths expected;
};

// The order is working directory, the executable's folder, then the data folder resolved from the
// executable's folder: /usr/bin with ../share/cliffhop gives /usr/share/cliffhop. An absolute data
// folder is taken as it is. A folder that comes up twice is listed once, and with no executable
// path only the working directory remains.
TEST(AssetSearch, CandidatesComeInOrderWithoutRepeats) {
    const CandidateCase cases[] = {
        {"installed under a prefix", "/home/ann", "/usr/bin/cliffhop", "../share/cliffhop",
         {"/home/ann", "/usr/bin", "/usr/share/cliffhop"}},
        {"unpacked package", "/", "/tmp/x/usr/bin/cliffhop", "../share/cliffhop",
         {"/", "/tmp/x/usr/bin", "/tmp/x/usr/share/cliffhop"}},
        {"moved folders", "/tmp", "/usr/games/cliffhop", "../share/games/cliffhop",
         {"/tmp", "/usr/games", "/usr/share/games/cliffhop"}},
        {"absolute data folder", "/tmp", "/opt/ch/bin/cliffhop", "/srv/data",
         {"/tmp", "/opt/ch/bin", "/srv/data"}},
        {"started beside itself", "/opt/game", "/opt/game/cliffhop.exe", "../share/cliffhop",
         {"/opt/game", "/opt/share/cliffhop"}},
        {"data folder is the binary's", "/tmp", "/opt/game/cliffhop", ".", {"/tmp", "/opt/game"}},
        {"trailing separators", "/tmp/", "/opt/game/cliffhop", "./", {"/tmp", "/opt/game"}},
        {"executable unknown", "/home/ann", "", "../share/cliffhop", {"/home/ann"}},
    };
    for (const CandidateCase& c : cases) {
        // Paths compare element by element, so "/tmp/" and "/tmp" are not equal. The expected
        // lists therefore also require that trailing separators and ".." are gone.
        EXPECT_EQ(assetFolderCandidates(c.workingDir, c.executable, c.exeToData), c.expected) << c.what;
    }
}

// The holding set names the folders the predicate accepts; expected is an index into the folder
// list, or -1 when none is accepted.
struct PickCase {
    const char* what;
    std::set<std::string> holding;
    int expected;
};

TEST(AssetSearch, FirstFolderHoldingATreeWins) {
    const Paths folders = {"/work", "/opt/bin", "/opt/share/cliffhop"};
    const PickCase cases[] = {
        {"working directory before all", {"/work", "/opt/bin", "/opt/share/cliffhop"}, 0},
        {"beside the executable before the data folder", {"/opt/bin", "/opt/share/cliffhop"}, 1},
        {"only the data folder", {"/opt/share/cliffhop"}, 2},
        {"none", {}, -1},
    };
    for (const PickCase& c : cases) {
        // Priority comes from the order of the folders vector alone, since the set only answers
        // yes or no for each folder.
        const int picked =
            pickAssetFolder(folders, [&](const fs::path& folder) { return c.holding.count(folder.string()) > 0; });
        EXPECT_EQ(picked, c.expected) << c.what;
    }
    // With nothing to try the answer is -1, even though this predicate accepts everything.
    EXPECT_EQ(pickAssetFolder({}, [](const fs::path&) { return true; }), -1);
}

// A scratch folder per test, removed afterwards.
class AssetTreeOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder name, so tests of this fixture do not see each
        // other's files.
        root_ = fs::temp_directory_path() /
                ("cliffhop-asset-search-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted run may have left, since an old marker file could make a
        // folder count as a tree.
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }
    void touch(const fs::path& file) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "x";
    }
    fs::path root_;
};

TEST_F(AssetTreeOnDisk, TreeWithItsMarkerCounts) {
    // The folder passed to holdsAssetTree is the one that contains cliffhop, not cliffhop itself.
    touch(root_ / "cliffhop/shader-files/phong.vert");
    EXPECT_TRUE(holdsAssetTree(root_));
}

TEST_F(AssetTreeOnDisk, LinkedTreeCounts) {
#ifdef _WIN32
    // Returns from the test at this point, so the code below is still compiled on Windows but does
    // not run.
    GTEST_SKIP() << "symbolic links: MinGW's std::filesystem cannot make them (only the Unix build tree links its tree)";
#endif
    touch(root_ / "real/cliffhop/shader-files/phong.vert");
    fs::create_directories(root_ / "data");
    // Only the cliffhop entry is a link; the marker has to be found by following it into the real
    // folder.
    fs::create_directory_symlink(root_ / "real/cliffhop", root_ / "data/cliffhop");
    EXPECT_TRUE(holdsAssetTree(root_ / "data"));
}

TEST_F(AssetTreeOnDisk, FolderNamedLikeATreeIsNotOne) {
    fs::create_directories(root_ / "empty/cliffhop");
    touch(root_ / "other/cliffhop/sound/gripHit.wav");
    // Makes a directory with the marker's name, which shows that the marker must be a file and not
    // merely exist.
    fs::create_directories(root_ / "markerdir/cliffhop/shader-files/phong.vert");
    // Here cliffhop is itself a file, as when the game's executable lies in the folder. The folder
    // "absent" is never created and must give false as well.
    touch(root_ / "binary/cliffhop");
    for (const char* folder : {"empty", "other", "markerdir", "binary", "absent"}) {
        EXPECT_FALSE(holdsAssetTree(root_ / folder)) << folder;
    }
}

// Each place is written as the system writes paths (with "\\" between names on Windows).
TEST(AssetSearch, NotFoundLineNamesEveryPlace) {
    // Joining through fs::path avoids a doubled separator: "/" gives "/cliffhop".
    const auto tree = [](const char* folder) { return (fs::path(folder) / "cliffhop").u8string(); };
    EXPECT_EQ(assetTreeNotFoundLine({"/", "/opt/bin", "/opt/share/cliffhop"}),
              "ERROR: no asset tree found at " + tree("/") + ", " + tree("/opt/bin") + ", " +
                  tree("/opt/share/cliffhop"));
    EXPECT_EQ(assetTreeNotFoundLine({"/tmp"}), "ERROR: no asset tree found at " + tree("/tmp"));
#ifndef _WIN32
    // Spells the line out in full, because the expectations above are built with path operations
    // and would follow any change in how those write a path.
    EXPECT_EQ(assetTreeNotFoundLine({"/tmp"}), "ERROR: no asset tree found at /tmp/cliffhop");
#endif
}

}  // namespace
