// The desktop a program shows its windows on is the one its environment names; a program started
// where none is named is told so instead of being ended by Qt.
#include <gtest/gtest.h>

#include "platform/backend/desktop/QtWindowBackend.h"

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
