#pragma once
// The print server: queues, their capabilities, and jobs, through the CUPS client library. Every
// request goes over a connection opened with a short timeout, so that a missing or stopped server
// gives an answer (no printers, or an error) instead of a hang.

#include <memory>
#include <utility>
#include <vector>

#include "platform/rtl/System.h"

namespace backend::cups {

// The server to talk to ("host:port" or a socket path); empty returns to the default (the
// CUPS_SERVER environment variable, the client configuration, the local server).
void SetServer(const String& Value);

struct Queue {
  String Name;
  String Info;  // description
  String Location;
  String DeviceUri;  // where the server sends the jobs
  String MakeModel;
  bool IsDefault = false;
};
// The queues of the server; empty when there are none or no server answers.
std::vector<Queue> Queues();

struct MediaSize {
  String Name;    // the server's media keyword (iso_a4_210x297mm, na_letter_8.5x11in, ...)
  int Width = 0;  // hundredths of a millimetre
  int Length = 0;
};

struct Capabilities {
  std::vector<MediaSize> Media;
  String DefaultMedia;
  std::vector<String> Sources;  // media-source keywords (auto, manual, tray-1, ...)
  bool Duplex = false;
  bool Color = false;
  int MaxCopies = 1;
  std::vector<std::pair<int, int>> Resolutions;  // dots per inch, x and y
  // The unprintable margins of the sheet, hundredths of a millimetre.
  int MarginLeft = 0, MarginTop = 0, MarginRight = 0, MarginBottom = 0;
};
// false when the server does not know the queue (or does not answer).
bool GetCapabilities(const String& queue, Capabilities& out);

using Options = std::vector<std::pair<String, String>>;

// A job with one document, streamed to the server.
class Job {
public:
  // Creates the job and starts its document of the MIME type; EInOutError with the server's
  // message when the server refuses or cannot be reached.
  Job(const String& queue, const String& title, const String& format, const Options& options);
  ~Job();  // cancels a job that was not finished
  Job(const Job&) = delete;
  Job& operator=(const Job&) = delete;

  void Write(const void* data, size_t size);
  // Ends the document; EInOutError when the server did not accept it.
  void Finish();
  int GetId() const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace backend::cups
