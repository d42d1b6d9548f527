// Published-property access by name (GetPropInfo + typed get/set) beside the direct getter and
// setter calls it stands for.
#include <benchmark/benchmark.h>

#include "platform/classes/Classes.h"
#include "platform/classes/PublishedDescription.h"

namespace {

class TBenchControl : public TComponent {
  VCL_DECLARE_CLASS(TBenchControl, TComponent)
public:
  using TComponent::TComponent;
  Integer GetWidth() const { return width_; }
  void SetWidth(Integer v) { width_ = v; }
  const String& GetCaption() const { return caption_; }
  void SetCaption(const String& v) { caption_ = v; }
  static void DescribePublished(TPublishedInfo& P) {
    P.Property("Width", &TBenchControl::GetWidth, &TBenchControl::SetWidth);
    P.Property("Caption", &TBenchControl::GetCaption, &TBenchControl::SetCaption);
  }

private:
  Integer width_ = 64;
  String caption_ = "Order number";
};
VCL_IMPLEMENT_CLASS(TBenchControl)

// Keeps the compiler from seeing through the object, as a caller elsewhere would.
TBenchControl* Control() {
  static TBenchControl control(nullptr);
  TBenchControl* p = &control;
  benchmark::DoNotOptimize(p);
  return p;
}

void IntGetDirect(benchmark::State& state) {
  TBenchControl* c = Control();
  for (auto _ : state) benchmark::DoNotOptimize(c->GetWidth());
}
void IntGetByName(benchmark::State& state) {
  TBenchControl* c = Control();
  for (auto _ : state) benchmark::DoNotOptimize(GetOrdProp(c, GetPropInfo(c, "Width")));
}
void IntGetByPropInfo(benchmark::State& state) {
  TBenchControl* c = Control();
  const TPropInfo* p = GetPropInfo(c, "Width");
  for (auto _ : state) benchmark::DoNotOptimize(GetOrdProp(c, p));
}
void IntSetDirect(benchmark::State& state) {
  TBenchControl* c = Control();
  Integer v = 0;
  for (auto _ : state) {
    c->SetWidth(++v & 1023);
    benchmark::ClobberMemory();
  }
}
void IntSetByName(benchmark::State& state) {
  TBenchControl* c = Control();
  Integer v = 0;
  for (auto _ : state) {
    SetOrdProp(c, GetPropInfo(c, "Width"), ++v & 1023);
    benchmark::ClobberMemory();
  }
}
void StrGetDirect(benchmark::State& state) {
  TBenchControl* c = Control();
  for (auto _ : state) {
    String s = c->GetCaption();
    benchmark::DoNotOptimize(s);
  }
}
void StrGetByName(benchmark::State& state) {
  TBenchControl* c = Control();
  for (auto _ : state) {
    String s = GetStrProp(c, GetPropInfo(c, "Caption"));
    benchmark::DoNotOptimize(s);
  }
}
void StrSetDirect(benchmark::State& state) {
  TBenchControl* c = Control();
  const String value = "Delivery date";
  for (auto _ : state) c->SetCaption(value);
}
void StrSetByName(benchmark::State& state) {
  TBenchControl* c = Control();
  const String value = "Delivery date";
  for (auto _ : state) SetStrProp(c, GetPropInfo(c, "Caption"), value);
}

BENCHMARK(IntGetDirect);
BENCHMARK(IntGetByName);
BENCHMARK(IntGetByPropInfo);
BENCHMARK(IntSetDirect);
BENCHMARK(IntSetByName);
BENCHMARK(StrGetDirect);
BENCHMARK(StrGetByName);
BENCHMARK(StrSetDirect);
BENCHMARK(StrSetByName);

}  // namespace
