// Reading a large form description: 2 000 components with 10 properties each. The parse-only
// figure is the share of the text syntax; the rest is creating components and setting
// properties through the published-property tables. Writing the same tree back is measured too.

#include <benchmark/benchmark.h>

#include "platform/classes/Filer.h"
#include "platform/classes/PublishedDescription.h"

namespace {

enum TBenchAlign { baNone, baLeft, baClient };
VCL_ENUM_TYPEINFO(TBenchAlign, "baNone", "baLeft", "baClient")
enum TBenchSide { bsLeft, bsTop, bsRight, bsBottom };
VCL_ENUM_TYPEINFO(TBenchSide, "bsLeft", "bsTop", "bsRight", "bsBottom")

class TBenchFont : public TPersistent {
  VCL_DECLARE_CLASS(TBenchFont, TPersistent)
public:
  String Name;
  static void DescribePublished(TPublishedInfo& P) { P.Property("Name", &TBenchFont::Name, &TBenchFont::Name); }
};
VCL_IMPLEMENT_CLASS(TBenchFont)

class TBenchControl : public TComponent {
  VCL_DECLARE_CLASS(TBenchControl, TComponent)
public:
  using TComponent::TComponent;
  Integer Left = 0, Top = 0, Width = 0, Height = 0;
  String Caption;
  bool Enabled = true;
  TBenchAlign Align = baNone;
  Set<TBenchSide> Anchors;
  double Ratio = 0;
  TBenchFont Font;
  static void DescribePublished(TPublishedInfo& P) {
    P.Property("Left", &TBenchControl::Left, &TBenchControl::Left);
    P.Property("Top", &TBenchControl::Top, &TBenchControl::Top);
    P.Property("Width", &TBenchControl::Width, &TBenchControl::Width);
    P.Property("Height", &TBenchControl::Height, &TBenchControl::Height);
    P.Property("Caption", &TBenchControl::Caption, &TBenchControl::Caption);
    P.Property("Enabled", &TBenchControl::Enabled, &TBenchControl::Enabled).Default(true);
    P.Property("Align", &TBenchControl::Align, &TBenchControl::Align).Default(baNone);
    P.Property("Anchors", &TBenchControl::Anchors, &TBenchControl::Anchors);
    P.Property("Ratio", &TBenchControl::Ratio, &TBenchControl::Ratio);
    P.Property("Font", [](TBenchControl* c) { return &c->Font; });
  }
};
VCL_IMPLEMENT_CLASS(TBenchControl)

class TBenchForm : public TComponent {
  VCL_DECLARE_CLASS(TBenchForm, TComponent)
public:
  using TComponent::TComponent;
  void GetChildren(TGetChildProc Proc, TComponent* Root) override {
    for (Integer i = 0; i < GetComponentCount(); ++i) Proc(GetComponent(i));
  }
};
VCL_IMPLEMENT_CLASS(TBenchForm)

String LargeForm(int components) {
  String text = "object BenchForm: TBenchForm\n";
  for (int i = 0; i < components; ++i) {
    const String n = std::to_string(i);
    text += "  object Control" + n + ": TBenchControl\n";
    text += "    Left = " + n + "\n    Top = " + std::to_string(i * 2) + "\n";
    text += "    Width = 75\n    Height = 25\n";
    text += "    Caption = 'Control " + n + " \xE8\xAE\xA2\xE5\x8D\x95'\n";
    text += "    Enabled = False\n    Align = baLeft\n    Anchors = [bsLeft, bsTop]\n";
    text += "    Ratio = 0.5\n    Font.Name = 'Tahoma'\n  end\n";
  }
  return text + "end\n";
}

const String& Text() {
  static const String text = [] {
    RegisterClasses({TBenchControl::StaticClass(), TBenchForm::StaticClass()});
    return LargeForm(2000);
  }();
  return text;
}

void BM_ParseOnly(benchmark::State& state) {
  const String& text = Text();
  for (auto _ : state) benchmark::DoNotOptimize(ParseFormText(text));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMillisecond);

void BM_ReadIntoComponents(benchmark::State& state) {
  const String& text = Text();
  for (auto _ : state) {
    TComponent* form = CreateComponentFromText(text, nullptr);
    state.PauseTiming();
    delete form;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_ReadIntoComponents)->Unit(benchmark::kMillisecond);

void BM_WriteComponents(benchmark::State& state) {
  TComponent* form = CreateComponentFromText(Text(), nullptr);
  for (auto _ : state) benchmark::DoNotOptimize(WriteComponentToText(form));
  state.SetItemsProcessed(state.iterations() * 2000);
  delete form;
}
BENCHMARK(BM_WriteComponents)->Unit(benchmark::kMillisecond);

}  // namespace
