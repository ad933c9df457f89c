// The message box as a real window: layout against the artwork, faces,
// answers, text placement, dragging and centring.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "expected_pixels.h"
#include "harness_process.h"
#include "ui/drawing.h"
#include "ui/message_box_layout.h"
#include "ui/png_image.h"

namespace vostra::test {
namespace {

using ui::Rect;
namespace mb = ui::msgbox;

// Each test starts its own harness in message-box mode, finds the box among the windows it
// announces and waits for its artwork. It then drives the box with xdotool and reads the answer
// the harness prints on an "ID" line.
class MessageBoxWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
        background_ = ui::LoadPngImage(mb::kBackgroundPng);
        // Every expected colour is computed from this picture, so without it the test stops here.
        ASSERT_TRUE(background_) << "picture 304 is missing from the bundle";
    }

    std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& args) {
        // The harness mode comes first, followed by the test's own arguments.
        std::vector<std::string> all{"msgbox"};
        all.insert(all.end(), args.begin(), args.end());
        auto p = StartHarness(all);
        // An owner window announces itself too; the box is the 256 x 110 one.
        bool found = false;
        // Reads at most two "shown" lines and takes the first one whose width is mb::kWidth as the
        // box. box_ is overwritten by each parsed line, so it holds the box only when found is
        // true.
        for (int i = 0; i < 2 && !found; ++i)
            found = ParseShown(p->WaitLine("shown"), &box_) && box_.width == mb::kWidth;
        EXPECT_TRUE(found) << "the box never showed";
        if (found) {
            // Returning only once the artwork shows keeps later screenshots and clicks from
            // landing on an undrawn window.
            EXPECT_TRUE(WaitForMessageBoxPicture(box_.xid));
        }
        return p;
    }

    // Colour of the box's own picture (304) at client (x, y).
    uint32_t BackgroundAt(int x, int y) const {
        // Drops the alpha byte, leaving 0xRRGGBB to compare with screenshot pixels.
        return ImagePixel(background_.get(), x, y) & 0xFFFFFF;
    }

    // Counts the pixels of `rect` that differ from `image` over picture 304
    // by more than a rounding step.
    int FaceMismatches(const Screenshot& shot, const Rect& r, cairo_surface_t* image) const {
        int bad = 0;
        for (int y = 0; y < r.height; ++y)
            for (int x = 0; x < r.width; ++x) {
                // The face's pixel is laid over picture 304 at the same client position. Client
                // coordinates add r's corner, and screen coordinates add the box's corner as well.
                const uint32_t want = Over(ImagePixel(image, x, y), BackgroundAt(r.x + x, r.y + y));
                const uint32_t got = shot.Pixel(box_.x + r.x + x, box_.y + r.y + y);
                if (ColourDistance(want, got) > 2) ++bad;
            }
        return bad;
    }

    // Bounding box of the pixels in `r` that differ from picture 304: the text.
    Rect InkBox(const Screenshot& shot, const Rect& r) const {
        // The starting bounds are values no pixel can reach, so the first ink pixel sets all four.
        // A threshold of 40, unlike the face checks' 2, keeps small colour noise out of the box.
        // For example, ink from x 100 to 130 gives x 100 and width 31.
        int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x)
                if (ColourDistance(shot.Pixel(box_.x + x, box_.y + y), BackgroundAt(x, y)) > 40) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
        // No ink at all gives an empty rectangle, which the tests catch through its zero width.
        if (x1 < 0) return {};
        return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    }

    void CenterPointerOn(const Rect& r) {
        PointAt(box_.x + r.x + r.width / 2, box_.y + r.y + r.height / 2);
    }

    ui::SurfacePtr background_;
    Shown box_;
};

TEST_F(MessageBoxWindow, LayoutMatchesTheArtworkPixelForPixel) {
    auto p = Start({"--caller", "uninstall"});
    EXPECT_EQ(box_.width, 256);
    EXPECT_EQ(box_.height, 110);
    Screenshot shot("msgbox-uninstall");
    ASSERT_TRUE(shot.Ok());
    ui::SurfacePtr ok = ui::LoadPngImage(mb::kOkNormalPng);
    ui::SurfacePtr cancel = ui::LoadPngImage(mb::kCancelNormalPng);
    ui::SurfacePtr cross = ui::LoadPngImage(mb::kClosePng);
    // In client coordinates, both buttons are 82 x 34 and the close cross is 9 x 9.
    EXPECT_EQ(FaceMismatches(shot, {36, 66, 82, 34}, ok.get()), 0);
    EXPECT_EQ(FaceMismatches(shot, {138, 66, 82, 34}, cancel.get()), 0);
    EXPECT_EQ(FaceMismatches(shot, {237, 10, 9, 9}, cross.get()), 0);
    // Corners and the strip between message and buttons are the bare picture.
    for (auto [x, y] : {std::pair{0, 0}, {255, 0}, {0, 109}, {255, 109}, {128, 104}})
        EXPECT_LE(ColourDistance(shot.Pixel(box_.x + x, box_.y + y), BackgroundAt(x, y)), 2);
    // Escape ends the box, so the harness reports IDCANCEL and the child can finish.
    Xdo("key Escape");
    EXPECT_EQ(p->WaitLine("ID"), "IDCANCEL");
}

