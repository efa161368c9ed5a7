/*
 * Keeps two separate tallies; a play request does not lower the pause count.
 */
#include "app/QVDirector.h"

QVDirector* QVDirector::create() { return engine::autoreleased(new QVDirector); }

void QVDirector::pauseDirector() { ++pauseRequests_; }

void QVDirector::playDirector() { ++playRequests_; }

void QVDirector::pauseDirectorAction(float) {}
