// The launcher's hot keys on a real X display, against the demo server:
// the boss key whatever program is in front, F5 and the full-screen key
// only while the launcher is, and keys taken from the settings file.
#include "frame_fixture.h"
#include "key_witness.h"

#include <fstream>

namespace vostra::test {
namespace {

class FrameKeys : public Frame {
protected:
    // The settings file the first start keeps: [Setting] with these lines.
    void WriteSettings(const std::string& setting_lines) {
        const std::string path = fs::path(InstalledPath()).parent_path().string() + "/res/systemset.ini";
        WriteFile(path, "[Info]\r\ncode=\r\n[Setting]\r\n" + setting_lines);
    }

    // Whether the strip (not the game's colour) shows at the top left.
    static bool StripShown() {
        return ColourDistance(Screenshot("strip-check").Pixel(100, 10), kGameMarker) > kTolerance;
    }

    bool WaitForStrip(bool shown, int timeout_ms = 10000) {
        return WaitUntil([shown] { return StripShown() == shown; }, timeout_ms, "");
    }

    int WaitForGamePages(int at_least, int timeout_ms = 10000) {
        int pages = 0;
        WaitUntil([&] { return (pages = Stats()["game-page"]) >= at_least; }, timeout_ms, "");
        return pages;
    }

    // Gives the frame the keyboard (a click on the strip's empty middle);
    // done once the frame holds F5 and the full-screen key.
    void ActivateFrame(unsigned long frame, KeyWitness& witness) {
        if (WmRuns()) Xdo("windowactivate --sync " + std::to_string(frame));
        ClickAt(frame, 700, 15);
        witness.WaitForKeyHeld("F5", true);
    }
};

// The boss key hides the frame with the game while another program has the
// focus, and a second press brings both back; the other program never sees
// the key.
TEST_F(FrameKeys, BossKeyHidesAndShowsTheFrameFromAnotherProgram) {
    const unsigned long frame = OpenFrame(true);
    ASSERT_NE(frame, 0u);
    const unsigned long game = GameWindowId();
    ASSERT_NE(game, 0u);
    KeyWitness other(1300, 700);
    ASSERT_TRUE(other.Ok());
    other.TakeFocus(WmRuns());
    Xdo("key F10");
    EXPECT_TRUE(WaitGone(frame)) << "the boss key left the frame on screen";
    EXPECT_FALSE(WindowViewable(game));
    Screenshot hidden("boss-key-hidden");
    EXPECT_NE(ColourDistance(hidden.Pixel(100, 80), kGameMarker), 0) << "the game still shows";
    EXPECT_TRUE(launcher_->Running());
    Xdo("key F10");
    EXPECT_TRUE(WaitViewable(frame)) << "the second press did not bring the frame back";
    EXPECT_TRUE(WaitForScreenColour(100, 80, kGameMarker, 10000)) << "the game did not come back";
    Screenshot("boss-key-shown");
    EXPECT_EQ(other.Presses("F10"), 0);
}

// While another program is in front, F5 and F11 reach it and the launcher
// does nothing; once the launcher is active, F5 reloads the game page and
// F11 enters and leaves full screen.
TEST_F(FrameKeys, RefreshAndFullScreenKeysActOnlyWhileTheLauncherIsActive) {
    const unsigned long frame = OpenFrame(true);
    ASSERT_NE(frame, 0u);
    const int pages = Stats()["game-page"];
    KeyWitness other(1300, 700);
    ASSERT_TRUE(other.Ok());
    other.TakeFocus(WmRuns());
    // The frame sees it has lost the focus and lets the keys go.
    ASSERT_TRUE(other.WaitForKeyHeld("F5", false));
    ASSERT_TRUE(other.WaitForKeyHeld("F11", false));
    Xdo("key F5");
    Xdo("key F11");
    WaitUntil([&] { return other.Presses("F5") == 1 && other.Presses("F11") == 1; }, 5000,
              "F5 and F11 at the program in front");
    EXPECT_EQ(other.Presses("F5"), 1) << "F5 did not reach the program in front";
    EXPECT_EQ(other.Presses("F11"), 1) << "F11 did not reach the program in front";
    EXPECT_EQ(Stats()["game-page"], pages) << "an inactive launcher reloaded the game";
    EXPECT_TRUE(StripShown()) << "an inactive launcher went full screen";

    ActivateFrame(frame, other);
    Xdo("key F5");
    EXPECT_EQ(WaitForGamePages(pages + 1), pages + 1) << "F5 did not reload the game page";
    EXPECT_TRUE(WaitForScreenColour(100, 80, kGameMarker)) << "no game page after F5";
    Xdo("key F11");
    EXPECT_TRUE(WaitForStrip(false)) << "F11 did not enter full screen";
    Screenshot("f11-full-screen");
    Xdo("key F11");
    EXPECT_TRUE(WaitForStrip(true)) << "F11 did not leave full screen";
    EXPECT_EQ(other.Presses("F5"), 1);
    EXPECT_EQ(other.Presses("F11"), 1);
}

// After the minimise button, the boss key brings the frame back as it was
// (maximised) instead of hiding it, even when the player restored it from
// the taskbar in between; from then on it toggles again.
TEST_F(FrameKeys, BossKeyRestoresAFrameMinimisedByItsButton) {
    if (!WmRuns()) GTEST_SKIP() << "minimising needs a window manager";
    const unsigned long frame = OpenFrame(false);
    ASSERT_NE(frame, 0u);
    ASSERT_EQ(WaitForRect(frame, {0, 24, 1600, 876}).width, 1600);
    ClickButton(frame, kMinimizeOffset, 28, 26);
    ASSERT_TRUE(WaitGone(frame));
    Xdo("key F10");
    EXPECT_TRUE(WaitViewable(frame)) << "the boss key did not restore the minimised frame";
    EXPECT_EQ(WaitForRect(frame, {0, 24, 1600, 876}).width, 1600) << "not maximised as before";
    // The restore cleared the rule: the next press hides, the one after shows.
    Xdo("key F10");
    EXPECT_TRUE(WaitGone(frame)) << "the second press did not hide the frame";
    Xdo("key F10");
    EXPECT_TRUE(WaitViewable(frame));

    // Minimised by the button, then restored from the taskbar: the boss key
    // still restores instead of hiding.
    ClickButton(frame, kMinimizeOffset, 28, 26);
    ASSERT_TRUE(WaitGone(frame));
    Xdo("windowactivate --sync " + std::to_string(frame));
    ASSERT_TRUE(WaitViewable(frame)) << "the window manager did not restore the frame";
    Xdo("key F10");
    EXPECT_FALSE(WaitGone(frame, 1000)) << "the boss key hid a frame it should have restored";
    EXPECT_EQ(WaitForRect(frame, {0, 24, 1600, 876}).width, 1600);
    Xdo("key F10");
    EXPECT_TRUE(WaitGone(frame)) << "after the restore the boss key toggles again";
}

// Where a desktop's own key bindings are the only global keys (sway,
// Hyprland), the boss key is a D-Bus method that a binding calls: on a
// private session bus, each call hides or shows the frame, whatever
// program is in front.
TEST_F(FrameKeys, BossKeyIsAMethodOnTheSessionBus) {
    ChildProcess bus("/usr/bin/dbus-daemon",
                     {"/usr/bin/dbus-daemon", "--session", "--nofork", "--print-address=1"});
    const std::string address = bus.WaitLine("unix:", 10000);
    ASSERT_FALSE(address.empty()) << "no private session bus: " << bus.Err();
    launcher_env_ = {"DBUS_SESSION_BUS_ADDRESS=" + address};
    const unsigned long frame = OpenFrame(true);
    ASSERT_NE(frame, 0u);
    KeyWitness other(1300, 700);
    ASSERT_TRUE(other.Ok());
    other.TakeFocus(WmRuns());
    const auto call = [&address] {
        return RunChild("/usr/bin/gdbus",
                        {"gdbus", "call", "--session", "--dest", "example.orbix.Vostra", "--object-path",
                         "/example/orbix/Vostra", "--method", "example.orbix.Vostra.Launcher.BossKey"},
                        {"DBUS_SESSION_BUS_ADDRESS=" + address}, 5000)
                   .exit_code == 0;
    };
    // The launcher takes its name as it reaches the bus: asked until then.
    ASSERT_TRUE(WaitUntil(call, 10000, "the launcher's boss-key method on the bus"));
    EXPECT_TRUE(WaitGone(frame)) << "the call left the frame on screen";
    EXPECT_TRUE(call());
    EXPECT_TRUE(WaitViewable(frame)) << "the second call did not bring the frame back";
    EXPECT_TRUE(launcher_->Running());
}

// Keys come from the settings file: a combination with modifiers works,
// the plain key it replaced is left to other programs, and a missing key
// takes its shipped value.
TEST_F(FrameKeys, KeysFromTheSettingsFileWithModifiersAndAMissingKey) {
    WriteSettings("screentoggle=Ctrl+Alt+B\r\n");  // fullscreen missing: F11
    const unsigned long frame = OpenFrame(true);
    ASSERT_NE(frame, 0u);
    KeyWitness other(1300, 700);
    ASSERT_TRUE(other.Ok());
    other.TakeFocus(WmRuns());
    Xdo("key F10");
    WaitUntil([&] { return other.Presses("F10") == 1; }, 5000, "F10 at the program in front");
    EXPECT_TRUE(WindowViewable(frame)) << "F10 still hides the launcher";
    EXPECT_EQ(other.Presses("F10"), 1);
    Xdo("key ctrl+alt+b");
    EXPECT_TRUE(WaitGone(frame)) << "Ctrl+Alt+B did not hide the launcher";
    EXPECT_EQ(other.Presses("b"), 0);
    Xdo("key ctrl+alt+b");
    EXPECT_TRUE(WaitViewable(frame));
    ActivateFrame(frame, other);
    Xdo("key F11");
    EXPECT_TRUE(WaitForStrip(false)) << "the missing full-screen key is not F11";
    Xdo("key F11");
    EXPECT_TRUE(WaitForStrip(true));
}

}  // namespace
}  // namespace vostra::test