TEST_F(MessageBoxWindow, TitleAndMessageAreCentredInTheirRectangles) {
    auto p = Start({"--caller", "exit"});
    Screenshot shot("msgbox-exit");
    const Rect title = InkBox(shot, mb::kTitleRect);
    const Rect message = InkBox(shot, mb::kMessageRect);
    ASSERT_GT(title.width, 0);
    ASSERT_GT(message.width, 0);
    // Horizontal centres are compared to 128 within 2 pixels, written as a rectangle's left edge
    // plus half its width. The ink's centre is its left edge plus half its width as a double.
    EXPECT_NEAR(title.x + title.width / 2.0, 78 + 50, 2.0);
    EXPECT_NEAR(message.x + message.width / 2.0, 28 + 100, 2.0);
    EXPECT_LT(title.y, 8 + 12) << "title starts at the top of its rectangle";
    EXPECT_LT(message.height, 16) << "a short message takes one line";
    Xdo("key Escape");
    EXPECT_EQ(p->WaitLine("ID"), "IDCANCEL");
}

TEST_F(MessageBoxWindow, LongMessageWrapsToTwoLinesAndStaysInItsRectangle) {
    // Sixty wide letters and a long title of repeated characters force the wrapping and the
    // cutting that the checks below look for.
    const std::string text(60, 'W');
    auto p = Start({"长标题长标题长标题长标题长标题", text});
    Screenshot shot("msgbox-long");
    // Searches full-width bands rather than the layout's own rectangles, so ink spilling past
    // those rectangles is counted and breaks the bounds.
    const Rect message = InkBox(shot, {0, 33, 256, 33});
    EXPECT_GT(message.height, 16) << "two lines";
    EXPECT_GE(message.x, 28);
    EXPECT_LE(message.x + message.width, 28 + 200);
    EXPECT_LE(message.y + message.height, 35 + 30);
    const Rect title = InkBox(shot, {30, 4, 200, 29});
    EXPECT_GE(title.x, 78);
    EXPECT_LE(title.x + title.width, 78 + 100) << "long title cut with an ellipsis";
    Xdo("key Escape");
    p->WaitLine("ID");
}

TEST_F(MessageBoxWindow, HoverBrightensAndPressedShowsThePressedPicture) {
    auto p = Start({"--caller", "newserver"});
    // The pressed face is expected to be the plain hover picture, while hover shows its brightened
    // copy.
    ui::SurfacePtr hover = ui::LoadPngImage(mb::kOkHoverPng);
    ui::SurfacePtr bright(ui::CreateBrightenedCopy(hover.get()));
    const Rect ok = mb::OkRect();
    CenterPointerOn(ok);
    EXPECT_TRUE(WaitUntil([&] { return FaceMismatches(Screenshot("msgbox-ok-hover"), ok, bright.get()) == 0; },
                          5000, "the brightened hover face"));
    Xdo("mousedown 1");
    EXPECT_TRUE(WaitUntil([&] { return FaceMismatches(Screenshot("msgbox-ok-pressed"), ok, hover.get()) == 0; },
                          5000, "the pressed face"));
    Xdo("mouseup 1");
    EXPECT_EQ(p->WaitLine("ID"), "IDOK");
}

// Each of the four ways runs in its own harness, since an answer ends the box; box_ is read again
// by each Start.
TEST_F(MessageBoxWindow, CancelCrossEscapeAndCloseRequestAllGiveCancel) {
    {
        auto p = Start({"--caller", "exit"});
        CenterPointerOn(mb::CancelRect());
        Xdo("click 1");
        EXPECT_EQ(p->WaitLine("ID"), "IDCANCEL");
    }
    {
        auto p = Start({"--caller", "exit"});
        CenterPointerOn(mb::CloseRect());
        Xdo("click 1");
        EXPECT_EQ(p->WaitLine("ID"), "IDCANCEL");
    }
    {
        auto p = Start({"--caller", "exit"});
        Xdo("key Escape");
        EXPECT_EQ(p->WaitLine("ID"), "IDCANCEL");
    }
    {
        auto p = Start({"--caller", "exit"});
        RequestClose(box_.xid);
        EXPECT_EQ(p->WaitLine("ID"), "IDCANCEL");
    }
}

