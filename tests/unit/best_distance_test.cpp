// The kept best distance through its module, without a window: what a file or folder state reads
// as (a named pipe or a device too, which must not hang the game), the line it prints, what is on
// disk after a game; two copies of the game at once; a save stopped between its temporary file and
// the rename; the data folder each platform names.
#include "core/BestDistance.h"
#include "core/Platform.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

namespace fs = std::filesystem;

const std::string kHeader = "CliffHop best distance 1\n";

std::optional<std::string> contents(const fs::path& file) {
    if (!fs::is_regular_file(file)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

class BestDistanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = makeTemporaryFolder("cliffhop-best-");
        ASSERT_FALSE(root.empty());
        folder = root / "data";
        file = folder / "best-distance.txt";
    }
    void TearDown() override { fs::remove_all(root); }

    // Loads a fresh copy of the game's record from the folder; returns what it printed.
    std::string load(BestDistance& best) {
        console.str("");
        best.load(console, folder);
        return console.str();
    }
    std::string record(BestDistance& best, int32_t distance) {
        console.str("");
        best.record(distance);
        return console.str();
    }

    fs::path root, folder, file;
    std::ostringstream console;
};

enum class Setup { NoFolder, NoFile, File, FileIsAFolder, FileIsANamedPipe, FileIsADevice, FolderUnderAFile };

struct Case {
    const char* name;
    Setup setup;
    std::string text;       // the file's contents for Setup::File
    int32_t read;           // the best it reads as
    std::string problem;    // the reason in the load's line; empty: no line
    bool kept;              // whether a new best can be saved there
};

