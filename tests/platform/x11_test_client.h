#pragma once

// A second X client for tests: windows of "another program", and what the
// window manager and other clients see of any window.
#include <xcb/xcb.h>

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QRect>
#include <cstdlib>
#include <cstring>

namespace x11_test {

// The connection of "another program". One for the whole test: a connection made
// anew may be given the window ids of one just closed, and a window manager that
// has not yet seen the old window go then ignores the new one.
inline xcb_connection_t* OtherProgram() {
    static xcb_connection_t* const connection = xcb_connect(nullptr, nullptr);
    return connection;
}

// A window of another program.
class ForeignWindow {
  public:
    ForeignWindow() : c_(OtherProgram()) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        root_ = screen->root;
        id_ = xcb_generate_id(c_);
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, id_, root_, 10, 10, 60, 60, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    }
    ~ForeignWindow() { Destroy(); }
    ForeignWindow(const ForeignWindow&) = delete;
    ForeignWindow& operator=(const ForeignWindow&) = delete;

    xcb_atom_t Atom(const char* name) {
        auto* reply = xcb_intern_atom_reply(
            c_, xcb_intern_atom(c_, 0, std::uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply->atom;
        std::free(reply);
        return atom;
    }
    void SetProperty(const char* name, const char* type, const QByteArray& value) {
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, id_, Atom(name), Atom(type), 8,
                            std::uint32_t(value.size()), value.constData());
    }
    // A property of 32-bit items: atoms, cardinals.
    void SetItems(const char* name, const char* type, const QList<std::uint32_t>& items) {
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, id_, Atom(name), Atom(type), 32,
                            std::uint32_t(items.size()), items.constData());
    }
    // WM_CLASS "instance\0class\0".
    void SetClass(const QByteArray& instance, const QByteArray& windowClass) {
        SetProperty("WM_CLASS", "STRING", instance + '\0' + windowClass + '\0');
    }
    void AcceptDelete() {
        const xcb_atom_t del = Atom("WM_DELETE_WINDOW");
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, id_, Atom("WM_PROTOCOLS"), XCB_ATOM_ATOM, 32,
                            1, &del);
    }
    void Map() {
        xcb_map_window(c_, id_);
        xcb_flush(c_);
    }
    // Every request so far has reached the server.
    void Sync() { std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }
    void Destroy() {
        xcb_destroy_window(c_, id_);
        xcb_flush(c_);
    }
    // Like a program with a close box: destroys the window when asked to close.
    void CloseWhenAsked() {
        const xcb_atom_t del = Atom("WM_DELETE_WINDOW");
        while (xcb_generic_event_t* event = xcb_wait_for_event(c_)) {
            const bool asked =
                (event->response_type & 0x7F) == XCB_CLIENT_MESSAGE &&
                reinterpret_cast<xcb_client_message_event_t*>(event)->data.data32[0] == del;
            std::free(event);
            if (asked) {
                Destroy();
                return;
            }
        }
    }
    xcb_window_t Id() const { return id_; }
    xcb_window_t Root() const { return root_; }

    // The window manager lists the window among its clients.
    bool Managed() {
        auto* reply = xcb_get_property_reply(
            c_, xcb_get_property(c_, 0, root_, Atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 0, 4096),
            nullptr);
        bool found = false;
        if (reply != nullptr) {
            const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
            for (int i = 0; i < xcb_get_property_value_length(reply) / 4; ++i) {
                found = found || ids[i] == id_;
            }
        }
        std::free(reply);
        return found;
    }
    // A property of any window, as its bytes (up to 4 MB: icons are large).
    QByteArray Property(xcb_window_t window, const char* name) {
        auto* reply = xcb_get_property_reply(
            c_, xcb_get_property(c_, 0, window, Atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20),
            nullptr);
        QByteArray value;
        if (reply != nullptr) {
            value = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                               xcb_get_property_value_length(reply));
        }
        std::free(reply);
        return value;
    }
    QList<std::uint32_t> Items(xcb_window_t window, const char* name) {
        const QByteArray bytes = Property(window, name);
        const auto* items = reinterpret_cast<const std::uint32_t*>(bytes.constData());
        return QList<std::uint32_t>(items, items + bytes.size() / 4);
    }
    // A pixel of the screen as the server shows it, 0xRRGGBB (a 24-bit root).
    std::uint32_t ScreenPixel(int x, int y) {
        auto* reply =
            xcb_get_image_reply(c_,
                                xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, std::int16_t(x),
                                              std::int16_t(y), 1, 1, 0xFFFFFFFFu),
                                nullptr);
        std::uint32_t pixel = 0;
        if (reply != nullptr && xcb_get_image_data_length(reply) >= 4) {
            std::memcpy(&pixel, xcb_get_image_data(reply), 4);
        }
        std::free(reply);
        return pixel & 0xFFFFFFu;
    }
    // Mapped, and its parents too: the window manager shows it.
    bool Viewable(xcb_window_t window) {
        auto* reply =
            xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, window), nullptr);
        const bool viewable = reply != nullptr && reply->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(reply);
        return viewable;
    }
    // Asks the window manager to show the desktop, or to hide it, as a pager does.
    void ShowDesktop(bool show) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = root_;
        message.type = Atom("_NET_SHOWING_DESKTOP");
        message.data.data32[0] = show ? 1 : 0;
        xcb_send_event(c_, 0, root_,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(c_);
    }
    xcb_window_t ActiveWindow() {
        auto* reply = xcb_get_property_reply(
            c_, xcb_get_property(c_, 0, root_, Atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 0, 1),
            nullptr);
        xcb_window_t active = XCB_WINDOW_NONE;
        if (reply != nullptr && xcb_get_property_value_length(reply) == 4) {
            active = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
        }
        std::free(reply);
        return active;
    }

    // The window that has the keyboard now, as the server decides where keys go.
    xcb_window_t InputFocus() {
        auto* reply = xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr);
        const xcb_window_t focus = reply != nullptr ? reply->focus : xcb_window_t{XCB_WINDOW_NONE};
        std::free(reply);
        return focus;
    }

    // Asks for root-window messages as a pager sends them (desktops, states).
    void SendToRoot(xcb_window_t window, const char* type, const QList<std::uint32_t>& data) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = Atom(type);
        for (int i = 0; i < data.size() && i < 5; ++i) {
            message.data.data32[i] = data[i];
        }
        xcb_send_event(c_, 0, root_,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(c_);
    }
    // A selection has an owner (a compositing manager's _NET_WM_CM_S0).
    bool SelectionOwned(const char* name) {
        auto* reply =
            xcb_get_selection_owner_reply(c_, xcb_get_selection_owner(c_, Atom(name)), nullptr);
        const bool owned = reply != nullptr && reply->owner != XCB_WINDOW_NONE;
        std::free(reply);
        return owned;
    }
    // Where a window stands on the screen and its size; empty when it is gone.
    QRect ScreenRect(xcb_window_t window) {
        auto* geometry = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, window), nullptr);
        auto* at = xcb_translate_coordinates_reply(
            c_, xcb_translate_coordinates(c_, window, root_, 0, 0), nullptr);
        QRect rect;
        if (geometry != nullptr && at != nullptr) {
            rect = QRect(at->dst_x, at->dst_y, geometry->width, geometry->height);
        }
        std::free(geometry);
        std::free(at);
        return rect;
    }
    // The window's ancestor just below the root: the window manager's frame, or
    // the window itself where it has none.
    xcb_window_t TopLevel(xcb_window_t window) {
        for (;;) {
            auto* tree = xcb_query_tree_reply(c_, xcb_query_tree(c_, window), nullptr);
            if (tree == nullptr) {
                return XCB_WINDOW_NONE;
            }
            const xcb_window_t parent = tree->parent;
            std::free(tree);
            if (parent == root_ || parent == XCB_WINDOW_NONE) {
                return window;
            }
            window = parent;
        }
    }
    // The viewable override-redirect windows on the screen (menus, tooltips).
    QList<xcb_window_t> Popups() {
        QList<xcb_window_t> popups;
        auto* tree = xcb_query_tree_reply(c_, xcb_query_tree(c_, root_), nullptr);
        if (tree == nullptr) {
            return popups;
        }
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
            auto* a = xcb_get_window_attributes_reply(
                c_, xcb_get_window_attributes(c_, children[i]), nullptr);
            if (a != nullptr && a->override_redirect && a->map_state == XCB_MAP_STATE_VIEWABLE) {
                popups.append(children[i]);
            }
            std::free(a);
        }
        std::free(tree);
        return popups;
    }
    // This window at `rect`, as a user asked (the window manager may place it otherwise).
    void Place(const QRect& rect) {
        // USPosition and USSize.
        const QList<std::uint32_t> hints{1 | 2,
                                         std::uint32_t(rect.x()),
                                         std::uint32_t(rect.y()),
                                         std::uint32_t(rect.width()),
                                         std::uint32_t(rect.height()),
                                         0,
                                         0,
                                         0,
                                         0,
                                         0,
                                         0,
                                         0,
                                         0,
                                         0,
                                         0,
                                         0,
                                         0,
                                         0};
        SetItems("WM_NORMAL_HINTS", "WM_SIZE_HINTS", hints);
        const std::uint32_t values[] = {std::uint32_t(rect.x()), std::uint32_t(rect.y()),
                                        std::uint32_t(rect.width()), std::uint32_t(rect.height())};
        xcb_configure_window(c_, id_,
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                                 XCB_CONFIG_WINDOW_HEIGHT,
                             values);
        xcb_flush(c_);
    }
    // From now on, the presses of the mouse's buttons on this window are noted.
    void WatchPresses() {
        const std::uint32_t mask = XCB_EVENT_MASK_BUTTON_PRESS;
        xcb_change_window_attributes(c_, id_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(c_);
    }
    // From now on, the changes of any window's properties are counted.
    void WatchPropertiesOf(xcb_window_t window) {
        const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(c_, window, XCB_CW_EVENT_MASK, &mask);
        Sync();
    }
    // How often the window's property was given a value since it was watched.
    int PropertyChanges(xcb_window_t window, const char* name) {
        const xcb_atom_t atom = Atom(name);
        while (xcb_generic_event_t* event = xcb_poll_for_event(c_)) {
            const auto* notify = reinterpret_cast<xcb_property_notify_event_t*>(event);
            if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY &&
                notify->state == XCB_PROPERTY_NEW_VALUE) {
                ++changes_[{notify->window, notify->atom}];
            }
            std::free(event);
        }
        return changes_.value({window, atom});
    }
    // A press has reached this window since the last call.
    bool Pressed() {
        bool pressed = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(c_)) {
            pressed = pressed || ((event->response_type & 0x7F) == XCB_BUTTON_PRESS &&
                                  reinterpret_cast<xcb_button_press_event_t*>(event)->event == id_);
            std::free(event);
        }
        return pressed;
    }

  private:
    QHash<QPair<xcb_window_t, xcb_atom_t>, int> changes_;
    xcb_connection_t* c_;
    xcb_window_t root_ = 0;
    xcb_window_t id_ = 0;
};

}  // namespace x11_test
