#pragma once

#include <functional>

namespace app {

// Ending the program from deep inside a handler (the settings window, the close event):
// the request is remembered, so that a request made before the message loop runs still
// stops the start.
class ProgramEnd
{
public:
    static void request();
    static bool requested();
    // What a request does besides being remembered; quits the message loop by default.
    static void setAction(std::function<void()> action);
    static void reset();
    // Run when the process exits without returning from main: a library that calls exit()
    // (the windowing plugin when the display connection breaks) would otherwise leave the
    // database attached while the client library shuts down. An empty function clears it.
    static void setAtExit(std::function<void()> last);
};

} // namespace app
