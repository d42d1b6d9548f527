// Published-property access by name (GetPropInfo + typed get/set) beside the direct getter and
// setter calls it stands for; freeing an object with and without an object-freed hook.
#include <benchmark/benchmark.h>

#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/classes/Classes.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/StringList.h"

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

// A hook of the script engine's object table's shape: a guarded lookup of the freed object among
// the objects it knows (a thousand here), which the freed one is not.
std::mutex knownGuard;
std::unordered_map<TObject*, Int64> known;

void ForgetKnown(TObject* Obj) {
  std::lock_guard<std::mutex> lock(knownGuard);
  auto found = known.find(Obj);
  if (found != known.end()) known.erase(found);
}

void CreateAndFree(benchmark::State& state) {
  for (auto _ : state) {
    auto* list = new TStringList;
    benchmark::DoNotOptimize(list);
    delete list;
  }
}
void CreateAndFreeNoHook(benchmark::State& state) { CreateAndFree(state); }
void CreateAndFreeWithTableHook(benchmark::State& state) {
  std::vector<TStringList> kept(1000);
  for (TStringList& k : kept) known[&k] = static_cast<Int64>(known.size());
  TObjectFreedHook before = SetObjectFreedHook(&ForgetKnown);
  CreateAndFree(state);
  SetObjectFreedHook(before);
  known.clear();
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
BENCHMARK(CreateAndFreeNoHook);
BENCHMARK(CreateAndFreeWithTableHook);

}  // namespace
