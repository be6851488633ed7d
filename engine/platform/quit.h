#pragma once

namespace eng {

/// Quitting the app. A request is recorded (the runner and tests read it) and passed to the
/// running App, which the front end then closes.
class Quit {
public:
    static void Request();
    /// Requests since the last Reset.
    static int requests();
    static void Reset();
};

}  // namespace eng
