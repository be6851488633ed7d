/*
 * Counts quit requests for the whole process and passes each one to the current App if there is
 * one.
 */
#include "engine/platform/quit.h"

#include "engine/core/app.h"
#include "engine/core/log.h"

namespace eng {
namespace {
int& Count() {
    static int count = 0;
    return count;
}
}  // namespace

void Quit::Request() {
    ++Count();
    Log::Info("quit requested");
    if (App* app = App::current()) app->Quit();
}

int Quit::requests() { return Count(); }
void Quit::Reset() { Count() = 0; }

}  // namespace eng
