#pragma once

class QString;
class QWindow;

// Marks a desktop window as the window manager should keep it: on every
// workspace, out of the taskbar and the pager. Call it when the native window
// has been created and before it is first shown (managers read these on mapping).
// Does nothing when the window is not on X11.
void ApplyDesktopWindowStates(QWindow* window);

// A window manager runs and stacks windows by their _NET_WM_STATE: leaving the
// topmost layer then needs no lowering, which some managers answer by handing the
// keyboard to the window below. False off X11.
bool WindowManagerStacks();

// Out of the taskbar and the pager only, for the program's other windows.
void ApplyNoTaskbarStates(QWindow* window);

// From now on, every window the process makes names the launcher
// `applicationId`.desktop to the desktop, which does not learn it from Qt on X11.
void MarkWindowsWithDesktopFile(const QString& applicationId);
