#pragma once
// The QTableView side of the grid benchmarks: the program's entry, which makes the widgets'
// application, and the first-paint measurement of a view made, shown and painted afresh each
// time. A program's TTableViewWindow holds its QTableView as View, over its own model and sizes.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>

#include <functional>
#include <string>

#include "bench/BenchSupport.h"
#include "platform/rtl/Units.h"

namespace bench {

// The program's entry. The widgets' application is made before anything asks the platform's
// backend for its own GUI application (which it then skips), and lives in this frame: it must be
// gone before the exit handlers run, which destroy Qt's own statics first (a static application
// then unregisters its input devices from a list already destroyed, and the program crashes on
// its way out). The units stop before it, while what they made of Qt can still be freed.
// A program that measures peak memory gives runPeakCase (bench::RunBenchmarksOrPeakCase).
inline int RunWithWidgets(int argc, char** argv, const std::function<void(const std::string&)>& runPeakCase = {}) {
  QApplication app(argc, argv);
  RunBenchmarksOrPeakCase(argc, argv, runPeakCase);
  FinalizeUnits();
  return 0;
}

// Makes, shows and paints a TWindow each iteration: the view's share of showing a grid.
template <class TWindow>
void ShowAndPaintQTableView(benchmark::State& state) {
  for (auto _ : state) {
    TWindow w;
    w.View.show();
    w.View.viewport()->repaint();
    QApplication::processEvents();
    benchmark::DoNotOptimize(w.View.rowAt(0));
  }
}

}  // namespace bench
