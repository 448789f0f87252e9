/*
 * Keeps factories by name in a map built on first use inside Factories(), so registrations made by
 * other files' static initialisers find it ready; registering a name again replaces the earlier
 * factory.
 */
#include "timed_jobs.h"

#include <map>

namespace bench {

namespace {

std::map<std::string, TimedJobFactory>& Factories() {
  static std::map<std::string, TimedJobFactory> factories;
  return factories;
}

}  // namespace

int RegisterTimedJob(const std::string& name, TimedJobFactory factory) {
  Factories()[name] = std::move(factory);
  return 0;
}

TimedJob MakeTimedJob(const std::string& name) {
  auto it = Factories().find(name);
  return it == Factories().end() ? TimedJob() : it->second();
}

}  // namespace bench
