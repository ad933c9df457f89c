// The name every window of the launcher's processes gives the desktop as
// its class (WM_CLASS), whatever the executable is called: after a failed
// hand-over copy the downloaded client runs under another file name. The
// start entries name it as StartupWMClass, so that docks and task
// switchers group the running launcher with its entry and show its icon.
#pragma once

namespace vostra {

inline constexpr char kProgramClass[] = "vostra-launcher";

}  // namespace vostra
