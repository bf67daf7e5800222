/*
 * Finds windows on an X display by class and title, and tests, raises or closes them, over a
 * connection of its own rather than Qt's. The constructor sets connection_ only once the display
 * and its screen are found; where it is null, the searches and window actions answer empty or
 * false. A search takes its candidates from the window manager's client list or a walk of the
 * window tree, narrows them by WM_CLASS and then compares the titles of those left. Property
 * requests go out as a batch and their replies are read in the same order, so the cookie lists
 * must stay parallel to the window lists.
 */
#include "platform/x11/x11_clock_windows.h"

#include <poll.h>
#include <xcb/xcb.h>

#include <QLoggingCategory>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

Q_LOGGING_CATEGORY(lcWindows, "quorv.windows", QtWarningMsg)

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
// xcb allocates replies, errors and events with malloc and leaves them to the caller, so free is
// the matching release.
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

// WM_CLASS and titles longer than this are not ours.
constexpr std::uint32_t kMaxPropertyWords = 1024;

// The 0 has the server create an atom that does not exist yet, so NONE comes back only when the
// request fails. Each call waits for its own round trip.
std::uint32_t InternAtom(xcb_connection_t* c, const char* name) {
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(strlen(name)), name), nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// A property that is not set has format 0 and, like the null reply of a vanished window, gives
// empty bytes.
QByteArray PropertyBytes(const xcb_get_property_reply_t* reply) {
    if (reply == nullptr || reply->format != 8) {
        return {};
    }
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                      xcb_get_property_value_length(reply));
}

// WM_CLASS is "instance\0class\0".
QString ClassPart(const QByteArray& wmClass) {
    // "a\0B\0" splits into "a", "B" and an empty rest, so the class is part 1. A value without a
    // separator has one part and gives a null string.
    const QList<QByteArray> parts = wmClass.split('\0');
    return parts.size() >= 2 ? QString::fromLatin1(parts.at(1)) : QString();
}

// Only sends the request; the caller collects the reply. The length counts four-byte units, so
// 1024 of them read at most 4096 bytes and a longer value arrives cut.
xcb_get_property_cookie_t GetProperty(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property,
                                      xcb_atom_t type) {
    return xcb_get_property(c, 0, w, property, type, 0, kMaxPropertyWords);
}

}  // namespace

X11ClockWindows::X11ClockWindows(const QByteArray& display, Search search) : search_(search) {
    int screenNumber = 0;
    // A null name means the DISPLAY variable. xcb_connect does not return null on failure but a
    // connection in an error state, which has to be disconnected as well.
    xcb_connection_t* c =
        xcb_connect(display.isEmpty() ? nullptr : display.constData(), &screenNumber);
    if (xcb_connection_has_error(c) != 0) {
        qCDebug(lcWindows) << "cannot open the display" << display;
        xcb_disconnect(c);
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) {
        xcb_screen_next(&screens);
    }
    if (screens.rem == 0) {
        xcb_disconnect(c);
        return;
    }
    connection_ = c;
    root_ = screens.data->root;
    // Filled by position: the order here must match that of the members of atoms_.
    atoms_ = {InternAtom(c, "_NET_WM_NAME"),       InternAtom(c, "UTF8_STRING"),
              InternAtom(c, "_NET_CLIENT_LIST"),   InternAtom(c, "_NET_SUPPORTING_WM_CHECK"),
              InternAtom(c, "_NET_ACTIVE_WINDOW"), InternAtom(c, "WM_PROTOCOLS"),
              InternAtom(c, "WM_DELETE_WINDOW")};
}

X11ClockWindows::~X11ClockWindows() {
    Disconnect();
}

void X11ClockWindows::Disconnect() {
    if (connection_ != nullptr) {
        xcb_disconnect(connection_);
        // Makes a second call harmless and has later searches and actions take their early return.
        connection_ = nullptr;
    }
}

