/*
 * Finds a program's window by walking the X window tree and drives it with synthetic input. Window
 * ids from waitForWindow() are what the queries, pointer moves and close request take. Requests
 * that expect no reply are followed by XFlush, since Xlib would otherwise hold them in its buffer.
 * The display must be connected before the other methods are used.
 */
#include "support/x_session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <thread>

namespace {

// The header keeps the connection as void*, so its users need not include Xlib's headers.
Display* asDisplay(void* d) {
    return static_cast<Display*>(d);
}

// Xlib's default handler ends the process on any protocol error, such as a query on
// a window the program has just closed; the test should see an empty answer instead.
int ignoreXError(Display*, XErrorEvent*) {
    return 0;
}

// Searches depth first, because a window manager may put the program's window inside a frame of
// its own. A match needs both the exact title and a viewable state, so a window that exists but is
// not yet shown is passed over. Returns 0 when nothing matches or the tree cannot be read.
Window findTitled(Display* display, Window parent, const std::string& title) {
    Window root = 0, parentOut = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &parentOut, &children, &count)) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name) {
            XWindowAttributes attributes;
            if (title == name && XGetWindowAttributes(display, children[i], &attributes) &&
                attributes.map_state == IsViewable)
                found = children[i];
            XFree(name);
        }
        // Descends only when this child did not match itself.
        if (!found) found = findTitled(display, children[i], title);
    }
    if (children) XFree(children);
    return found;
}

std::string textProperty(Display* display, Window window, Atom property) {
    XTextProperty text;
    if (!XGetTextProperty(display, window, &text, property) || !text.value) return "";
    std::string result(reinterpret_cast<char*>(text.value), text.nitems);
    XFree(text.value);
    return result;
}

} // namespace

XSession::XSession(const std::string& displayName) {
    // The handler applies to the whole process, not only to this connection.
    XSetErrorHandler(ignoreXError);
    display = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
}

XSession::~XSession() {
    if (display) XCloseDisplay(asDisplay(display));
}

// Polls every 50 ms, so a window may be reported that much after it appears; with `seconds` at 0
// the tree is not searched at all.
unsigned long XSession::waitForWindow(const std::string& title, double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    Display* d = asDisplay(display);
    while (std::chrono::steady_clock::now() < deadline) {
        if (Window w = findTitled(d, DefaultRootWindow(d), title)) return w;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
}

XSession::Geometry XSession::geometry(unsigned long window) {
    XWindowAttributes attributes;
    Geometry g;
    // A failed query, as for a closed window, leaves all three values at 0.
    if (XGetWindowAttributes(asDisplay(display), window, &attributes)) {
        g.width = attributes.width;
        g.height = attributes.height;
        g.depth = attributes.depth;
    }
    return g;
}

std::string XSession::title(unsigned long window) {
    return textProperty(asDisplay(display), window, XA_WM_NAME);
}

std::string XSession::iconTitle(unsigned long window) {
    return textProperty(asDisplay(display), window, XA_WM_ICON_NAME);
}

void XSession::pressKey(const std::string& keysym) {
    Display* d = asDisplay(display);
    // The server takes physical key codes, so the name goes to a keysym and then to the key that
    // carries it in the current layout. The key stays down until releaseKey() is called with the
    // same name.
    KeyCode code = XKeysymToKeycode(d, XStringToKeysym(keysym.c_str()));
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XFlush(d);
}

void XSession::releaseKey(const std::string& keysym) {
    Display* d = asDisplay(display);
    KeyCode code = XKeysymToKeycode(d, XStringToKeysym(keysym.c_str()));
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    XFlush(d);
}

void XSession::movePointer(unsigned long window, int x, int y) {
    Display* d = asDisplay(display);
    // With no source window the move is unconditional, and x and y count from the top left corner
    // of `window`.
    XWarpPointer(d, None, window, 0, 0, 0, 0, x, y);
    XFlush(d);
}

void XSession::pressButton(int button) {
    XTestFakeButtonEvent(asDisplay(display), button, True, CurrentTime);
    XFlush(asDisplay(display));
}

void XSession::releaseButton(int button) {
    XTestFakeButtonEvent(asDisplay(display), button, False, CurrentTime);
    XFlush(asDisplay(display));
}

void XSession::sendCloseRequest(unsigned long window) {
    Display* d = asDisplay(display);
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    // Format 32 makes the receiver read the data as longs: the protocol atom first, then the time.
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the message goes to the client that created the window.
    XSendEvent(d, window, False, NoEventMask, &event);
    XFlush(d);
}
