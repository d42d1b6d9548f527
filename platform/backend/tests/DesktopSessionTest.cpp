// The desktop a program shows its windows on is the one its environment names; a program started
// where none is named is told so instead of being ended by Qt; the desktop ends with the program.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <cstdlib>

#include "platform/backend/desktop/QtDragDrop.h"
#include "platform/backend/desktop/QtWindowAccess.h"
#include "platform/backend/desktop/QtWindowBackend.h"
#include "platform/rtl/ProgramEnd.h"

TEST(DesktopSessionTest, ThePlatformsFollowTheEnvironment) {
  struct Case {
    const char *qpa, *wayland, *display, *platforms;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, ""},
      {"", "", "", ""},
      {nullptr, nullptr, ":0", "xcb"},
      {nullptr, "wayland-0", nullptr, "wayland"},
      {nullptr, "wayland-0", ":1", "wayland;xcb"},
      {"offscreen", nullptr, nullptr, "offscreen"},  // asked for: used as it stands
      {"xcb", "wayland-0", ":0", "xcb"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DesktopPlatforms(c.qpa, c.wayland, c.display), c.platforms)
        << (c.qpa ? c.qpa : "-") << " " << (c.wayland ? c.wayland : "-") << " " << (c.display ? c.display : "-");
}

// The program's start puts the desktop's drag and drop in place with the desktop: without it a drag
// from another program never reaches a window of the program, and one leaving the program's
// windows has nowhere to go. In a process of its own, as a program starts: the desktop backend
// makes the GUI application, which a process makes once. It ends with _Exit: the backend lives
// as long as the process, which the leak check would report at a normal exit.
TEST(DesktopSessionTest, TheProgramsDesktopCarriesDragsInAndOut) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        InstallQtDesktopBackend();
        std::_Exit(NativeDragDrop().CanDragOut() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// The program's end ends the desktop in an order that leaves nothing of Qt in use once the GUI
// application has gone (the sanitizer sees any use of what it freed): a window the program left
// open with the focus goes first with its Qt window, then the application with its clipboard;
// what asks the desktop afterwards (the window closed at last) finds the headless one. In a
// process of its own, as the application is made once.
TEST(DesktopSessionTest, TheProgramsEndEndsTheDesktopAfterTheWindowsLeftOpen) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        InstallQtDesktopBackend();
        WNDCLASS wc;
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "LeftOpen";
        RegisterClass(wc);
        HWND left = CreateWindowEx(0, "LeftOpen", "Left open", WS_POPUP | WS_VISIBLE, 10, 10, 100, 80, nullptr, nullptr,
                                   nullptr, nullptr);
        QtWindowOf(left)->requestActivate();
        QCoreApplication::processEvents();
        QGuiApplication::clipboard()->setText("copied");
        const bool shown = QGuiApplication::focusWindow() == QtWindowOf(left);
        EndProgram();
        const bool ended = !QGuiApplication::instance() && !QtWindowOf(left);
        DestroyWindow(left);
        std::_Exit(shown && ended && !IsWindow(left) ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}