// A manager that runs names a check window whose own property names itself; one
// that has gone leaves a property pointing at nothing.
bool X11ClockWindows::WindowManagerRuns() {
    auto checkWindow = [this](xcb_window_t w) -> xcb_window_t {
        Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            connection_, GetProperty(connection_, w, atoms_.netSupportingWmCheck, XCB_ATOM_WINDOW),
            nullptr));
        if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) {
            return XCB_WINDOW_NONE;
        }
        return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
    };
    // If the root names window 5 and window 5 names 5, a manager runs. If window 5 is gone, the
    // second look-up fails and gives NONE, which differs from 5.
    const xcb_window_t check = checkWindow(root_);
    return check != XCB_WINDOW_NONE && checkWindow(check) == check;
}

QList<WindowHandle> X11ClockWindows::ClientList() {
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, 0, root_, atoms_.netClientList, XCB_ATOM_WINDOW, 0, 1u << 16),
        nullptr));
    QList<WindowHandle> windows;
    if (reply && reply->format == 32) {
        const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
        // The length is in bytes and each id takes four: 12 bytes are three windows.
        const int count = xcb_get_property_value_length(reply.get()) / 4;
        windows = QList<WindowHandle>(ids, ids + count);
    }
    return windows;
}

// Breadth first, one round trip per level of the tree.
QList<WindowHandle> X11ClockWindows::TreeWalk() {
    QList<WindowHandle> all;
    QList<WindowHandle> level{root_};
    while (!level.isEmpty()) {
        QList<xcb_query_tree_cookie_t> cookies;
        // The whole level is asked before the first reply is awaited; reading each reply right
        // away would cost a round trip per window.
        for (WindowHandle w : level) {
            cookies << xcb_query_tree(connection_, w);
        }
        QList<WindowHandle> next;
        for (const xcb_query_tree_cookie_t& cookie : cookies) {
            Reply<xcb_query_tree_reply_t> reply(xcb_query_tree_reply(connection_, cookie, nullptr));
            if (!reply) {
                continue;  // gone meanwhile
            }
            const xcb_window_t* children = xcb_query_tree_children(reply.get());
            next += QList<WindowHandle>(children,
                                        children + xcb_query_tree_children_length(reply.get()));
        }
        // The root itself is not listed, and parents come before their children. The walk ends at
        // a level where no window has children.
        all += next;
        level = std::move(next);
    }
    return all;
}

QList<WindowHandle> X11ClockWindows::Candidates() {
    switch (search_) {
        case Search::ClientList:
            return ClientList();
        case Search::TreeWalk:
            return TreeWalk();
        case Search::Auto:
            break;
    }
    // A manager that quit can leave an old client list on the root, so the list counts only while
    // one runs. If it is empty, the tree is walked after all.
    if (WindowManagerRuns()) {
        QList<WindowHandle> clients = ClientList();
        if (!clients.isEmpty()) {
            return clients;
        }
    }
    return TreeWalk();
}

QList<WindowHandle> X11ClockWindows::FindWindows(const QString& windowClass,
                                                 const QString& caption) {
    QList<WindowHandle> found;
    if (connection_ == nullptr) {
        return found;
    }
    const QList<WindowHandle> candidates = Candidates();
    QList<xcb_get_property_cookie_t> classCookies;
    for (WindowHandle w : candidates) {
        classCookies << GetProperty(connection_, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING);
    }
    QList<WindowHandle> sameClass;
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        Reply<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(connection_, classCookies.at(i), nullptr));
        // The class must match exactly, including case; the caption below is compared without
        // regard to case.
        if (reply && ClassPart(PropertyBytes(reply.get())) == windowClass) {
            sameClass << candidates.at(i);
        }
    }
    struct TitleCookies {
        xcb_get_property_cookie_t netName, name;
    };
    QList<TitleCookies> titleCookies;
    for (WindowHandle w : sameClass) {
        titleCookies << TitleCookies{
            GetProperty(connection_, w, atoms_.netWmName, atoms_.utf8String),
            GetProperty(connection_, w, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY)};
    }
    for (qsizetype i = 0; i < sameClass.size(); ++i) {
        Reply<xcb_get_property_reply_t> netName(
            xcb_get_property_reply(connection_, titleCookies.at(i).netName, nullptr));
        Reply<xcb_get_property_reply_t> name(
            xcb_get_property_reply(connection_, titleCookies.at(i).name, nullptr));
        QString title;
        // The UTF-8 _NET_WM_NAME comes first. If it is not set its type does not match, and
        // WM_NAME is used, decoded by the type it was stored with: UTF-8, or Latin-1 for anything
        // else.
        if (netName && netName->type == atoms_.utf8String) {
            title = QString::fromUtf8(PropertyBytes(netName.get()));
        } else if (name && name->type == atoms_.utf8String) {
            title = QString::fromUtf8(PropertyBytes(name.get()));
        } else if (name) {
            title = QString::fromLatin1(PropertyBytes(name.get()));
        }
        if (title.compare(caption, Qt::CaseInsensitive) == 0) {
            found << sameClass.at(i);
        }
    }
    return found;
}

