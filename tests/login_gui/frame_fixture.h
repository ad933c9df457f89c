// The frame after a login on the demo page: the fixture that gets there
// and the helpers the frame's tests share (its buttons, the questions).
#pragma once

#include "login_window_fixture.h"

namespace vostra::test {

// Button places in the strip for client width R (x = R - offset, y = 3).
constexpr int kCloseOffset = 28, kMinimizeOffset = 86;
constexpr int kFullScreenOffset = 192, kNewServerOffset = 531;
constexpr int kBossKeyOffset = 294, kRefreshOffset = 467, kClearCacheOffset = 384;

// The game window (a popup titled "Vostra") inside the frame.
inline unsigned long GameWindowId() { return FindWindowByTitle("Vostra", 20000); }

class Frame : public LoginWindow {
protected:
    // The demo server, the launcher, a login, and the frame that follows
    // (with the game page on screen when `with_game`); 0 when it failed.
    unsigned long OpenFrame(bool with_game) {
        StartServer();
        if (HasFatalFailure()) return 0;
        StartLauncher();
        if (HasFatalFailure()) return 0;
        const unsigned long frame = LogInToTheFrame();
        if (frame == 0) return 0;
        // The hand-over is over once the game window sits in the frame
        // below its strip; only then do the tests click the frame.
        const unsigned long game = GameWindowId();
        const bool placed = game != 0 && WaitUntil(
                                              [frame, game] {
                                                  const Box f = RectOf(frame), g = RectOf(game);
                                                  return g.x == f.x && g.y == f.y + 30 && g.width == f.width;
                                              },
                                              20000, "the game window in its place in the frame");
        if (!placed) return 0;
        if (with_game && !WaitForScreenColour(100, 80, kGameMarker)) {
            ADD_FAILURE() << "no game page in the frame";
            return 0;
        }
        return frame;
    }

    void ClickButton(unsigned long frame, int offset, int width, int height) {
        const Box f = RectOf(frame);
        ClickAt(frame, f.width - offset + width / 2, 3 + height / 2);
    }
    void DoubleClickAt(unsigned long window, int x, int y) {
        const Box b = RectOf(window);
        PointAt(b.x + x, b.y + y);
        Xdo("click --repeat 2 --delay 60 1");
    }
    void AnswerQuestion(bool ok) {
        const unsigned long box = WaitForQuestion();
        ASSERT_NE(box, 0u) << "no question";
        ASSERT_TRUE(WaitForMessageBoxPicture(box));
        ClickInBox(box, ok ? ui::msgbox::OkRect() : ui::msgbox::CancelRect());
        EXPECT_TRUE(WaitGone(box));
    }
};

}  // namespace vostra::test
