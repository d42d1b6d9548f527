// Report XML of a 2,000-object report: saving and loading the object tree, and the XML layer
// alone, beside QXmlStreamWriter and QXmlStreamReader doing the same element work (one element
// per object with its attributes, indented two spaces a level; reading back every element with its
// attributes into objects of the same kind).
#include <benchmark/benchmark.h>

#include <QString>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <memory>
#include <vector>

#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Streams.h"
#include "report/qelClassComponents.h"
#include "report/qelClassDataSets.h"
#include "report/qelClassReport.h"
#include "report/qelClassDialogPage.h"
#include "report/qelXML.h"
#include "report/qelXMLSerializer.h"

namespace {

constexpr int kObjects = 2000;
constexpr int kPerBand = 20;

// A printable object with what a text cell stores: position, size, a caption and a flag.
class TBenchView : public TqelReportComponent {
  VCL_DECLARE_CLASS(TBenchView, TqelReportComponent)
public:
  using TqelReportComponent::TqelReportComponent;
  static void DescribePublished(TPublishedInfo& P) {
    P.Property("Left", &TBenchView::GetLeft, &TBenchView::SetLeft);
    P.Property("Top", &TBenchView::GetTop, &TBenchView::SetTop);
    P.Property("Width", &TBenchView::GetWidth, &TBenchView::SetWidth);
    P.Property("Height", &TBenchView::GetHeight, &TBenchView::SetHeight);
    P.Property("Caption", &TBenchView::GetCaption, &TBenchView::SetCaption);
    P.Property("Visible", &TBenchView::IsVisible, &TBenchView::SetVisible).Default(true);
  }
  const String& GetCaption() const { return caption_; }
  void SetCaption(const String& Value) { caption_ = Value; }

private:
  String caption_;
};
VCL_IMPLEMENT_CLASS(TBenchView)

// One page of bands, each with kPerBand views: kObjects views in all.
std::unique_ptr<TqelReport> MakeReport() {
  RegisterClass(TBenchView::StaticClass());
  auto report = std::make_unique<TqelReport>(nullptr);
  auto* page = new TBenchView(report.get());
  page->SetName("Page1");
  TBenchView* band = nullptr;
  for (int i = 0; i < kObjects; ++i) {
    if (i % kPerBand == 0) {
      band = new TBenchView(page);
      band->SetName("Band" + IntToStr(i / kPerBand + 1));
      band->SetBounds(0, i, 718.110236220472, 18.89765);
    }
    auto* view = new TBenchView(band);
    view->SetName("Memo" + IntToStr(i + 1));
    view->SetBounds((i % kPerBand) * 35.5, 0, 35.5, 18.89765);
    view->SetCaption("[qelDBDataset1.\"零件图号\"] & <" + IntToStr(i) + ">");
  }
  return report;
}

String SavedText(TqelReport* report) {
  TStringStream out;
  report->SaveToStream(&out);
  return out.GetDataString();
}

const String& ReportText() {
  static const String text = SavedText(MakeReport().get());
  return text;
}

// ---- the report's own ----

void ReportSave(benchmark::State& state) {
  auto report = MakeReport();
  for (auto _ : state) {
    TMemoryStream out;
    report->SaveToStream(&out);
    benchmark::DoNotOptimize(out.GetSize());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * ReportText().size()));
}

