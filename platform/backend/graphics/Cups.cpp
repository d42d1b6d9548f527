#include "platform/backend/graphics/Cups.h"

#include <cups/cups.h>

#include <algorithm>

namespace backend::cups {
namespace {

constexpr int kConnectMilliseconds = 3000;
constexpr double kRequestSeconds = 15;

struct HttpClose {
  void operator()(http_t* http) const { httpClose(http); }
};
using Http = std::unique_ptr<http_t, HttpClose>;

String ServerName() { return String(cupsServer()) + ":" + std::to_string(ippPort()); }

Http Connect() {
  http_t* http =
      httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kConnectMilliseconds, nullptr);
  if (http) httpSetTimeout(http, kRequestSeconds, nullptr, nullptr);
  return Http(http);
}

Http ConnectOrThrow() {
  Http http = Connect();
  if (!http) throw EInOutError("The print server " + ServerName() + " cannot be reached: " + cupsLastErrorString());
  return http;
}

String Option(const cups_dest_t& d, const char* name) {
  const char* v = cupsGetOption(name, d.num_options, d.options);
  return v ? v : "";
}

struct IppDelete {
  void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using Ipp = std::unique_ptr<ipp_t, IppDelete>;

std::vector<String> Keywords(ipp_t* response, const char* name) {
  std::vector<String> out;
  ipp_attribute_t* a = ippFindAttribute(response, name, IPP_TAG_ZERO);
  for (int i = 0; a && i < ippGetCount(a); ++i)
    if (const char* s = ippGetString(a, i, nullptr)) out.push_back(s);
  return out;
}

int SmallestInteger(ipp_t* response, const char* name) {
  ipp_attribute_t* a = ippFindAttribute(response, name, IPP_TAG_INTEGER);
  int least = 0;
  for (int i = 0; a && i < ippGetCount(a); ++i)
    least = i == 0 ? ippGetInteger(a, i) : std::min(least, ippGetInteger(a, i));
  return least;
}

const pwg_media_t* MediaFor(const String& name) {
  if (const pwg_media_t* m = pwgMediaForPWG(name.c_str())) return m;
  if (const pwg_media_t* m = pwgMediaForPPD(name.c_str())) return m;
  return pwgMediaForLegacy(name.c_str());
}

}  // namespace

void SetServer(const String& Value) { cupsSetServer(Value.empty() ? nullptr : Value.c_str()); }

std::vector<Queue> Queues() {
  std::vector<Queue> out;
  Http http = Connect();
  if (!http) return out;
  cups_dest_t* dests = nullptr;
  int n = cupsGetDests2(http.get(), &dests);
  for (int i = 0; i < n; ++i) {
    const cups_dest_t& d = dests[i];
    if (d.instance) continue;  // saved option sets of a queue, not queues
    out.push_back({d.name, Option(d, "printer-info"), Option(d, "printer-location"), Option(d, "device-uri"),
                   Option(d, "printer-make-and-model"), d.is_default != 0});
  }
  cupsFreeDests(n, dests);
  return out;
}

bool GetCapabilities(const String& queue, Capabilities& out) {
  Http http = Connect();
  if (!http) return false;
  ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s", queue.c_str());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  static const char* const kAttributes[] = {"media-supported",
                                            "media-default",
                                            "media-source-supported",
                                            "sides-supported",
                                            "color-supported",
                                            "copies-supported",
                                            "printer-resolution-supported",
                                            "media-left-margin-supported",
                                            "media-top-margin-supported",
                                            "media-right-margin-supported",
                                            "media-bottom-margin-supported"};
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(std::size(kAttributes)),
                nullptr, kAttributes);
  Ipp response(cupsDoRequest(http.get(), request, "/"));
  if (!response || ippGetStatusCode(response.get()) > IPP_STATUS_OK_CONFLICTING) return false;
  ipp_t* r = response.get();

  out = Capabilities{};
  for (const String& name : Keywords(r, "media-supported"))
    if (const pwg_media_t* m = MediaFor(name); m && m->width > 0 && m->length > 0)
      out.Media.push_back({name, m->width, m->length});
  std::vector<String> media = Keywords(r, "media-default");
  if (!media.empty()) out.DefaultMedia = media[0];
  out.Sources = Keywords(r, "media-source-supported");
  for (const String& side : Keywords(r, "sides-supported"))
    if (side.rfind("two-sided", 0) == 0) out.Duplex = true;
  if (ipp_attribute_t* a = ippFindAttribute(r, "color-supported", IPP_TAG_BOOLEAN)) out.Color = ippGetBoolean(a, 0);
  if (ipp_attribute_t* a = ippFindAttribute(r, "copies-supported", IPP_TAG_RANGE)) {
    int upper = 1;
    ippGetRange(a, 0, &upper);
    out.MaxCopies = upper;
  }
  if (ipp_attribute_t* a = ippFindAttribute(r, "printer-resolution-supported", IPP_TAG_RESOLUTION))
    for (int i = 0; i < ippGetCount(a); ++i) {
      int y = 0;
      ipp_res_t units = IPP_RES_PER_INCH;
      int x = ippGetResolution(a, i, &y, &units);
      if (units == IPP_RES_PER_CM) {
        x = int(x * 2.54 + 0.5);
        y = int(y * 2.54 + 0.5);
      }
      out.Resolutions.push_back({x, y});
    }
  out.MarginLeft = SmallestInteger(r, "media-left-margin-supported");
  out.MarginTop = SmallestInteger(r, "media-top-margin-supported");
  out.MarginRight = SmallestInteger(r, "media-right-margin-supported");
  out.MarginBottom = SmallestInteger(r, "media-bottom-margin-supported");
  return true;
}

