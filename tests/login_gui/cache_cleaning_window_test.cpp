// The cache cleaning as the player starts it from the frame, on a real X
// display against the demo server: the overlay, the trace, what is left in
// the disk-cache folder, and a game that is fetched again, still signed in.
#include "frame_fixture.h"

#include <sys/stat.h>

#include <fstream>

namespace vostra::test {
namespace {

constexpr char kPleaseWait[] = "缓存清理中，请稍后……";

class CacheCleaning : public Frame {
protected:
    std::string CacheFolder() const { return Home() + "/.cache/orbix/vstr/webcache"; }

    // Thousands of files in nested folders, a desktop.ini at two levels, a
    // read-only file in a read-only folder, and links to a file outside.
    void FillCache(int files) {
        const std::string base = CacheFolder() + "/filler";
        for (int i = 0; i < files; ++i) {
            const std::string dir = base + "/d" + std::to_string(i % 100) + "/e" + std::to_string(i % 7);
            if (i < 700) fs::create_directories(dir);
            std::ofstream(dir + "/f" + std::to_string(i)) << "cached body " << i;
        }
        WriteFile(CacheFolder() + "/desktop.ini", "keep");
        WriteFile(base + "/d3/Desktop.INI", "keep");
        WriteFile(base + "/locked/ro.bin", "x");
        chmod((base + "/locked/ro.bin").c_str(), 0444);
        chmod((base + "/locked").c_str(), 0555);
        WriteFile(Root() + "/outside/precious", "keep");
        fs::create_symlink(Root() + "/outside/precious", base + "/link-to-file");
        fs::create_directory_symlink(Root() + "/outside", base + "/link-to-folder");
    }

    // The files left below the cache folder, by path from it, that were
    // last written before `since`: the game page goes on running during the
    // cleaning, and what the engine caches after it is new.
    std::vector<std::string> FilesLeft(fs::file_time_type since) const {
        std::vector<std::string> left;
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(CacheFolder(), ec);
             it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_directory(ec) || it->last_write_time(ec) >= since) continue;
            left.push_back(fs::relative(it->path(), CacheFolder()).string());
        }
        std::sort(left.begin(), left.end());
        return left;
    }
};

// Button 1030 over a full disk cache: the overlay shows over the frame and
// goes when the cleaning ends; only the desktop.ini files are left, the
// link's target is untouched, the trace has its lines, and the reload that
// follows asks for the game's files again with the login still valid.
TEST_F(CacheCleaning, ButtonEmptiesTheDiskCacheBehindTheOverlayAndKeepsTheLogin) {
    const unsigned long frame = OpenFrame(true);
    ASSERT_NE(frame, 0u);
    const auto first = Stats();
    ASSERT_GE(first.at("static"), 1) << "the game page loaded no script or pictures";
    FillCache(20000);

    // Two clicks 40 ms apart: the second comes while the first cleaning
    // runs (it cannot be over so soon), on the button or on the overlay
    // that covers it by then, and changes nothing.
    const fs::file_time_type cleaning = fs::file_time_type::clock::now();
    const Box fb = RectOf(frame);
    PointAt(fb.x + fb.width - kClearCacheOffset + 85 / 2, fb.y + 3 + 24 / 2);
    Xdo("click --repeat 2 --delay 40 1");
    const unsigned long overlay = FindWindowByTitle(kPleaseWait, 10000);
    ASSERT_NE(overlay, 0u) << "no overlay\n" << launcher_->Err();
    Screenshot("cache-cleaning-overlay");
    const Box o = RectOf(overlay);
    const Box f = RectOf(frame);
    EXPECT_EQ(o.x, f.x);
    EXPECT_EQ(o.y, f.y);
    EXPECT_EQ(o.width, f.width);
    EXPECT_EQ(o.height, f.height);
    EXPECT_TRUE(WaitGone(overlay, 60000)) << "the overlay stayed";

    EXPECT_EQ(FilesLeft(cleaning), (std::vector<std::string>{"desktop.ini", "filler/d3/Desktop.INI"}));
    EXPECT_EQ(ReadFile(Root() + "/outside/precious"), "keep");
    const std::string err = launcher_->Err();
    EXPECT_NE(err.find("*******第一次查找缓存:未找到缓存。************\r\n"), std::string::npos) << err;
    EXPECT_NE(err.find("*******第二次查找缓存:"), std::string::npos);
    EXPECT_NE(err.find("临时文件夹路径为:" + CacheFolder() + "\r\n"), std::string::npos);
    EXPECT_NE(err.find("开始清理" + CacheFolder() + "/filler/d42文件夹\r\n"), std::string::npos);
    EXPECT_EQ(err.find("失败，错误代码"), std::string::npos);
    // One cleaning: the folder was announced once.
    const std::string announce = "临时文件夹路径为:";
    EXPECT_EQ(err.find(announce), err.rfind(announce)) << "the second click cleaned again";

    // The reload asks for every file of the game again, with the session.
    ClickButton(frame, kRefreshOffset, 78, 24);
    std::map<std::string, int> after;
    WaitUntil([&] { return (after = Stats())["static"] >= 2 * first.at("static"); }, 10000, "");
    EXPECT_GE(after["static"], 2 * first.at("static")) << "the game's files were not fetched again";
    EXPECT_EQ(after["game-page-signed-in"], after["game-page"]) << "the login was lost";
    EXPECT_TRUE(WaitForScreenColour(100, 80, kGameMarker)) << "no game page after the cleaning";
    EXPECT_TRUE(launcher_->Running());
}

}  // namespace
}  // namespace vostra::test
