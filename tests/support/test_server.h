#pragma once

// The X server a test faces: the test environment's Xvfb with openbox, or Xwayland
// under Weston (with-weston.sh), whose window manager composites every window, keeps
// no client list, takes no activation requests from clients and rewrites
// _NET_WM_STATE to the states it knows.
#include <QtGlobal>

namespace test_server {

inline bool OnXwayland() {
    return qEnvironmentVariable("QUORV_TEST_SERVER") == QLatin1String("xwayland");
}

}  // namespace test_server
