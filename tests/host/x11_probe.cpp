// Looks at the program's window from outside, as the X server sees it.
//
//   x11_probe state <title>   "absent", "hidden", or "viewable x=.. y=.. width=.. height=..
//                             variant=<_GTK_THEME_VARIANT or none>"
//   x11_probe close <title>   asks the window to close (WM_DELETE_WINDOW), as a user does

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Connects to the X display named by the environment, finds a top-level window by its title and
// either prints its state or sends it a close request. findWindow searches only the direct
// children of the first screen's root, checking _NET_WM_NAME before WM_NAME, and state and close
// both take its result, XCB_WINDOW_NONE included when nothing matched. Every xcb reply is held in
// Reply, which frees it with std::free. Exit code 2 means bad usage or no display, 1 a failed
// request or a missing window to close.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// Interns the name, creating the atom if the server lacks it; a failed request gives
// XCB_ATOM_NONE.
xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Asks for up to 1024 32-bit units of any type; only 8-bit data counts as text, so a missing
// property or one of another format gives an empty string.
std::string textProperty(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property)
{
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
                               nullptr),
        &std::free);
    if (!reply || reply->format != 8)
        return {};
    return std::string(static_cast<const char *>(xcb_get_property_value(reply.get())),
                       std::size_t(xcb_get_property_value_length(reply.get())));
}

xcb_window_t findWindow(xcb_connection_t *connection, xcb_window_t root, const std::string &title)
{
    const xcb_atom_t wmName = XCB_ATOM_WM_NAME;
    const xcb_atom_t netWmName = atom(connection, "_NET_WM_NAME");
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr),
                                       &std::free);
    if (!tree)
        return XCB_WINDOW_NONE;
    // Only direct children of the root are looked at; a window nested deeper under another window
    // is not found.
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
        if (textProperty(connection, children[i], netWmName) == title ||
            textProperty(connection, children[i], wmName) == title)
            return children[i];
    return XCB_WINDOW_NONE;
}

int state(xcb_connection_t *connection, xcb_window_t root, xcb_window_t window)
{
    if (window == XCB_WINDOW_NONE) {
        std::puts("absent");
        return 0;
    }
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr), &std::free);
    // A window that is mapped but not viewable, such as one under an unmapped parent, also prints
    // hidden.
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) {
        std::puts("hidden");
        return 0;
    }
    Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr),
                                             &std::free);
    // Geometry is relative to the parent; translating the window's (0, 0) into root coordinates
    // gives its place on the screen.
    Reply<xcb_translate_coordinates_reply_t> origin(
        xcb_translate_coordinates_reply(connection, xcb_translate_coordinates(connection, window, root, 0, 0), nullptr),
        &std::free);
    if (!geometry || !origin)
        return 1;
    const std::string variant = textProperty(connection, window, atom(connection, "_GTK_THEME_VARIANT"));
    // An unset and an empty variant both print as none.
    std::printf("viewable x=%d y=%d width=%u height=%u variant=%s\n", origin->dst_x, origin->dst_y, geometry->width,
                geometry->height, variant.empty() ? "none" : variant.c_str());
    return 0;
}

int close(xcb_connection_t *connection, xcb_window_t window)
{
    if (window == XCB_WINDOW_NONE)
        return 1;
    // A WM_PROTOCOLS client message with WM_DELETE_WINDOW in its first data word, the request that
    // asks a client to close a window the way a user does.
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom(connection, "WM_PROTOCOLS");
    event.data.data32[0] = atom(connection, "WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    const xcb_void_cookie_t sent =
        xcb_send_event_checked(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
    if (xcb_generic_error_t *error = xcb_request_check(connection, sent)) {
        std::fprintf(stderr, "x11_probe: the close request failed (X error %d)\n", error->error_code);
        std::free(error);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Exactly a command and a title are needed; any other command is a usage error.
    if (argc != 3 || (std::strcmp(argv[1], "state") != 0 && std::strcmp(argv[1], "close") != 0)) {
        std::fprintf(stderr, "usage: x11_probe state|close <title>\n");
        return 2;
    }
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "x11_probe: no X display\n");
        return 2;
    }
    // The root of the first screen.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_window_t window = findWindow(connection, root, argv[2]);
    const int result = std::strcmp(argv[1], "state") == 0 ? state(connection, root, window) : close(connection, window);
    xcb_disconnect(connection);
    return result;
}
