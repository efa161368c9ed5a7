#pragma once

// Tag of the application layer's log lines: the host's family name, or
// "dapplo" while the host cannot tell it.
const char* appLogTag();
