#include "driver/stop_signals.h"

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace twall {

namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The temporary files being written, each a name of its own on the heap;
// nullptr where a place is free. Changed only with the stop signals held
// and under the mutex, read by the handler, which therefore never sees a
// place halfway changed on the thread it interrupts.
constexpr int kPlaces = 256;
std::atomic<char*> places[kPlaces];
std::mutex placesMutex;

volatile std::sig_atomic_t deferring = 0;
volatile std::sig_atomic_t noted = 0;

sigset_t stopSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kStopSignals) sigaddset(&set, signal);
  return set;
}

// Only calls that are safe in a handler: unlink, sigaction, raise.
extern "C" void onStopSignal(int signal) {
  if (deferring != 0) {
    if (noted == 0) noted = signal;
    return;
  }
  for (std::atomic<char*>& place : places) {
    const char* path = place.load(std::memory_order_relaxed);
    if (path != nullptr) ::unlink(path);
  }
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  ::sigaction(signal, &fallback, nullptr);
  // Blocked while the handler runs: it ends the process as the handler
  // returns.
  ::raise(signal);
}

}  // namespace

void catchStopSignals() {
#ifndef __EMSCRIPTEN__
  struct sigaction action {};
  action.sa_handler = onStopSignal;
  action.sa_mask = stopSet();
  // A deferred signal must not cut short what the folders in flight read
  // or write.
  action.sa_flags = SA_RESTART;
  for (int signal : kStopSignals) {
    struct sigaction before {};
    if (::sigaction(signal, nullptr, &before) != 0 || before.sa_handler == SIG_IGN) continue;
    ::sigaction(signal, &action, nullptr);
  }
#endif
}

StopSignalsHeld::StopSignalsHeld() {
#ifndef __EMSCRIPTEN__
  const sigset_t set = stopSet();
  held_ = ::pthread_sigmask(SIG_BLOCK, &set, &old_) == 0;
#endif
}

StopSignalsHeld::~StopSignalsHeld() {
#ifndef __EMSCRIPTEN__
  if (held_) ::pthread_sigmask(SIG_SETMASK, &old_, nullptr);
#endif
}

int rememberTemporary(const std::string& path) {
  const std::lock_guard<std::mutex> lock(placesMutex);
  for (int slot = 0; slot < kPlaces; ++slot) {
    if (places[slot].load() != nullptr) continue;
    char* copy = static_cast<char*>(std::malloc(path.size() + 1));
    if (copy == nullptr) return -1;
    std::memcpy(copy, path.c_str(), path.size() + 1);
    places[slot].store(copy);
    return slot;
  }
  return -1;
}

void forgetTemporary(int slot) {
  if (slot < 0 || slot >= kPlaces) return;
  const std::lock_guard<std::mutex> lock(placesMutex);
  std::free(places[slot].exchange(nullptr));
}

StopSignalsDeferred::StopSignalsDeferred() { deferring = 1; }

StopSignalsDeferred::~StopSignalsDeferred() { deferring = 0; }

int stopSignal() { return noted; }

const char* stopSignalName(int signal) {
  switch (signal) {
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    case SIGHUP: return "SIGHUP";
  }
  return "a signal";
}

void endBySignal(int signal) {
#ifndef __EMSCRIPTEN__
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  ::sigaction(signal, &fallback, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(signal);
#endif
  std::_Exit(128 + signal);
}

}  // namespace twall
