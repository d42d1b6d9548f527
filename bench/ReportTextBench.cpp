// Laying out 10,000 text cells of Chinese order-line texts (a part's name, its processing and a
// remark) wrapped at the cell's width, as a report measures its text objects: TqelDrawText's
// SetText and CalcHeight beside QTextLayout breaking the same texts at the same widths with the
// same font at 600 dpi.
#include <benchmark/benchmark.h>

#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <QTextLayout>
#include <QTextOption>
#include <vector>

#include "platform/rtl/CodePage.h"
#include "report/qelClassComponents.h"
#include "report/qelClassDrawText.h"

namespace {

constexpr int kCells = 10000;
constexpr int kCellWidth = 120;  // report units: a little over 3 cm

std::vector<WideString> CellTexts() {
  static const char16_t* const kParts[] = {u"精密车削外圆及端面", u"法兰盘",          u"数控铣床加工内孔",
                                           u"热处理淬火回火",     u"表面镀锌钝化",    u"齿轮轴 A-1023",
                                           u"磨削加工至尺寸公差", u"钻孔攻丝 M8×1.25"};
  std::vector<WideString> texts;
  texts.reserve(kCells);
  for (int i = 0; i < kCells; ++i) {
    WideString text;
    for (int k = 0; k <= i % 7; ++k) text += kParts[(i + k * 3) % 8];
    texts.push_back(text);
  }
  return texts;
}

const std::vector<WideString>& Texts() {
  static const std::vector<WideString> texts = CellTexts();
  return texts;
}

void BM_DrawTextCalcHeight(benchmark::State& state) {
  TFont font;
  font.SetName("宋体");
  font.SetSize(9);
  TqelDrawText layout;
  layout.SetFont(&font);
  layout.SetOptions(true, true, 0, true, false, false, false);
  layout.SetDimensions(TRect(0, 0, kCellWidth, 1000), TRect(0, 0, kCellWidth, 1000), 1, 1, 1);
  TWideStrings source;
  for (auto _ : state) {
    Extended height = 0;
    for (const WideString& text : Texts()) {
      source.Clear();
      source.Add(text);
      layout.Lock();
      layout.SetText(source);
      height += layout.CalcHeight();
      layout.Unlock();
    }
    benchmark::DoNotOptimize(height);
  }
  state.SetItemsProcessed(state.iterations() * kCells);
}
BENCHMARK(BM_DrawTextCalcHeight)->Unit(benchmark::kMillisecond);

void BM_QTextLayoutHeight(benchmark::State& state) {
  {
    TFont font;  // the platform's first font starts the GUI application QFont needs
    TqelDrawText layout;
    layout.SetFont(&font);
  }
  QFont font(QStringLiteral("WenQuanYi Micro Hei"));
  font.setPixelSize(75);  // 9 points at 600 dpi
  font.setKerning(false);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  const qreal width = kCellWidth * TqelDrawText::LayoutScale;
  const qreal lineHeight = QFontMetricsF(font).height();
  std::vector<QString> texts;
  for (const WideString& text : Texts()) texts.push_back(QString::fromUtf16(text.data(), qsizetype(text.size())));
  for (auto _ : state) {
    qreal height = 0;
    for (const QString& text : texts) {
      QTextLayout layout(text, font);
      layout.setTextOption(option);
      layout.beginLayout();
      for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        height += lineHeight;
      }
      layout.endLayout();
    }
    benchmark::DoNotOptimize(height);
  }
  state.SetItemsProcessed(state.iterations() * kCells);
}
BENCHMARK(BM_QTextLayoutHeight)->Unit(benchmark::kMillisecond);

}  // namespace
