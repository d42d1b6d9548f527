#pragma once
// The QTableView side of the grid benchmarks: the widgets' application, made while the program
// starts, and the first-paint measurement of a view made, shown and painted afresh each time.
// A program's TTableViewWindow holds its QTableView as View, over its own model and sizes.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>

namespace bench {

// The widgets' application object must exist before the platform's backend makes its own GUI
// application (which it skips when one exists).
inline QApplication& QtApp() {
  static int argc = 1;
  static char name[] = "bench";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  return app;
}
inline const bool kQtReady = (QtApp(), true);

// Makes, shows and paints a TWindow each iteration: the view's share of showing a grid.
template <class TWindow> void ShowAndPaintQTableView(benchmark::State& state) {
  for (auto _ : state) {
    TWindow w;
    w.View.show();
    w.View.viewport()->repaint();
    QApplication::processEvents();
    benchmark::DoNotOptimize(w.View.rowAt(0));
  }
}

}  // namespace bench
