#pragma once

// The engine runs on one thread, the host's rendering thread, and nothing in
// the core takes a lock. The native exports check that the host keeps to
// that: the thread of the first surface creation is the engine's, and from
// then on a call from any other thread is refused before it touches
// anything. Before that first creation every thread is accepted (the host
// sets the puzzle it wants from its own thread, before its renderer runs).

// Remembers the calling thread as the engine's; only the first call counts.
void recordEngineThread();

// True when no engine thread is recorded yet or the caller is on it.
// Otherwise logs "<method>: called off the engine's thread; the call answers
// its neutral value" at error level and answers false.
bool admitNativeCall(const char* method);

// Forgets the engine's thread (tests only: a process has one engine).
void resetEngineThreadForTesting();
