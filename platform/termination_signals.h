#pragma once

#include <functional>

namespace vellumo {

// Turns SIGTERM and SIGINT (logout, shutdown, Ctrl+C) into a call on the event
// loop, so the program ends the orderly way and keeps its pages.
void InstallTerminationHandler(std::function<void()> onTerminate);

} // namespace vellumo
