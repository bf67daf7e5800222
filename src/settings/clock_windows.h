#pragma once

#include <QString>
#include <chrono>
#include <cstdint>

// A top-level window of any process on the user's display; 0 is none.
using WindowHandle = std::uint32_t;

// The windows of the user's display, as clock processes see each other.
// No call throws; without a display every lookup finds nothing.
class ClockWindows {
  public:
    virtual ~ClockWindows() = default;

    // A top-level window whose class is `windowClass` and whose title equals
    // `caption` without regard to letter case; 0 when there is none.
    virtual WindowHandle FindWindow(const QString& windowClass, const QString& caption) = 0;
    // Brings the window to the front and gives it the input focus.
    virtual bool BringToFront(WindowHandle window) = 0;
    // Asks the window to close, as its close box would, and waits until it is gone
    // or `timeout` has passed; true when it is gone.
    virtual bool CloseAndWait(WindowHandle window, std::chrono::milliseconds timeout) = 0;
    // Lets go of the display; lookups find nothing afterwards.
    virtual void Disconnect() = 0;
};
