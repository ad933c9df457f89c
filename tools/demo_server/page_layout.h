// Where the demo pages put what a player (and a test) clicks, in CSS pixels
// from the top-left corner of the page. Every such element has a fixed box
// of its own, so its place does not depend on the fonts a machine has; the
// window tests click the middle of these boxes.
#pragma once

namespace vostra::demo::layout {

struct Box {
    int x, y, width, height;
    constexpr int MiddleX() const { return x + width / 2; }
    constexpr int MiddleY() const { return y + height / 2; }
};

// The family the demo pages name (fonts-dejavu-core); a machine without it
// falls back to its sans-serif face, which changes no clickable box.
inline constexpr char kFontFamily[] = "\"DejaVu Sans\",sans-serif";

// The login page.
inline constexpr Box kAccountLabel{24, 136, 80, 24};
inline constexpr Box kAccountField{110, 136, 180, 24};
inline constexpr Box kPasswordLabel{24, 170, 80, 24};
inline constexpr Box kPasswordField{110, 170, 180, 24};
inline constexpr Box kSubmitButton{300, 136, 90, 58};
inline constexpr Box kPlayLink{24, 214, 60, 20};
inline constexpr Box kPlayNewLink{100, 214, 170, 20};  // the play link in a new window
inline constexpr Box kRulesLink{286, 214, 70, 20};     // a new window that is no play link
inline constexpr Box kNewsFrame{24, 248, 300, 80};
// The news frame's play link, in the frame's own page.
inline constexpr Box kFramePlayLink{16, 40, 160, 20};

}  // namespace vostra::demo::layout
