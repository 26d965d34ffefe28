#pragma once

// The signals that stop a run from outside: SIGTERM (a front-end's
// timeout), SIGINT (Ctrl+C) and SIGHUP (a closed terminal). A run that gets
// one removes the temporary files it is writing and then ends by that
// signal, so that its caller sees it end as it would have without us and
// the folder holds only its inputs and outputs. A run over many folders
// instead starts no new folder, lets those in flight finish, tells its
// summary and then ends by the signal.

#include <signal.h>

#include <string>

namespace twall {

// Installs the handlers, once, in the program's main(); a signal that was
// ignored when the program started (a job started with "&" by a shell that
// has no job control) stays ignored. Without it the signals keep their
// default action and nothing below changes that.
void catchStopSignals();

// While one lives on this thread, the stop signals wait: a temporary file
// is never made, renamed or removed halfway through a signal.
class StopSignalsHeld {
 public:
  StopSignalsHeld();
  StopSignalsHeld(const StopSignalsHeld&) = delete;
  StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;
  ~StopSignalsHeld();

 private:
  bool held_ = false;
  sigset_t old_;
};

// A temporary file the handler removes before the run ends: "path" is kept
// until forgetTemporary is given the number returned; -1 when no place is
// left (the file is then only removed by a later run). Call both with the
// stop signals held.
int rememberTemporary(const std::string& path);
void forgetTemporary(int slot);

// While one lives, a stop signal is only noted: the run over many folders
// asks stopSignal() before each folder and ends by it when all are told.
class StopSignalsDeferred {
 public:
  StopSignalsDeferred();
  StopSignalsDeferred(const StopSignalsDeferred&) = delete;
  StopSignalsDeferred& operator=(const StopSignalsDeferred&) = delete;
  ~StopSignalsDeferred();
};

// The stop signal that arrived while deferred, or 0.
int stopSignal();

// Its name for a message: "SIGTERM", "SIGINT", "SIGHUP".
const char* stopSignalName(int signal);

// Ends the process by "signal" with its default action.
[[noreturn]] void endBySignal(int signal);

}  // namespace twall
