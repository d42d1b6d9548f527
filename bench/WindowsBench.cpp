// Message throughput: SendMessage and PostMessage + PeekMessage + DispatchMessage, beside a plain
// std::function call loop doing the same work.

#include <benchmark/benchmark.h>

#include <functional>

#include "platform/windows/Windows.h"

namespace {

LRESULT gSum = 0;
LRESULT CountingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_USER) {
    gSum += LRESULT(w);
    return gSum;
  }
  return DefWindowProc(h, m, w, l);
}

HWND BenchWindow() {
  static HWND h = [] {
    WNDCLASS wc;
    wc.lpfnWndProc = CountingProc;
    wc.lpszClassName = "BenchWnd";
    RegisterClass(wc);
    return CreateWindow("BenchWnd", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  }();
  return h;
}

void BM_StdFunctionCall(benchmark::State& state) {
  std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)> f = CountingProc;
  HWND h = BenchWindow();
  for (auto _ : state) benchmark::DoNotOptimize(f(h, WM_USER, 1, 0));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StdFunctionCall);

void BM_SendMessage(benchmark::State& state) {
  HWND h = BenchWindow();
  for (auto _ : state) benchmark::DoNotOptimize(SendMessage(h, WM_USER, 1, 0));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SendMessage);

void BM_PostAndDispatch(benchmark::State& state) {
  HWND h = BenchWindow();
  const int batch = int(state.range(0));
  MSG m;
  for (auto _ : state) {
    for (int i = 0; i < batch; ++i) PostMessage(h, WM_USER, 1, 0);
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
  }
  state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_PostAndDispatch)->Arg(1)->Arg(64);

}  // namespace
