#include "app/EngineSetup.h"

// The director's settings join once the engine's director exists.
void configureEngine() {}