// ==== Jobs =================================================================================
struct Job::Impl {
  Http http;
  String queue;
  int id = 0;
  bool finished = false;
};

Job::Job(const String& queue, const String& title, const String& format, const Options& options)
    : impl_(std::make_unique<Impl>()) {
  impl_->http = ConnectOrThrow();
  impl_->queue = queue;
  cups_option_t* opts = nullptr;
  int n = 0;
  for (const auto& [name, value] : options) n = cupsAddOption(name.c_str(), value.c_str(), n, &opts);
  impl_->id = cupsCreateJob(impl_->http.get(), queue.c_str(), title.c_str(), n, opts);
  cupsFreeOptions(n, opts);
  if (impl_->id <= 0)
    throw EInOutError("The print server " + ServerName() + " refused a job for \"" + queue +
                      "\": " + cupsLastErrorString());
  if (cupsStartDocument(impl_->http.get(), queue.c_str(), impl_->id, title.c_str(), format.c_str(), 1) !=
      HTTP_STATUS_CONTINUE)
    throw EInOutError("The print server " + ServerName() + " refused the document of job " + std::to_string(impl_->id) +
                      ": " + cupsLastErrorString());
}

Job::~Job() {
  if (impl_->finished || impl_->id <= 0) return;
  // The job's own connection is in the middle of a request: cancel over a fresh one.
  if (Http http = Connect()) cupsCancelJob2(http.get(), impl_->queue.c_str(), impl_->id, 0);
}

void Job::Write(const void* data, size_t size) {
  if (cupsWriteRequestData(impl_->http.get(), static_cast<const char*>(data), size) != HTTP_STATUS_CONTINUE)
    throw EInOutError("Sending job " + std::to_string(impl_->id) +
                      " to the print server failed: " + cupsLastErrorString());
}

void Job::Finish() {
  ipp_status_t status = cupsFinishDocument(impl_->http.get(), impl_->queue.c_str());
  if (status > IPP_STATUS_OK_CONFLICTING)
    throw EInOutError("The print server did not accept job " + std::to_string(impl_->id) + ": " +
                      cupsLastErrorString());
  impl_->finished = true;
}

int Job::GetId() const { return impl_->id; }

}  // namespace backend::cups
