// Jobs that the target table times beside their yardsticks, registered by
// name ("SharpenFilter/720x576", "UyvyToI420/720x576/libyuv", ...) by the
// benchmark files that know how to set them up: a factory makes the job's
// buffers and returns the call that does one frame.
#pragma once

#include <functional>
#include <string>

namespace bench {

using TimedJob = std::function<void()>;
// Returns an empty function when the job cannot run here (a missing library).
using TimedJobFactory = std::function<TimedJob()>;

// Registers a factory under a name; returns 0, to initialise a constant.
int RegisterTimedJob(const std::string& name, TimedJobFactory factory);

// The job of that name, or an empty function.
TimedJob MakeTimedJob(const std::string& name);

}  // namespace bench
