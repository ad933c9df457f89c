// The disk-cache folder's cleaning on real folders: what goes, what stays,
// what the trace says.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "launcher/cache_clean_trace.h"
#include "launcher/cache_folder_cleaner.h"
#include "support/sandbox.h"

namespace fs = std::filesystem;

namespace vostra {
namespace {

// cache_ is a fresh folder in the sandbox; Clean collects every trace line CleanFolder hands to
// its callback.
class CleanFolderTest : public test::Sandbox {
protected:
    void SetUp() override {
        Sandbox::SetUp();
        cache_ = Root() + "/webcache";
        fs::create_directories(cache_);
    }

    // Tests take rights away; owner rights are added back everywhere so Sandbox::TearDown can
    // remove the tree, and errors go to ec so one failing entry does not stop the walk.
    void TearDown() override {
        // Give back the rights a test took away, so the sandbox can go.
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(Root(), ec);
             it != fs::recursive_directory_iterator(); it.increment(ec)) {
            // Links are skipped because fs::permissions follows a link and would change its
            // target.
            if (!it->is_symlink()) fs::permissions(it->path(), fs::perms::owner_all,
                                                   fs::perm_options::add, ec);
        }
        Sandbox::TearDown();
    }

    bool Clean(const std::atomic<bool>* stop = nullptr) {
        // Cleared so each call's lines stand alone.
        lines_.clear();
        return CleanFolder(cache_, [this](const std::string& l) { lines_.push_back(l); }, stop);
    }

    // Paths relative to cache_, sorted so comparisons do not depend on directory order.
    std::vector<std::string> Remaining() const {
        std::vector<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(cache_))
            out.push_back(fs::relative(e.path(), cache_).string());
        std::sort(out.begin(), out.end());
        return out;
    }

    bool HasLine(const std::string& line) const {
        return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
    }

    std::string cache_;
    std::vector<std::string> lines_;
};

// desktop.ini is kept at any depth and in any letter case, while desktop.ini.bak, which only
// starts the same, is deleted; emptied folders go, and folders that still hold a kept file stay
// with their parents.
TEST_F(CleanFolderTest, EmptiesEveryLevelAndKeepsDesktopIniInAnyCase) {
    WriteFile(cache_ + "/a.bin", "x");
    WriteFile(cache_ + "/desktop.ini", "keep");
    WriteFile(cache_ + "/Version 16/Records/r1", "x");
    WriteFile(cache_ + "/Version 16/DeskTop.INI", "keep");
    WriteFile(cache_ + "/Version 16/Blobs/b1", "x");
    WriteFile(cache_ + "/deep/er/still/DESKTOP.ini", "keep");
    WriteFile(cache_ + "/deep/er/still/f", "x");
    WriteFile(cache_ + "/desktop.ini.bak", "goes");

    ASSERT_TRUE(Clean());

    // Folders that still hold a desktop.ini stay; emptied ones are gone.
    EXPECT_EQ(Remaining(), (std::vector<std::string>{
                               "Version 16", "Version 16/DeskTop.INI", "deep", "deep/er",
                               "deep/er/still", "deep/er/still/DESKTOP.ini", "desktop.ini"}));
    EXPECT_EQ(ReadFile(cache_ + "/Version 16/DeskTop.INI"), "keep");
    EXPECT_TRUE(HasLine(TraceFolderStart(cache_)));
    EXPECT_TRUE(HasLine(TraceFolderStart(cache_ + "/Version 16/Records")));
    EXPECT_TRUE(HasLine(TraceDeleted(cache_ + "/Version 16/Blobs/b1")));
    EXPECT_TRUE(HasLine(TraceDeleted(cache_ + "/desktop.ini.bak")));
    // No line may hold the failure text that TraceDeleteFailed lines carry.
    for (const auto& l : lines_) EXPECT_EQ(l.find("失败"), std::string::npos) << l;
}

// A read-only file, folders without write rights (locked, locked/inner) and a folder with no
// rights at all (closed) must all be removed.
TEST_F(CleanFolderTest, EntriesWithoutWriteOrSearchRightsAreDeletedToo) {
    WriteFile(cache_ + "/locked/inner/file", "x");
    WriteFile(cache_ + "/readonly", "x");
    WriteFile(cache_ + "/closed/file", "x");
    fs::permissions(cache_ + "/readonly", fs::perms::owner_read);
    fs::permissions(cache_ + "/locked/inner", fs::perms::owner_read | fs::perms::owner_exec);
    fs::permissions(cache_ + "/locked", fs::perms::owner_read | fs::perms::owner_exec);
    fs::permissions(cache_ + "/closed", fs::perms::none);

    ASSERT_TRUE(Clean());

    // The message is only built on failure, so front() is never called on an empty list.
    EXPECT_TRUE(Remaining().empty()) << Remaining().front();
}

