#pragma once
// Runs an instrument operation on a worker thread while the user-interface thread goes on
// handling its events (the progress dialog repaints, Cancel is heard), and gives the
// operation's result once the worker has ended. Called off the user-interface thread, or
// without an application object, the operation runs in place.

#include <functional>

namespace fenlo {

int runOnWorker(const std::function<int()>& operation);

}  // namespace fenlo
