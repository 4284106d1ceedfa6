// A request to end the program (SIGTERM, Ctrl+C's SIGINT, SIGHUP) while files are being
// replaced must not leave a half-replaced set behind. Once the handlers are installed, such a
// signal ends the program at once as before, unless a deferral is open: then it is only noted,
// the work in progress sees InterruptRequested() and stops at its next step, and the last
// deferral to close ends the program with that signal.
#pragma once

// Installs the handlers (once; the batch and desktop modes of the program call it).
void InstallInterruptHandlers();

// True once a signal arrived while a deferral was open.
bool InterruptRequested();

// While one is open, a termination signal waits for it to close. Opened on the thread that
// replaces files; closing the last one with a signal pending flushes the standard streams and
// ends the program with that signal (its default action).
class InterruptDeferral {
  public:
    InterruptDeferral();
    ~InterruptDeferral();
    InterruptDeferral(const InterruptDeferral&) = delete;
    InterruptDeferral& operator=(const InterruptDeferral&) = delete;
};

// While one is open, a termination signal that waits (a deferral is open) also ends a blocking
// call in progress (it fails with EINTR instead of going on), so that a wait, such as for the
// project folder's lock, can see InterruptRequested() and give up.
class InterruptibleWaits {
  public:
    InterruptibleWaits();
    ~InterruptibleWaits();
    InterruptibleWaits(const InterruptibleWaits&) = delete;
    InterruptibleWaits& operator=(const InterruptibleWaits&) = delete;
};
