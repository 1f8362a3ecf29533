#pragma once
// The 32-bit status results of the library's model, writer and converter operations, under
// the names and values the COM server and its clients know them by: those of the component
// layer, so that both sides share one set.

#include "platform/com/HResult.h"