TEST_F(MessageBoxWindow, PressOnButtonThenReleaseOutsideIsNoClick) {
    auto p = Start({"--caller", "exit"});
    CenterPointerOn(mb::OkRect());
    Xdo("mousedown 1");
    // Moving 60 pixels up from the OK button's centre leaves the button before the release.
    Xdo("mousemove_relative -- 0 -60");
    Xdo("mouseup 1");
    // No "ID" line within 700 ms is the expected result, and the origin must still match the
    // position first reported.
    EXPECT_EQ(p->WaitLine("ID", 700), "");
    int x = 0, y = 0;
    ASSERT_TRUE(WindowOrigin(box_.xid, &x, &y));
    EXPECT_EQ(x, box_.x) << "a press on a button never drags";
    Xdo("key Escape");
    EXPECT_EQ(p->WaitLine("ID"), "IDCANCEL");
}

TEST_F(MessageBoxWindow, DraggedByItsBody) {
    auto p = Start({"--caller", "exit"});
    // Client (12, 50) lies in the body's left margin, away from the buttons.
    PointAt(box_.x + 12, box_.y + 50);
    Xdo("mousedown 1");
    // Five steps of (20, 10) move the pointer (100, 50) in all, and the box must follow within 3
    // pixels.
    for (int step = 1; step <= 5; ++step) PointAt(box_.x + 12 + step * 20, box_.y + 50 + step * 10);
    Xdo("mouseup 1");
    int x = 0, y = 0;
    // The wait's result is ignored; the ASSERT and EXPECTs below read the origin again and report
    // any failure.
    WaitUntil([&] { return WindowOrigin(box_.xid, &x, &y) && std::abs(x - box_.x - 100) <= 3 &&
                           std::abs(y - box_.y - 50) <= 3; },
              5000, "the box to follow the drag");
    ASSERT_TRUE(WindowOrigin(box_.xid, &x, &y));
    EXPECT_NEAR(x, box_.x + 100, 3);
    EXPECT_NEAR(y, box_.y + 50, 3);
    Xdo("key Escape");
    EXPECT_EQ(p->WaitLine("ID"), "IDCANCEL");
}

TEST_F(MessageBoxWindow, CentredOverItsOwner) {
    // With the owner at (100, 80) and sized 900 x 600, centring gives x = 100 + 322 = 422 and y =
    // 80 + 245 = 325.
    auto p = Start({"--owner", "900x600", "--caller", "exit"});
    // The owner stands at (100, 80); its "shown" line may come first.
    EXPECT_EQ(box_.x, 100 + (900 - 256) / 2);
    EXPECT_EQ(box_.y, 80 + (600 - 110) / 2);
    Screenshot shot("msgbox-over-owner");
    Xdo("key Escape");
    EXPECT_EQ(p->WaitLine("ID"), "IDCANCEL");
}

TEST_F(MessageBoxWindow, EnterAndSpaceGiveNoAnswer) {
    auto p = Start({"--caller", "uninstall"});
    Xdo("key Return");
    Xdo("key KP_Enter");
    Xdo("key space");
    // Return, keypad Enter and space must each leave the box unanswered for 700 ms.
    EXPECT_EQ(p->WaitLine("ID", 700), "") << "only a click on OK answers OK";
    Xdo("key Escape");
    EXPECT_EQ(p->WaitLine("ID"), "IDCANCEL");
}

TEST_F(MessageBoxWindow, StaysOnScreenOverAnOwnerReachingPastTheEdge) {
    // The screen is 1600 x 900; the owner reaches past its right and
    // bottom edges, so its centre lies off screen.
    auto p = Start({"--owner", "900x600+1300+700", "--caller", "exit"});
    // The owner's centre would be (1750, 1000); the box must instead be kept fully inside the 1600
    // x 900 screen.
    EXPECT_GE(box_.x, 0);
    EXPECT_GE(box_.y, 0);
    EXPECT_LE(box_.x + box_.width, 1600);
    EXPECT_LE(box_.y + box_.height, 900);
    Xdo("key Escape");
    EXPECT_EQ(p->WaitLine("ID"), "IDCANCEL");
}

}  // namespace
}  // namespace vostra::test
