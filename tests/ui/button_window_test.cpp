// The image button as a real window: faces over the parent's pixels,
// hover, pressed, double clicks and the delayed tooltip.
#include <gtest/gtest.h>

#include <chrono>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "expected_pixels.h"
#include "harness_process.h"
#include "ui/drawing.h"
#include "ui/png_image.h"

namespace vostra::test {
namespace {

using ui::Rect;

// The harness parent window's size in pixels. Pattern scales its colour ramps to it, so column or
// row 0 maps to 0 and the last one maps to 255.
constexpr int kParentW = 420;
constexpr int kParentH = 80;
// The harness's buttons (see tools/ui_harness/harness_button.cpp).
constexpr Rect kRefresh{180, 44, 78, 24};      // 1021: 226, 219, 236, "刷新"
constexpr Rect kMinimise{356, 2, 28, 26};      // 1003: 209, 210, 230, no tooltip
constexpr Rect kNewServer{10, 44, 59, 24};     // 1007: 211, 212, 231

// The harness paints its windows with this pattern: red grows to the
// right, green downwards, blue fixed.
uint32_t Pattern(int x, int y) {
    // Red comes from x and green from y, each scaled from 0..W-1 or 0..H-1 to 0..255 with integer
    // division, and blue is fixed. For example, Pattern(0, 0) is 0x000080 and Pattern(419, 79) is
    // 0xFFFF80.
    return static_cast<uint32_t>(x * 255 / (kParentW - 1)) << 16 |
           static_cast<uint32_t>(y * 255 / (kParentH - 1)) << 8 | 0x80;
}

// Each test starts its own harness, which shows the buttons over the patterned parent. The test
// reads the window's screen position from the harness's "shown" line and compares screenshots
// against faces it composes itself.
class ButtonWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // Without DISPLAY the test is skipped before any harness starts, so p_ stays null and
        // TearDown sends nothing.
        if (getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
        p_ = StartHarness({"button"});
        ASSERT_TRUE(ParseShown(p_->WaitLine("shown"), &win_));
        // Parks the pointer at screen (5, 5), the same place the tests move to when leaving a
        // button, so no face starts out hovered.
        vostra::test::PointAt(5, 5);
    }
    void TearDown() override {
        if (p_) RequestClose(win_.xid);
    }

    // Counts the pixels of button rectangle r whose screenshot colour differs by more than 2 on
    // some channel from the expected one. The expected colour is the face's pixel laid over the
    // pattern at the same parent position with Over. Face coordinates start at (0, 0), parent
    // coordinates add r's corner, and screen coordinates add the window's corner as well.
    int Mismatches(const Screenshot& shot, const Rect& r, cairo_surface_t* image) const {
        int bad = 0;
        for (int y = 0; y < r.height; ++y)
            for (int x = 0; x < r.width; ++x) {
                const uint32_t want = Over(ImagePixel(image, x, y), Pattern(r.x + x, r.y + y));
                if (ColourDistance(want, shot.Pixel(win_.x + r.x + x, win_.y + r.y + y)) > 2)
                    ++bad;
            }
        return bad;
    }
    void PointAt(const Rect& r) {
        // Uses integer halves, so for kRefresh the pointer goes to window (219, 56).
        vostra::test::PointAt(win_.x + r.x + r.width / 2, win_.y + r.y + r.height / 2);
    }
    // Waits until the button's place shows `image` over the pattern; the
    // screenshot that showed it last, under `name`.
    bool WaitForFace(const Rect& r, cairo_surface_t* image, const std::string& name) {
        // Each try takes a new screenshot under the same name, so the file left behind is the last
        // one compared.
        return WaitUntil([&] { return Mismatches(Screenshot(name), r, image) == 0; }, 5000,
                         "the face " + name);
    }
    // Whether a tooltip (white box, grey border) shows below the pointer.
    bool TooltipBelow(const Screenshot& shot, const Rect& r) const {
        // Looks in a 20 x 22 block starting 18 pixels below the button's centre, where the pointer
        // sits. More than 20 of its 440 pixels must be exactly 0xFFFFFF.
        const int px = win_.x + r.x + r.width / 2;
        const int py = win_.y + r.y + r.height / 2;
        int white = 0;
        for (int y = py + 18; y < py + 40; ++y)
            for (int x = px; x < px + 20; ++x)
                if (shot.Pixel(x, y) == 0xFFFFFF) ++white;
        return white > 20;
    }

