// The please-wait overlay as a real window over a larger owner: coverage,
// translucency, centred text, the animation's place and its frames.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "expected_pixels.h"
#include "harness_process.h"
#include "ui/overlay_layout.h"
#include "ui/png_image.h"

namespace vostra::test {
namespace {

using ui::Rect;
namespace ov = ui::overlay;

// The test assumes the harness's owner client is 900 by 600 at screen (40, 30); every layout call
// below is made for that size, and every screenshot pixel is read at kOwner's origin plus a client
// offset.
constexpr Rect kOwner{40, 30, 900, 600};  // where the harness puts its owner

// The colour the test expects the owner to show at client (x, y): red ramps from 0 to 255 across
// the width, green from 0 to 255 down the height, and blue is fixed at 0x80. For example, x = 450
// gives red 450 * 255 / 899 = 127, and x = 899 gives exactly 255.
uint32_t Pattern(int x, int y) {
    return static_cast<uint32_t>(x * 255 / (kOwner.width - 1)) << 16 |
           static_cast<uint32_t>(y * 255 / (kOwner.height - 1)) << 8 | 0x80;
}

class OverlayWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // Without an X display every test is skipped before any image is loaded or the harness is
        // started.
        if (getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
        shade_ = ui::LoadPngImage(ov::kShadePng);
        for (int i = 0; i < 4; ++i) frames_[i] = ui::LoadPngImage(ov::kFramePngs[i]);
        // Only the shade and the first frame are checked here; the other three frame images are
        // used unchecked in Picture and FrameShown.
        ASSERT_TRUE(shade_ && frames_[0]);
        // The pointer is moved to (1590, 890), outside the owner's screen span of 40..939 by
        // 30..629, before the harness starts.
        Xdo("mousemove 1590 890");
        p_ = StartHarness({"overlay"});
        // mode_ keeps the whole line, such as "mode blend", because the tests compare it with the
        // full string.
        mode_ = p_->WaitLine("mode");
        // The "shown" line must parse into the overlay's screen geometry, or the test stops here.
        ASSERT_TRUE(ParseShown(p_->WaitLine("shown"), &overlay_)) << "no overlay";
    }
    void TearDown() override {
        // p_ is null when SetUp skipped before starting the harness, so quit is sent only to a
        // running harness.
        if (p_) p_->Send("quit");
    }

    // The overlay's own picture at client (x, y) before translucency:
    // white, the shade tile over it, a frame over that.
    uint32_t Picture(int x, int y, int frame) const {
        // Only the shade tile's top-left pixel is sampled, so the expected shade is the same at
        // every point of the overlay.
        uint32_t c = Over(ImagePixel(shade_.get(), 0, 0), 0xFFFFFF);
        // The layout's rectangle for the 23 by 23 animation. Frame 0 means no frame is drawn;
        // frames 1 to 4 use frames_[0] to frames_[3].
        const Rect r = ov::FrameRect(kOwner.width, kOwner.height, 23, 23);
        if (frame > 0 && x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height)
            c = Over(ImagePixel(frames_[frame - 1].get(), x - r.x, y - r.y), c);
        return c;
    }
    uint32_t OnScreen(int x, int y, int frame) const {
        // The expected screen colour: the overlay's picture mixed over the owner's pattern at the
        // layout's opacity. This applies whether a compositor does the mixing or the overlay
        // blends by itself.
        return Blend(Picture(x, y, frame), Pattern(x, y), ov::kOpacity);
    }
    // Which frame the screenshot shows: the one with the fewest mismatches.
    int FrameShown(const Screenshot& shot) const {
        // Each of the four frames is scored against every screenshot pixel of the frame rectangle,
        // offset by the overlay's screen position. Any pixel off by more than 3 counts as a
        // mismatch.
        const Rect r = ov::FrameRect(kOwner.width, kOwner.height, 23, 23);
        // With best_bad starting at 1 << 30, the first frame always becomes the best. A tie keeps
        // the lower frame number.
        int best = 0, best_bad = 1 << 30;
        for (int f = 1; f <= 4; ++f) {
            int bad = 0;
            for (int y = r.y; y < r.y + r.height; ++y)
                for (int x = r.x; x < r.x + r.width; ++x)
                    if (ColourDistance(shot.Pixel(overlay_.x + x, overlay_.y + y),
                                       OnScreen(x, y, f)) > 3)
                        ++bad;
            if (bad < best_bad) best_bad = bad, best = f;
        }
        // A frame number is returned only for a perfect match. Otherwise the result is the best
        // frame's mismatch count made negative; for example, 12 bad pixels give -12. Callers
        // therefore test for > 0 or for one exact frame.
        return best_bad == 0 ? best : -best_bad;
    }