TEST_F(BestDistanceTest, FileAndFolderStates) {
    const Case cases[] = {
        {"no folder yet", Setup::NoFolder, "", 0, "", true},
        {"no file yet", Setup::NoFile, "", 0, "", true},
        {"a best", Setup::File, kHeader + "4321\n", 4321, "", true},
        {"a best saved by a Windows editor", Setup::File, "CliffHop best distance 1\r\n77\r\n", 77, "", true},
        {"leading zeros", Setup::File, kHeader + "0099\n", 99, "", true},
        {"zero", Setup::File, kHeader + "0\n", 0, "", true},
        {"empty", Setup::File, "", 0, "it is empty", true},
        {"cut in the header", Setup::File, "CliffHop best dis", 0, "it is truncated", true},
        {"cut after the header's version", Setup::File, "CliffHop best distance 1", 0, "it is truncated", true},
        {"cut after the header", Setup::File, kHeader, 0, "it is truncated", true},
        {"cut in the distance", Setup::File, kHeader + "43", 0, "it is truncated", true},
        {"not a number", Setup::File, kHeader + "far\n", 0, "the distance is not a number", true},
        {"a number and more", Setup::File, kHeader + "12 m\n", 0, "the distance is not a number", true},
        {"no distance", Setup::File, kHeader + "\n", 0, "the distance is not a number", true},
        {"a fraction", Setup::File, kHeader + "12.5\n", 0, "the distance is not a number", true},
        {"negative", Setup::File, kHeader + "-5\n", 0, "the distance is negative", true},
        {"one too large", Setup::File, kHeader + "1000001\n", 0, "the distance is larger than 1000000", true},
        {"absurdly large", Setup::File, kHeader + "99999999999999999999999\n", 0,
         "the distance is larger than 1000000", true},
        {"a future format", Setup::File, "CliffHop best distance 2\n500\n", 0,
         "it is in format 2, newer than this game's 1", true},
        {"a format that never was", Setup::File, "CliffHop best distance 0\n500\n", 0,
         "it is not a best distance file", true},
        {"another file", Setup::File, "[settings]\nvolume=3\n", 0, "it is not a best distance file", true},
        {"a bare number", Setup::File, "500\n", 0, "it is not a best distance file", true},
        {"more after the distance", Setup::File, kHeader + "500\n600\n", 0, "it is not a best distance file", true},
        {"binary", Setup::File, std::string("\0\x01\xff\n\0", 5), 0, "it is not a best distance file", true},
        {"too long", Setup::File, kHeader + "5\n" + std::string(300, '\n'), 0, "it is not a best distance file",
         true},
        {"a folder in the file's place", Setup::FileIsAFolder, "", 0, "it cannot be read", false},
#ifndef _WIN32
        // Opening either for reading would wait for a writer or never end; a new best replaces it.
        {"a named pipe in the file's place", Setup::FileIsANamedPipe, "", 0, "it cannot be read", true},
        {"a device in the file's place", Setup::FileIsADevice, "", 0, "it cannot be read", true},
#endif
        {"a file in the folder's place", Setup::FolderUnderAFile, "", 0, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root / "data");
        fs::remove_all(root / "plain-file");
        folder = root / "data";
        switch (c.setup) {
        case Setup::NoFolder:
            break;
        case Setup::NoFile:
            fs::create_directory(folder);
            break;
        case Setup::File:
            fs::create_directory(folder);
            writeFile(folder / "best-distance.txt", c.text);
            break;
        case Setup::FileIsAFolder:
            fs::create_directories(folder / "best-distance.txt");
            break;
#ifndef _WIN32
        case Setup::FileIsANamedPipe:
            fs::create_directory(folder);
            ASSERT_EQ(mkfifo((folder / "best-distance.txt").c_str(), 0600), 0);
            break;
        case Setup::FileIsADevice:
            fs::create_directory(folder);
            fs::create_symlink("/dev/zero", folder / "best-distance.txt");
            break;
#else
        case Setup::FileIsANamedPipe:
        case Setup::FileIsADevice:
            break;
#endif
        case Setup::FolderUnderAFile:
            writeFile(root / "plain-file", "x");
            folder = root / "plain-file" / "data";
            break;
        }
        file = folder / "best-distance.txt";
        const std::optional<std::string> before = contents(file);

        BestDistance best;
        const std::string printed = load(best);
        EXPECT_EQ(best.best(), c.read);
        EXPECT_EQ(printed, c.problem.empty() ? ""
                                             : "ignored the best distance file (" + c.problem + "): " +
                                                   file.string() + "\n");
        EXPECT_EQ(contents(file), before) << "reading changed the file";

        // A game below (or at) the best read changes nothing, on disk or on the console.
        EXPECT_EQ(record(best, c.read), "");
        EXPECT_EQ(contents(file), before);

        // A new best replaces whatever was there, or says once that it cannot.
        const int32_t next = c.read + 250;
        if (c.kept) {
            EXPECT_EQ(record(best, next), "new best distance: " + std::to_string(next) + "\n");
            EXPECT_EQ(contents(file), kHeader + std::to_string(next) + "\n");
        } else {
            EXPECT_EQ(record(best, next), "the best distance will not be kept: cannot write " + folder.string() +
                                              "\nnew best distance: " + std::to_string(next) + "\n");
            EXPECT_EQ(record(best, next + 1), "new best distance: " + std::to_string(next + 1) + "\n");
            EXPECT_EQ(contents(file), before);
        }
        EXPECT_EQ(best.best(), c.kept ? next : next + 1);
        // Nothing but the best is left in the folder.
        if (fs::is_directory(folder)) {
            for (const auto& entry : fs::directory_iterator(folder)) EXPECT_EQ(entry.path(), file);
        }
        // What was saved is what the next run reads.
        BestDistance again;
        EXPECT_EQ(load(again), c.setup == Setup::FileIsAFolder ? printed : "");
        EXPECT_EQ(again.best(), c.kept ? next : 0);
    }
}

TEST_F(BestDistanceTest, DistancesTheGameCannotReachAreNotKept) {
    BestDistance best;
    load(best);
    EXPECT_EQ(record(best, -40), "");
    EXPECT_EQ(record(best, BestDistance::kLargest + 1), "");
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(best.best(), 0);
    // The largest is kept and read back.
    EXPECT_EQ(record(best, BestDistance::kLargest), "new best distance: 1000000\n");
    BestDistance again;
    EXPECT_EQ(load(again), "");
    EXPECT_EQ(again.best(), BestDistance::kLargest);
}

