#pragma once

// While one of these lives, a display that is named but cannot be reached (a
// stale DISPLAY in a tmux session, an X server that has gone, no right to
// its socket after su) ends the program with one line on standard error and
// status 1, as a missing display does, instead of Qt's abort. Make it just
// before the application object and let it go once that is made.
class UnreachableDisplayGuard {
  public:
    UnreachableDisplayGuard();
    ~UnreachableDisplayGuard();
    UnreachableDisplayGuard(const UnreachableDisplayGuard&) = delete;
    UnreachableDisplayGuard& operator=(const UnreachableDisplayGuard&) = delete;
};