    ui::SurfacePtr shade_;
    ui::SurfacePtr frames_[4];
    // The harness process, whose output lines the tests wait on and to which they send commands.
    std::unique_ptr<ChildProcess> p_;
    std::string mode_;
    // The overlay's screen position and size, as parsed from the harness's "shown" line.
    Shown overlay_;
};

// run-with-xvfb.sh names the setup, compositor included.
bool ScreenHasCompositor() {
    const char* wm = getenv("VOSTRA_UI_WM");
    // The result is true only when VOSTRA_UI_WM is set and contains "xcompmgr". An unset variable
    // means no compositor.
    return wm != nullptr && std::string(wm).find("xcompmgr") != std::string::npos;
}

TEST_F(OverlayWindow, TranslucentByWindowOpacityOnlyWhereACompositorRuns) {
    EXPECT_EQ(mode_, ScreenHasCompositor() ? "mode opacity" : "mode blend");
}

TEST_F(OverlayWindow, CoversTheOwnerWithTheTranslucentShade) {
    // The overlay must sit exactly over the owner, with the same origin and size.
    EXPECT_EQ(overlay_.x, kOwner.x);
    EXPECT_EQ(overlay_.y, kOwner.y);
    EXPECT_EQ(overlay_.width, kOwner.width);
    EXPECT_EQ(overlay_.height, kOwner.height);
    // The points are the four corner pixels (899 and 599 are the last column and row) plus two
    // inner points.
    const std::pair<int, int> points[] = {{0, 0}, {899, 0}, {0, 599}, {899, 599}, {450, 100}, {200, 500}};
    // The screenshot is retried for up to 5 s, because a compositor can show the window some time
    // after it is drawn.
    const auto covered = [&] {
        Screenshot shot("overlay");
        for (auto [x, y] : points)
            if (ColourDistance(shot.Pixel(kOwner.x + x, kOwner.y + y), OnScreen(x, y, 0)) > 3) return false;
        return true;
    };
    // If every point matches in time, the test passes. Otherwise a fresh screenshot is checked
    // point by point, so each failure names its coordinates.
    if (WaitUntil(covered, 5000, "")) return;
    Screenshot shot("overlay");
    for (auto [x, y] : points)
        EXPECT_LE(ColourDistance(shot.Pixel(kOwner.x + x, kOwner.y + y), OnScreen(x, y, 0)), 3)
            << "at " << x << "," << y;
}

TEST_F(OverlayWindow, TextIsCentredAndTheAnimationSitsFortyPixelsAbove) {
    // Once the shade is on screen (a compositor shows the window a moment
    // after it is drawn).
    WaitUntil([this] { return ColourDistance(Screenshot("overlay-text").Pixel(kOwner.x + 450, kOwner.y + 100),
                                             OnScreen(450, 100, 0)) <= 3; },
              5000, "the overlay's shade");
    Screenshot shot("overlay-text");
    const Rect text = ov::TextRect(kOwner.width, kOwner.height);
    // x0 and y0 start far beyond any client coordinate and x1 starts at -1, so any text pixel
    // found replaces them. An x1 still at -1 means none was found.
    int x0 = 1 << 20, x1 = -1, y0 = 1 << 20;
    for (int y = text.y; y < text.y + text.height; ++y)
        for (int x = text.x; x < text.x + text.width; ++x)
            if (ColourDistance(shot.Pixel(kOwner.x + x, kOwner.y + y), OnScreen(x, y, 0)) > 40) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
            }
    ASSERT_GE(x1, 0) << "no text";
    // The text's horizontal centre must lie within 2 pixels of 450. For example, x0 = 400 and x1 =
    // 499 give (400 + 499 + 1) / 2 = 450.
    EXPECT_NEAR((x0 + x1 + 1) / 2.0, kOwner.width / 2.0, 2.0);
    // The text must start within 8 rows of the top of the layout's text rectangle.
    EXPECT_LT(y0, text.y + 8);
    // A positive result means one of the four frames matched pixel for pixel at FrameRect's place.
    EXPECT_GT(FrameShown(shot), 0) << "the animation is not at (W-23)/2, (H-23)/2-40";
}

