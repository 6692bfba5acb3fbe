#pragma once

#include <string>

// A connection to the test's X display that finds the program's window and plays a
// user at it: keys and pointer through the XTest extension, the close button as a
// WM_DELETE_WINDOW message.
class XSession {
  public:
    // Connects to `displayName` (":N"), or to $DISPLAY when it is empty.
    explicit XSession(const std::string& displayName = "");
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    bool connected() const { return display != nullptr; }

    // Waits up to `seconds` for a mapped top-level window titled `title`; 0 if none.
    unsigned long waitForWindow(const std::string& title, double seconds);

    struct Geometry {
        int width = 0;
        int height = 0;
        int depth = 0;
    };
    Geometry geometry(unsigned long window);
    std::string title(unsigned long window);
    std::string iconTitle(unsigned long window);

    // Keys by X keysym name ("q", "Escape", "w", "Up").
    void pressKey(const std::string& keysym);
    void releaseKey(const std::string& keysym);
    // Pointer position relative to `window`; buttons 1 (left) to 3.
    void movePointer(unsigned long window, int x, int y);
    void pressButton(int button);
    void releaseButton(int button);
    void sendCloseRequest(unsigned long window);

  private:
    void* display = nullptr;
};
