#pragma once

// The pipes between the program and an encoder child: its frames and its
// sound go in through them, its stream comes out through one.
namespace OutputEncoderPipe {

struct Ends {
    int read;
    int write;
};

// A new pipe, both ends closed on exec (the child is given its own end in
// its place); raises error 53 when the system gives none.
Ends open();

// Makes the calling thread, named `name`, one that writes to the child: a
// child that has gone makes its writes fail with EPIPE, and the signal stays
// with this thread instead of ending the program.
void writeFromThisThread(const char* name);

}