    std::unique_ptr<ChildProcess> p_;
    Shown win_;
};

TEST_F(ButtonWindow, NormalFacesShowTheParentThroughTransparentParts) {
    Screenshot shot("button-normal");
    ui::SurfacePtr refresh = ui::LoadPngImage(226);
    ui::SurfacePtr server = ui::LoadPngImage(211);
    ui::SurfacePtr minimise = ui::LoadPngImage(209);
    EXPECT_EQ(Mismatches(shot, kRefresh, refresh.get()), 0);
    EXPECT_EQ(Mismatches(shot, kNewServer, server.get()), 0);
    EXPECT_EQ(Mismatches(shot, kMinimise, minimise.get()), 0);
}

// The pointer rests on the button before the press, so seeing the pressed face while still hovered
// shows that pressed wins over hover. The command arrives only after the release, and leaving the
// button restores the normal face.
TEST_F(ButtonWindow, HoverIsTheBrightenedHoverPictureAndPressedWinsOverHover) {
    ui::SurfacePtr hover = ui::LoadPngImage(219);
    ui::SurfacePtr bright(ui::CreateBrightenedCopy(hover.get()));
    ui::SurfacePtr pressed = ui::LoadPngImage(236);
    PointAt(kRefresh);
    EXPECT_TRUE(WaitForFace(kRefresh, bright.get(), "button-hover"));
    Xdo("mousedown 1");
    EXPECT_TRUE(WaitForFace(kRefresh, pressed.get(), "button-pressed"));
    Xdo("mouseup 1");
    EXPECT_EQ(p_->WaitLine("command"), "command 1021");
    vostra::test::PointAt(5, 5);
    ui::SurfacePtr normal = ui::LoadPngImage(226);
    EXPECT_TRUE(WaitForFace(kRefresh, normal.get(), "button-left"));
}

TEST_F(ButtonWindow, DoubleClickIsTwoClicks) {
    PointAt(kNewServer);
    Xdo("click --repeat 2 --delay 60 1");
    EXPECT_EQ(p_->WaitLine("command"), "command 1007");
    // Two clicks 60 ms apart must give two separate commands, and the short last wait expects no
    // third command within 500 ms.
    EXPECT_EQ(p_->WaitLine("command", 1500), "command 1007");
    EXPECT_EQ(p_->WaitLine("command", 500), "");
}

TEST_F(ButtonWindow, TooltipComesAfterTwoSecondsOfRest) {
    PointAt(kRefresh);
    // The clock starts once the pointer has arrived, since PointAt waits for the server. The 1900
    // ms bound leaves a little slack below the two-second delay.
    const auto rested = std::chrono::steady_clock::now();
    EXPECT_TRUE(WaitUntil([this] { return TooltipBelow(Screenshot("button-tooltip"), kRefresh); }, 6000,
                          "the tooltip"));
    const auto delay = std::chrono::steady_clock::now() - rested;
    EXPECT_GE(delay, std::chrono::milliseconds(1900)) << "tooltip before its delay";
    vostra::test::PointAt(5, 5);
    EXPECT_TRUE(WaitUntil([this] { return !TooltipBelow(Screenshot("button-tooltip-gone"), kRefresh); },
                          5000, "the tooltip to go after the pointer left"));
}

TEST_F(ButtonWindow, ButtonWithoutTooltipTextNeverShowsOne) {
    // An empty `what` keeps the time-out from counting as a failure; here, timing out after 3000
    // ms is the passing result.
    PointAt(kMinimise);
    // Past the two seconds after which a tooltip would show.
    EXPECT_FALSE(WaitUntil([this] { return TooltipBelow(Screenshot("button-no-tooltip"), kMinimise); },
                           3000, ""));
}

TEST_F(ButtonWindow, FacesKeepWhatTheParentShowedAtTheFirstPaint) {
    p_->Send("repaint");
    ASSERT_FALSE(p_->WaitLine("repainted").empty());
    // This wait's result is not checked directly; the EXPECT on a fresh screenshot below reports a
    // missing repaint.
    WaitUntil([this] { return Screenshot("button-parent-repainted").Pixel(win_.x + 5, win_.y + 35) == 0x204060u; },
              5000, "the window's new colour");
    ui::SurfacePtr refresh = ui::LoadPngImage(226);
    {
        Screenshot shot("button-parent-repainted");
        EXPECT_EQ(shot.Pixel(win_.x + 5, win_.y + 35), 0x204060u) << "the window repainted";
        EXPECT_EQ(Mismatches(shot, kRefresh, refresh.get()), 0)
            << "the face shows the pattern it was built over";
    }
    // Every later face, hover included, was built over the first pixels too.
    ui::SurfacePtr hover = ui::LoadPngImage(219);
    ui::SurfacePtr bright(ui::CreateBrightenedCopy(hover.get()));
    // Moving onto the button after the repaint brings up the hover face, which must still lie over
    // the first pattern rather than the new colour.
    PointAt(kRefresh);
    EXPECT_TRUE(WaitForFace(kRefresh, bright.get(), "button-parent-repainted-hover"));
}

}  // namespace
}  // namespace vostra::test