WindowHandle X11ClockWindows::FindWindow(const QString& windowClass, const QString& caption) {
    const QList<WindowHandle> found = FindWindows(windowClass, caption);
    // With several matches, the first in candidate order wins.
    return found.isEmpty() ? 0 : found.constFirst();
}

bool X11ClockWindows::IsViewable(WindowHandle window) {
    if (connection_ == nullptr || window == 0) {
        return false;
    }
    Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, window), nullptr));
    // Viewable means that the window and all its ancestors are mapped; it may still be covered by
    // others.
    return attributes != nullptr && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

bool X11ClockWindows::BringToFront(WindowHandle window) {
    if (connection_ == nullptr || window == 0) {
        return false;
    }
    if (WindowManagerRuns()) {
        // Source 2 (a pager): the request comes from the user, so managers that
        // prevent focus stealing still obey it.
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = atoms_.netActiveWindow;
        message.data.data32[0] = 2;
        message.data.data32[1] = XCB_CURRENT_TIME;
        // Sent to the root with the substructure masks, because that is where a window manager
        // listens for such requests.
        xcb_send_event(connection_, 0, root_,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
    } else {
        // With no manager to ask, the window is raised and focused directly. Should it stop being
        // viewable, the focus goes to its parent.
        const std::uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(connection_, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
    }
    // A round trip, so the request has reached the server and a vanished window shows.
    Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, window), nullptr));
    // True says that the window still exists, not that it was raised.
    return attributes != nullptr;
}

bool X11ClockWindows::CloseAndWait(WindowHandle window, std::chrono::milliseconds timeout) {
    if (connection_ == nullptr || window == 0) {
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    // DestroyNotify has to be selected before the close request goes out, or a window that closes
    // quickly would be missed. The checked call waits, so a window already gone shows here as an
    // error.
    Reply<xcb_generic_error_t> error(xcb_request_check(
        connection_,
        xcb_change_window_attributes_checked(connection_, window, XCB_CW_EVENT_MASK, &mask)));
    if (error) {
        return error->error_code == XCB_WINDOW;  // already gone
    }
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atoms_.wmProtocols;
    message.data.data32[0] = atoms_.wmDeleteWindow;
    message.data.data32[1] = XCB_CURRENT_TIME;
    // With no event mask, the message goes to the client that created the window.
    xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&message));
    // Without the flush the request could sit in xcb's buffer while poll waits for its effect.
    xcb_flush(connection_);

    pollfd fd{xcb_get_file_descriptor(connection_), POLLIN, 0};
    while (true) {
        // The queue is emptied before each poll: events xcb has already read from the socket no
        // longer wake poll.
        while (Reply<xcb_generic_event_t> event{xcb_poll_for_event(connection_)}) {
            if ((event->response_type & 0x7F) == XCB_DESTROY_NOTIFY &&
                reinterpret_cast<const xcb_destroy_notify_event_t*>(event.get())->window ==
                    window) {
                return true;
            }
        }
        if (xcb_connection_has_error(connection_) != 0) {
            return false;
        }
        // Rounded down to whole milliseconds: with 0.6 ms left, the wait is over.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        // The result is not needed, as the loop looks at events, connection and deadline again.
        // Other events do not prolong the wait: with a timeout of 2000 ms, a wake after 300 leaves
        // at most 1700.
        poll(&fd, 1, static_cast<int>(left.count()));
    }
}
