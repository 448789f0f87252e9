// Everything of the platform layer in one include.
#pragma once

#include "winapi/cpu.h"
#include "winapi/critical_section.h"
#include "winapi/debug_output.h"
#include "winapi/lazy_library.h"
#include "winapi/memory.h"
#include "winapi/registry.h"
#include "winapi/sync.h"
#include "winapi/types.h"