TEST_F(OverlayWindow, FramesAdvanceOnePerTickAndResumeAfterAHide) {
    std::string line = p_->WaitLine("frame");
    ASSERT_FALSE(line.empty());
    // substr(6) skips the "frame " prefix.
    int last = std::stoi(line.substr(6));
    for (int i = 0; i < 4; ++i) {
        // Each of the next four frame lines must arrive within 1000 ms.
        line = p_->WaitLine("frame", 1000);
        ASSERT_FALSE(line.empty());
        const int frame = std::stoi(line.substr(6));
        // Frames cycle through 1 to 4: after 4 comes 4 % 4 + 1 = 1, and after 2 comes 3.
        EXPECT_EQ(frame, last % 4 + 1);
        last = frame;
    }
    // The screen follows: with the timer stopped, each tick by hand shows
    // the frame the overlay reports, and that frame only.
    p_->Send("stop");
    // Once "stopped" arrives, frames change only through the "timer" commands below.
    ASSERT_FALSE(p_->WaitLine("stopped").empty());
    for (int i = 0; i < 4; ++i) {
        // "timer 5000" delivers one tick with timer id 5000 by hand. The reply's substr(8) skips
        // "current ".
        p_->Send("timer 5000");
        line = p_->WaitLine("current");
        ASSERT_FALSE(line.empty());
        const int frame = std::stoi(line.substr(8));
        const std::string name = "overlay-frame-" + std::to_string(frame);
        WaitUntil([&] { return FrameShown(Screenshot(name)) == frame; }, 5000, "frame " + std::to_string(frame));
    }

    p_->Send("hide");
    ASSERT_FALSE(p_->WaitLine("hidden").empty());
    // last becomes the number in the latest "frame " line in Seen(), taken after "hidden" arrives.
    for (const std::string& seen : p_->Seen())
        if (seen.rfind("frame ", 0) == 0) last = std::stoi(seen.substr(6));
    // While the overlay is hidden, no frame line may come within 800 ms.
    EXPECT_EQ(p_->WaitLine("frame", 800), "") << "ticks while hidden";
    p_->Send("show");
    line = p_->WaitLine("frame", 1000);
    ASSERT_FALSE(line.empty());
    // After show, the count continues from the last frame: 3 must be followed by 4.
    EXPECT_EQ(std::stoi(line.substr(6)), last % 4 + 1) << "the animation starts over";
}

// Without a compositor the overlay is on screen the moment it is mapped,
// even when its program's main loop is too busy to draw (the launcher
// starts the cleaning on it).
TEST_F(OverlayWindow, FirstPictureIsOnScreenWhileTheMainLoopIsBusy) {
    // The test runs only in blend mode, where no compositor draws for the window.
    if (mode_ != "mode blend") GTEST_SKIP() << "a compositor shows the window's own drawing";
    p_->Send("hide");
    ASSERT_FALSE(p_->WaitLine("hidden").empty());
    const auto shows_owner = [this] {
        Screenshot shot("overlay-hidden");
        return ColourDistance(shot.Pixel(kOwner.x + 450, kOwner.y + 100), Pattern(450, 100)) <= 3;
    };
    // The owner's own pattern must be back on screen before the busy show, so a later match is the
    // overlay's new picture.
    ASSERT_TRUE(WaitUntil(shows_owner, 5000, "the owner's pattern with the overlay hidden"));
    // The harness is asked to show the overlay with its main loop kept busy, with 3000 as the
    // command's argument; "busy" confirms the request.
    p_->Send("show-busy 3000");
    ASSERT_FALSE(p_->WaitLine("busy").empty());
    const auto shows_overlay = [this] {
        Screenshot shot("overlay-while-busy");
        return ColourDistance(shot.Pixel(kOwner.x + 450, kOwner.y + 100), OnScreen(450, 100, 0)) <= 3 &&
               ColourDistance(shot.Pixel(kOwner.x + 899, kOwner.y + 599), OnScreen(899, 599, 0)) <= 3;
    };
    // The picture is awaited for 2500 ms, less than the 3000 sent with show-busy. Both the centre
    // and the far corner must show the shade.
    EXPECT_TRUE(WaitUntil(shows_overlay, 2500, "the overlay's picture while its program is busy"));
    // "idle" must not have arrived yet when the picture is seen; it is then required within 5 s.
    EXPECT_EQ(p_->WaitLine("idle", 100), "") << "the picture came only after the main loop was free";
    EXPECT_FALSE(p_->WaitLine("idle", 5000).empty());
}

TEST_F(OverlayWindow, OtherTimerIdsChangeNothing) {
    // The test works with the overlay hidden, sending ticks by hand.
    p_->Send("hide");
    ASSERT_FALSE(p_->WaitLine("hidden").empty());
    p_->Send("timer 5000");
    const std::string after_tick = p_->WaitLine("current");
    ASSERT_FALSE(after_tick.empty());
    const int frame = std::stoi(after_tick.substr(8));
    // Ticks with ids 5001 and 102 must leave the current frame as it was; only id 5000 advances
    // it.
    p_->Send("timer 5001");
    EXPECT_EQ(p_->WaitLine("current"), after_tick);
    p_->Send("timer 102");
    EXPECT_EQ(p_->WaitLine("current"), after_tick);
    p_->Send("timer 5000");
    // The next 5000 tick advances by one; for example, frame 4 becomes "current 1".
    EXPECT_EQ(p_->WaitLine("current"), "current " + std::to_string(frame % 4 + 1));
}

}  // namespace
}  // namespace vostra::test
