#include "base/interrupts.h"

#include <signal.h>

#include <atomic>
#include <cstdio>

namespace {
constexpr int kHandledSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Read and written by the handlers: lock-free atomics only.
std::atomic<int> openDeferrals{0};
std::atomic<int> pendingSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

void EndWith(int signal) {
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

extern "C" void OnTerminationSignal(int signal) {
    if (openDeferrals.load() == 0) {
        EndWith(signal);  // delivered when the handler returns
        return;
    }
    int none = 0;
    pendingSignal.compare_exchange_strong(none, signal);
}

bool installed = false;

// Installs the handler for each signal not ignored; restart: blocking calls go on after it.
void SetHandlers(bool restart) {
    for (int signal : kHandledSignals) {
        struct sigaction action {};
        action.sa_handler = OnTerminationSignal;
        sigemptyset(&action.sa_mask);
        for (int other : kHandledSignals) {
            sigaddset(&action.sa_mask, other);
        }
        action.sa_flags = restart ? SA_RESTART : 0;
        struct sigaction previous {};
        // A signal the parent made the program ignore (nohup) stays ignored.
        if (::sigaction(signal, nullptr, &previous) == 0 &&
            (previous.sa_handler == SIG_IGN ||
             (installed && previous.sa_handler != OnTerminationSignal))) {
            continue;
        }
        ::sigaction(signal, &action, nullptr);
    }
}
}  // namespace

void InstallInterruptHandlers() {
    if (installed) {
        return;
    }
    SetHandlers(true);
    installed = true;
}

bool InterruptRequested() {
    return pendingSignal.load() != 0;
}

InterruptDeferral::InterruptDeferral() {
    openDeferrals.fetch_add(1);
}

InterruptDeferral::~InterruptDeferral() {
    if (openDeferrals.fetch_sub(1) != 1) {
        return;
    }
    // A signal that arrives after the count fell to zero ends the program in its handler; one
    // that arrived before is pending here.
    if (int signal = pendingSignal.load(); signal != 0) {
        std::fflush(nullptr);
        EndWith(signal);
    }
}

InterruptibleWaits::InterruptibleWaits() {
    if (installed) {
        SetHandlers(false);
    }
}

InterruptibleWaits::~InterruptibleWaits() {
    if (installed) {
        SetHandlers(true);
    }
}
