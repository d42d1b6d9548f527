// Creating and showing a form of 500 controls: from its description, beside the same form built
// in code (the fair alternative: the same windows, no reading).

#include <benchmark/benchmark.h>

#include "platform/classes/Filer.h"
#include "platform/vcl/Forms.h"

namespace {

class TBenchPanel : public TCustomControl {
  VCL_DECLARE_CLASS(TBenchPanel, TCustomControl)
public:
  explicit TBenchPanel(TComponent* AOwner) : TCustomControl(AOwner) {}
};

constexpr int kControls = 500;

String Description() {
  String text =
      "object BenchForm: TForm\n  Left = 0\n  Top = 0\n  ClientWidth = 800\n  ClientHeight = 600\n"
      "  Caption = 'Bench'\n";
  for (int i = 0; i < kControls; ++i) {
    text += "  object Panel" + std::to_string(i) + ": TBenchPanel\n";
    text += "    Left = " + std::to_string((i % 25) * 32) + "\n    Top = " + std::to_string((i / 25) * 30) +
            "\n    Width = 30\n    Height = 28\n    TabOrder = " + std::to_string(i) +
            "\n    TabStop = True\n    Color = clWhite\n  end\n";
  }
  return text + "end\n";
}

void ShowAndFree(TForm* form) {
  form->Show();
  Application->ProcessMessages();
  benchmark::DoNotOptimize(form->GetControlCount());
  delete form;
  Application->ProcessMessages();
}

void BM_FormFromDescription(benchmark::State& state) {
  TApplication app(nullptr);
  RegisterClass(TBenchPanel::StaticClass());
  const String text = Description();
  for (auto _ : state) {
    TForm* form = TForm::CreateNew(&app);
    ReadComponentFromText(text, form);
    ShowAndFree(form);
  }
}
BENCHMARK(BM_FormFromDescription)->Unit(benchmark::kMillisecond);

void BM_FormInCode(benchmark::State& state) {
  TApplication app(nullptr);
  for (auto _ : state) {
    TForm* form = TForm::CreateNew(&app);
    form->SetClientWidth(800);
    form->SetClientHeight(600);
    for (int i = 0; i < kControls; ++i) {
      auto* p = new TBenchPanel(form);
      p->SetBounds((i % 25) * 32, (i / 25) * 30, 30, 28);
      p->SetTabStop(true);
      p->SetColor(clWhite);
      p->SetParent(form);
    }
    ShowAndFree(form);
  }
}
BENCHMARK(BM_FormInCode)->Unit(benchmark::kMillisecond);

}  // namespace

VCL_IMPLEMENT_CLASS(TBenchPanel)
