#pragma once
// The primary screen as the system metrics report it: GetSystemMetrics(SM_CXSCREEN, SM_CYSCREEN,
// SM_CXFULLSCREEN, SM_CYFULLSCREEN) and SystemParametersInfo(SPI_GETWORKAREA). The window manager
// owns the monitors (SetMonitors in WindowBackend.h) and sets these from its primary monitor;
// until it does, the screen is 1024x768 with 30 pixels left for a task bar at the bottom.

#include "platform/graphics/Gdi.h"

void SetPrimaryScreenMetrics(const RECT& bounds, const RECT& workArea);
