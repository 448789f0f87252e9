// Everything of the platform layer in one include.
#pragma once

#include "winapi/cpu.h"
#include "winapi/critical_section.h"
#include "winapi/dc.h"
#include "winapi/debug_output.h"
#include "winapi/display_backend.h"
#include "winapi/display_faults.h"
#include "winapi/gdi.h"
#include "winapi/lazy_library.h"
#include "winapi/memory.h"
#include "winapi/module.h"
#include "winapi/monitor.h"
#include "winapi/registry.h"
#include "winapi/sync.h"
#include "winapi/types.h"
#include "winapi/window.h"