void ReportLoad(benchmark::State& state) {
  const String& text = ReportText();
  TqelReport report(nullptr);
  for (auto _ : state) {
    TStringStream in(text);
    report.LoadFromStream(&in);
    benchmark::DoNotOptimize(report.GetObjects().size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void XmlLayerWrite(benchmark::State& state) {
  TqelXMLDocument doc;
  TStringStream in(ReportText());
  doc.ReadStream(&in, false);
  doc.SetAutoIndent(true);
  for (auto _ : state) {
    TMemoryStream out;
    doc.WriteStream(&out);
    benchmark::DoNotOptimize(out.GetSize());
  }
}

void XmlLayerRead(benchmark::State& state) {
  const String& text = ReportText();
  for (auto _ : state) {
    TqelXMLDocument doc;
    TStringStream in(text);
    doc.ReadStream(&in, false);
    benchmark::DoNotOptimize(doc.GetRoot()->GetChildCount());
  }
}

// ---- Qt's stream reader and writer doing the same element work ----

QString Q(const String& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
String S(QStringView s) {
  QByteArray bytes = s.toUtf8();
  return String(bytes.constData(), static_cast<size_t>(bytes.size()));
}

void QtWriteObject(QXmlStreamWriter& w, TqelComponent* obj, bool root) {
  w.writeStartElement(Q(obj->ClassName()));
  if (!root) {
    auto* view = static_cast<TBenchView*>(obj);
    w.writeAttribute("Name", Q(view->GetName()));
    w.writeAttribute("Left", Q(FloatToStr(view->GetLeft())));
    w.writeAttribute("Top", Q(FloatToStr(view->GetTop())));
    w.writeAttribute("Width", Q(FloatToStr(view->GetWidth())));
    w.writeAttribute("Height", Q(FloatToStr(view->GetHeight())));
    if (!view->GetCaption().empty()) w.writeAttribute("Caption", Q(view->GetCaption()));
  }
  for (TqelComponent* child : obj->GetObjects()) QtWriteObject(w, child, false);
  w.writeEndElement();
}

void QtSave(benchmark::State& state) {
  auto report = MakeReport();
  for (auto _ : state) {
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    QtWriteObject(w, report.get(), true);
    w.writeEndDocument();
    benchmark::DoNotOptimize(out.size());
  }
}

void QtLoad(benchmark::State& state) {
  const QByteArray text(ReportText().data(), static_cast<qsizetype>(ReportText().size()));
  TqelReport report(nullptr);
  for (auto _ : state) {
    report.Clear();
    QXmlStreamReader r(text);
    std::vector<TqelComponent*> open;
    while (!r.atEnd()) {
      QXmlStreamReader::TokenType token = r.readNext();
      if (token == QXmlStreamReader::EndElement) {
        open.pop_back();
        continue;
      }
      if (token != QXmlStreamReader::StartElement) continue;
      if (open.empty()) {
        open.push_back(&report);
        continue;
      }
      auto* view = new TBenchView(open.back());
      const QXmlStreamAttributes attributes = r.attributes();
      for (const QXmlStreamAttribute& a : attributes) {
        const QStringView name = a.name();
        const String value = S(a.value());
        if (name == u"Name")
          view->SetName(value);
        else if (name == u"Left")
          view->SetLeft(StrToFloat(value));
        else if (name == u"Top")
          view->SetTop(StrToFloat(value));
        else if (name == u"Width")
          view->SetWidth(StrToFloat(value));
        else if (name == u"Height")
          view->SetHeight(StrToFloat(value));
        else if (name == u"Caption")
          view->SetCaption(value);
      }
      open.push_back(view);
    }
    benchmark::DoNotOptimize(report.GetObjects().size());
  }
}

void QtStreamRead(benchmark::State& state) {
  const QByteArray text(ReportText().data(), static_cast<qsizetype>(ReportText().size()));
  for (auto _ : state) {
    QXmlStreamReader r(text);
    int64_t attributes = 0;
    while (!r.atEnd())
      if (r.readNext() == QXmlStreamReader::StartElement) attributes += r.attributes().size();
    benchmark::DoNotOptimize(attributes);
  }
}

}  // namespace

BENCHMARK(ReportSave)->Unit(benchmark::kMillisecond);
BENCHMARK(QtSave)->Unit(benchmark::kMillisecond);
BENCHMARK(ReportLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(QtLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(XmlLayerWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(XmlLayerRead)->Unit(benchmark::kMillisecond);
BENCHMARK(QtStreamRead)->Unit(benchmark::kMillisecond);
