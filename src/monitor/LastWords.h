#pragma once

#include <QString>

// What the program says as it dies on air: a "no-output" alert, its reason
// named (a fatal signal, an abort, the X connection lost, an end without its
// stop), to standard error and the diagnostic log, the day file of alerts,
// a note in the state folder for the next run to end it, the alert command
// and an http webhook, within 2 s. A dying program can only call what is safe
// in a signal handler, so everything is made beforehand, while all is well
// (`arm`), and said with plain system calls; an https webhook gets it from
// the next run.
namespace LastWords {

struct Words {
    QString dataFolder; // a Windows path; empty: no day file
    QString stateFolder; // where the note for the next run goes
    QString logFile; // the diagnostic log
    QString channel;
    QString webhook;
    QString command;
    QString entry, file; // on air now
};

// Once, by the program's main(): the handlers of the fatal signals, of
// Qt's message that the X connection broke, and of an end by exit().
void install();
// What is said if the program dies from now on (called again as it changes).
void arm(const Words& words);
// The program ends by its stop: nothing is said.
void disarm();

// Says them now, with `reason` (ASCII), once; safe in a signal handler.
// Returns at once when not armed or said already.
void say(const char* reason);

// The longest they may take.
constexpr int WithinMs = 2000;

}
