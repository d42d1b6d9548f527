#pragma once
// Access to the Qt windows behind top-level windows, for code that already works with Qt (the
// backend's own tests, embedding Qt dialogs).

#include <QWindow>

#include "platform/windows/Windows.h"

// The Qt window showing the top-level window; nullptr when it has none or the Qt backend is not
// installed.
QWindow* QtWindowOf(HWND hwnd);
