// Message throughput: SendMessage and PostMessage + PeekMessage + DispatchMessage, beside a plain
// std::function call loop doing the same work. A form's layout pass (every window of a form the
// size of the order form moved and sized) with the mouse resting on one of its fields, beside the
// same pass with the mouse over no window: what finding the window under the resting mouse before
// and after each change costs.

#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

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

// A window of the form and where the layout puts it in a form Width pixels wide.
struct TLaidOut {
  HWND Hwnd;
  RECT (*Place)(int Index, int Width);
  int Index;
};

constexpr int kBands = 4, kGroups = 3, kFields = 10, kButtonEvery = 5, kFormLeft = 100, kFormTop = 100;

RECT BandAt(int band, int width) { return {0, band * 175, width, band * 175 + 170}; }
RECT GroupAt(int group, int width) { return {group * width / kGroups, 0, (group + 1) * width / kGroups - 4, 170}; }
// Fields in two columns of five rows, as wide as half their group allows.
RECT FieldAt(int field, int width) {
  const int column = width / kGroups / 2, left = field % 2 * column + 8, top = field / 2 * 30 + 16;
  return {left, top, left + column - 16, top + 24};
}
// A field's drop-down button at its right end.
RECT ButtonAt(int, int width) {
  const int right = width / kGroups / 2 - 16;
  return {right - 20, 2, right - 2, 22};
}

// A form of the order form's size: the 160 windows inside it (four bands of three group boxes of
// ten fields, every fifth field with a drop-down button inside it), each with where the layout
// puts it, parents first.
std::vector<TLaidOut> OrderForm() {
  WNDCLASS wc;
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "BenchForm";
  RegisterClass(wc);  // once: a later run finds the class there
  const int width = 1000;
  HWND form = CreateWindow("BenchForm", "", WS_POPUP | WS_VISIBLE, kFormLeft, kFormTop, width + 80, 720, nullptr,
                           nullptr, nullptr, nullptr);
  std::vector<TLaidOut> laid;
  auto child = [&](HWND parent, RECT (*place)(int, int), int index) {
    const RECT r = place(index, width);
    HWND h = CreateWindow("BenchForm", "", WS_CHILD | WS_VISIBLE, r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top,
                          parent, nullptr, nullptr, nullptr);
    laid.push_back({h, place, index});
    return h;
  };
  for (int b = 0; b < kBands; ++b) {
    HWND band = child(form, BandAt, b);
    for (int g = 0; g < kGroups; ++g) {
      HWND group = child(band, GroupAt, g);
      for (int f = 0; f < kFields; ++f) {
        HWND field = child(group, FieldAt, f);
        if (f % kButtonEvery == 0) child(field, ButtonAt, f);
      }
    }
  }
  return laid;
}

// The form laid out at two widths in turn, one window moved and sized at a time, as a form's
// alignment of its controls does; the mouse rests on a field of the second band (range 1) or on
// the desktop beside the form (range 0).
void BM_FormLayoutPass(benchmark::State& state) {
  const std::vector<TLaidOut> laid = OrderForm();
  if (state.range(0))
    SetCursorPos(kFormLeft + 400, kFormTop + 175 + 60);
  else
    SetCursorPos(kFormLeft - 20, kFormTop - 20);
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
  int pass = 0;
  for (auto _ : state) {
    const int width = ++pass % 2 ? 1040 : 1000;
    for (const TLaidOut& l : laid) {
      const RECT r = l.Place(l.Index, width);
      SetWindowPos(l.Hwnd, nullptr, r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  state.SetItemsProcessed(state.iterations() * int64_t(laid.size()));
  DestroyWindow(GetParent(laid.front().Hwnd));
}
BENCHMARK(BM_FormLayoutPass)->ArgName("mouse_on_form")->Arg(0)->Arg(1);

}  // namespace