// Two copies of the game read the same best; each saves what the other has not beaten.
TEST_F(BestDistanceTest, TwoCopiesKeepTheHigherBest) {
    fs::create_directory(folder);
    writeFile(file, kHeader + "100\n");
    BestDistance first, second;
    load(first);
    load(second);
    EXPECT_EQ(record(second, 500), "new best distance: 500\n");
    // The first copy's game beats its own best but not the second's: the file keeps 500.
    EXPECT_EQ(record(first, 300), "");
    EXPECT_EQ(contents(file), kHeader + "500\n");
    EXPECT_EQ(first.best(), 500);
    EXPECT_EQ(record(first, 700), "new best distance: 700\n");
    EXPECT_EQ(contents(file), kHeader + "700\n");
    // A file gone bad since is no best to keep: the higher distance replaces it.
    writeFile(file, kHeader + "-1\n");
    EXPECT_EQ(record(second, 600), "new best distance: 600\n");
    EXPECT_EQ(contents(file), kHeader + "600\n");
}

// Run by the next test as a process of its own: a save that dies between writing its temporary
// file and the rename, as a crash or a kill would stop it there.
TEST(BestDistanceChild, DISABLED_DiesBeforeTheRename) {
    BestDistance best;
    best.load(std::cout);
    std::cout << "child read " << best.best() << std::endl;
    best.setBeforeReplace([] {
        std::cout << "child stops" << std::endl;
        std::_Exit(7);
    });
    best.record(best.best() + 900);
    std::cout << "child saved" << std::endl;
}

TEST_F(BestDistanceTest, ASaveStoppedBeforeTheRenameLeavesTheOldBest) {
    fs::create_directory(folder);
    writeFile(file, kHeader + "100\n");
    setEnvironmentVariable("CLIFFHOP_DATA_DIR", folder.string());
    const ChildResult child =
        runTestBinary("--gtest_also_run_disabled_tests --gtest_filter=BestDistanceChild.DISABLED_DiesBeforeTheRename");
    setEnvironmentVariable("CLIFFHOP_DATA_DIR", "");
    ASSERT_TRUE(child.started);
    EXPECT_NE(child.output.find("child read 100\nchild stops\n"), std::string::npos) << child.output;
    EXPECT_EQ(child.exitCode, 7) << child.output;
    EXPECT_EQ(contents(file), kHeader + "100\n");
    // The temporary file it left beside the best is no obstacle to reading or saving.
    int leftovers = 0;
    for (const auto& entry : fs::directory_iterator(folder)) leftovers += entry.path() != file;
    EXPECT_EQ(leftovers, 1);
    BestDistance next;
    EXPECT_EQ(load(next), "");
    EXPECT_EQ(next.best(), 100);
    EXPECT_EQ(record(next, 150), "new best distance: 150\n");
    EXPECT_EQ(contents(file), kHeader + "150\n");
}

TEST_F(BestDistanceTest, TheEnvironmentNamesTheFolder) {
    fs::create_directory(folder);
    writeFile(file, kHeader + "31\n");
    setEnvironmentVariable("CLIFFHOP_DATA_DIR", folder.string());
    BestDistance best;
    best.load(console);
    setEnvironmentVariable("CLIFFHOP_DATA_DIR", "");
    EXPECT_EQ(best.best(), 31);
}

#ifdef _WIN32
TEST(UserDataFolder, RoamingApplicationData) {
    setEnvironmentVariable("APPDATA", "C:\\Users\\player\\AppData\\Roaming");
    EXPECT_EQ(userDataFolder(), fs::path("C:\\Users\\player\\AppData\\Roaming\\CliffHop"));
    setEnvironmentVariable("APPDATA", "");
    EXPECT_EQ(userDataFolder(), fs::path());
}
#else
TEST(UserDataFolder, XdgDataHomeOrTheHomesLocalShare) {
    struct Place {
        const char* dataHome;
        const char* home;
        const char* folder;
    };
    const Place places[] = {
        {"/data/of/player", "/home/player", "/data/of/player/cliffhop"},
        {"", "/home/player", "/home/player/.local/share/cliffhop"},
        {"relative/data", "/home/player", "/home/player/.local/share/cliffhop"},
        {"", "", ""},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.folder);
        setEnvironmentVariable("XDG_DATA_HOME", p.dataHome);
        setEnvironmentVariable("HOME", p.home);
        EXPECT_EQ(userDataFolder(), fs::path(p.folder));
    }
}
#endif

}  // namespace