// Links to a folder, to a file and to nowhere are removed as links; the outside files keep their
// contents and mode.
TEST_F(CleanFolderTest, SymbolicLinksGoWithoutTheirTargets) {
    const std::string outside = Root() + "/outside";
    WriteFile(outside + "/precious", "keep");
    WriteFile(outside + "/tree/more", "keep");
    // The read-only target shows whether any mode change was made through the link.
    fs::permissions(outside + "/precious", fs::perms::owner_read);
    fs::create_directory_symlink(outside, cache_ + "/to-folder");
    fs::create_symlink(outside + "/precious", cache_ + "/to-file");
    fs::create_symlink(Root() + "/nowhere", cache_ + "/dangling");

    ASSERT_TRUE(Clean());

    EXPECT_TRUE(Remaining().empty());
    EXPECT_EQ(ReadFile(outside + "/precious"), "keep");
    EXPECT_EQ(ReadFile(outside + "/tree/more"), "keep");
    // The target's mode is not touched through the link.
    EXPECT_EQ(fs::status(outside + "/precious").permissions() & fs::perms::owner_write,
              fs::perms::none);
}

// The test checks that the outside file survives and that no cleaning start is traced for the
// link's path.
TEST_F(CleanFolderTest, AFolderGivenAsALinkIsNotEntered) {
    // The cache folder's own content below a linked folder is never walked.
    const std::string outside = Root() + "/outside";
    WriteFile(outside + "/a/b", "keep");
    fs::create_directories(cache_ + "/sub");
    fs::create_directory_symlink(outside + "/a", cache_ + "/sub/link");

    ASSERT_TRUE(Clean());

    EXPECT_EQ(ReadFile(outside + "/a/b"), "keep");
    EXPECT_FALSE(HasLine(TraceFolderStart(cache_ + "/sub/link")));
}

// A missing folder makes Clean return false and creates nothing.
TEST_F(CleanFolderTest, AMissingFolderIsReportedAndNothingElseHappens) {
    cache_ = Root() + "/absent";
    EXPECT_FALSE(Clean());
    EXPECT_FALSE(fs::exists(cache_));
}

// The flag is set before the call: Clean still returns true, yet all 50 files remain, so the stop
// is seen before any deletion.
TEST_F(CleanFolderTest, StopEndsTheWalkEarly) {
    for (int i = 0; i < 50; ++i) WriteFile(cache_ + "/f" + std::to_string(i), "x");
    std::atomic<bool> stop{true};
    ASSERT_TRUE(Clean(&stop));
    EXPECT_EQ(Remaining().size(), 50u);
}

// A size of 0 or -1 gives the same not-found text; a positive size such as 37 is written into the
// line.
TEST(CacheCleanTrace, LinesAreTheLaunchersOwnTexts) {
    EXPECT_EQ(TraceFirstLookup(), "*******第一次查找缓存:未找到缓存。************");
    EXPECT_EQ(TraceSecondLookup(0), "*******第二次查找缓存:未找到缓存。************");
    EXPECT_EQ(TraceSecondLookup(-1), "*******第二次查找缓存:未找到缓存。************");
    EXPECT_EQ(TraceSecondLookup(37), "*******第二次查找缓存:缓存大小为:37。************");
    EXPECT_EQ(TraceTempFolder("/c/webcache"), "临时文件夹路径为:/c/webcache");
    EXPECT_EQ(TraceFolderStart("/c/webcache"), "开始清理/c/webcache文件夹");
    EXPECT_EQ(TraceDeleteFailed("x.bin", 13),
              "***********删除文件:x.bin失败，错误代码:13******************");
}

// Standard error goes into a pipe, is restored, and the write end is closed before reading; each
// line gets "\r\n", so an empty line gives just "\r\n".
TEST(CacheCleanTrace, EachLineReachesStandardErrorWholeWithCrLf) {
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    const int saved = dup(STDERR_FILENO);
    // From here fd 2 is the pipe's write end until the saved descriptor is put back.
    dup2(pipe_fds[1], STDERR_FILENO);
    WriteCacheTraceLine("开始清理/x文件夹");
    WriteCacheTraceLine("");
    dup2(saved, STDERR_FILENO);
    close(saved);
    close(pipe_fds[1]);
    char buf[256];
    const ssize_t n = read(pipe_fds[0], buf, sizeof buf);
    close(pipe_fds[0]);
    ASSERT_GT(n, 0);
    EXPECT_EQ(std::string(buf, static_cast<size_t>(n)), "开始清理/x文件夹\r\n\r\n");
}

}  // namespace
}  // namespace vostra
