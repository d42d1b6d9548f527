#pragma once
// The Qt widgets' application object of the benchmarks that set a Qt widget beside the platform's
// own. It must exist before the platform's backend makes its own GUI application (which it skips
// when one exists), so including this header makes it while the program starts.

#include <QApplication>

namespace bench {

inline QApplication& QtApp() {
  static int argc = 1;
  static char name[] = "bench";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  return app;
}

inline const bool kQtReady = (QtApp(), true);

}  // namespace bench
