#include "app/QVDirector.h"

QVDirector* QVDirector::create() { return engine::autoreleased(new QVDirector); }

void QVDirector::pauseDirector() {}

void QVDirector::playDirector() {}

void QVDirector::pauseDirectorAction(float) {}
