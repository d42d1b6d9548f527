#pragma once
// A private print server for the tests: cupsd with its own configuration in a temporary folder,
// listening on a free local port, with two queues: the default "velmora" (a small PPD with three
// papers, three trays, duplex and 600 dpi), whose jobs land in a file unchanged (the server's
// gziptoany filter passes PDF and raw documents through), and "office", the same printer without
// A3 and with Letter as its default paper. Started once per test program, stopped at its end;
// Available() is false (with Why()) when cupsd cannot start.

#include <arpa/inet.h>
#include <cups/cups.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/backend/graphics/Cups.h"
#include "platform/testing/TempFiles.h"

class CupsServer {
public:
  static CupsServer& Instance() {
    static CupsServer server;
    return server;
  }
  bool Available() const { return pid_ > 0; }
  const std::string& Why() const { return why_; }
  std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }
  std::filesystem::path Folder() const { return dir_; }
  std::filesystem::path Output() const { return dir_ / "out" / "velmora.out"; }

  // What the queue's device file holds once the server has no job left to print (bounded wait),
  // then clears it. A job handed over is the server's before the print call returns, and the
  // file is whole once the job is done, so nothing pending means nothing more to wait for.
  std::string TakeOutput() {
    for (int i = 0; i < kPolls && JobsPending(); ++i) std::this_thread::sleep_for(kPoll);
    std::string output = Read(Output());
    std::ofstream(Output(), std::ios::trunc);
    return output;
  }

  // The jobs the server finished since the last call, one line each: "title|copies|media|sides"
  // ("-" for what the job did not ask); waits (bounded) for at least one.
  std::vector<std::string> TakeJobs() {
    std::vector<std::string> jobs;
    for (int i = 0; i < kPolls && jobs.empty(); ++i) {
      std::istringstream lines(Read(dir_ / "log" / "page_log"));
      int n = 0;
      for (std::string line; std::getline(lines, line); ++n)
        if (n >= jobsTaken_) jobs.push_back(line);
      if (jobs.empty()) std::this_thread::sleep_for(kPoll);
    }
    jobsTaken_ += int(jobs.size());
    return jobs;
  }

  // Forgets the jobs finished so far and what the queue's device file holds.
  void SkipJobs() {
    std::istringstream lines(Read(dir_ / "log" / "page_log"));
    jobsTaken_ = 0;
    for (std::string line; std::getline(lines, line);) ++jobsTaken_;
    std::ofstream(Output(), std::ios::trunc);
  }

  static std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  ~CupsServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      for (int i = 0; i < kPolls && waitpid(pid_, nullptr, WNOHANG) == 0; ++i) std::this_thread::sleep_for(kPoll);
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

private:
  // Every wait polls this often, for at most ten seconds.
  static constexpr std::chrono::milliseconds kPoll{20};
  static constexpr int kPolls = 500;

  CupsServer() {
    const char* cupsd = "/usr/sbin/cupsd";
    if (access(cupsd, X_OK) != 0) {
      why_ = "cupsd is not installed (scripts/install-deps.sh installs it)";
      return;
    }
    folder_.emplace("cups");
    dir_ = folder_->GetName();
    for (const char* sub : {"out", "ppd", "spool", "spool/tmp", "cache", "run", "log"})
      std::filesystem::create_directories(dir_ / sub);
    // The server runs its filters as an unprivileged user, who must reach the spool and output.
    using std::filesystem::perms;
    std::filesystem::permissions(
        dir_, perms::owner_all | perms::group_read | perms::group_exec | perms::others_read | perms::others_exec);
    std::filesystem::permissions(dir_ / "out", perms::all);
    std::ofstream(Output()).close();
    port_ = FreePort();
    WriteConfiguration();
    pid_ = fork();
    if (pid_ == 0) {
      const std::string conf = (dir_ / "cupsd.conf").string(), files = (dir_ / "cups-files.conf").string();
      execl(cupsd, cupsd, "-f", "-c", conf.c_str(), "-s", files.c_str(), nullptr);
      _exit(127);
    }
    // Up when it answers; bounded.
    backend::cups::SetServer(Address());
    for (int i = 0; i < kPolls; ++i) {
      if (waitpid(pid_, nullptr, WNOHANG) != 0) break;
      if (!backend::cups::Queues().empty()) return;
      std::this_thread::sleep_for(kPoll);
    }
    why_ = "cupsd did not start: " + Read(dir_ / "log" / "error_log");
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

  // Whether the server holds a job not yet done (queued, held or printing); also when it cannot
  // be asked, so that a wait never ends early.
  bool JobsPending() const {
    http_t* http = httpConnect2("127.0.0.1", port_, nullptr, AF_INET, HTTP_ENCRYPTION_IF_REQUESTED, 1, 3000, nullptr);
    if (!http) return true;
    cups_job_t* jobs = nullptr;
    const int n = cupsGetJobs2(http, &jobs, nullptr, 0, CUPS_WHICHJOBS_ACTIVE);
    cupsFreeJobs(n, jobs);
    httpClose(http);
    return n != 0;
  }

  static int FreePort() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    close(s);
    return ntohs(a.sin_port);
  }

  void WriteConfiguration() {
    const std::string d = dir_.string();
    std::ofstream(dir_ / "cupsd.conf")
        << "Listen 127.0.0.1:" << port_
        << "\n"
           "LogLevel warn\nPageLogFormat %{job-name}|%{copies}|%{media}|%{sides}\nBrowsing No\nWebInterface "
           "No\nDefaultAuthType None\n"
           "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
           "<Policy default>\n  <Limit All>\n    Order deny,allow\n    Allow all\n  </Limit>\n"
           "</Policy>\n";
    std::ofstream(dir_ / "cups-files.conf")
        << "FileDevice Yes\nServerRoot " << d << "\nRequestRoot " << d << "/spool\nTempDir " << d
        << "/spool/tmp\nCacheDir " << d << "/cache\nStateDir " << d << "/run\nErrorLog " << d
        << "/log/error_log\nAccessLog " << d << "/log/access_log\nPageLog " << d
        << "/log/page_log\nSandboxing Relaxed\n";
    std::ofstream(dir_ / "printers.conf")
        << "<DefaultPrinter velmora>\nInfo Velmora test queue\n"
           "Location Bench 3\nDeviceURI file://"
        << Output().string()
        << "\nState Idle\n"
           "Accepting Yes\nShared No\n</DefaultPrinter>\n<Printer office>\nInfo Second test queue\n"
           "Location Office\nDeviceURI file://"
        << (dir_ / "out" / "office.out").string()
        << "\nState Idle\n"
           "Accepting Yes\nShared No\n</Printer>\n";
    const std::string ppd = R"PPD(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "VELMORA.PPD"
*Manufacturer: "Velmora"
*Product: "(Velmora Test)"
*ModelName: "Velmora Test Printer"
*ShortNickName: "Velmora Test"
*NickName: "Velmora Test Printer"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*TTRasterizer: Type42
*cupsFilter: "application/pdf 0 gziptoany"
*cupsFilter: "application/vnd.cups-raw 0 gziptoany"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageSize Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*PageSize A3/A3: "<</PageSize[842 1191]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageRegion Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*PageRegion A3/A3: "<</PageSize[842 1191]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "12 12 583 830"
*ImageableArea Letter/US Letter: "12 12 600 780"
*ImageableArea A3/A3: "12 12 830 1179"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
*PaperDimension Letter/US Letter: "612 792"
*PaperDimension A3/A3: "842 1191"
*OpenUI *InputSlot/Paper Source: PickOne
*OrderDependency: 20 AnySetup *InputSlot
*DefaultInputSlot: Upper
*InputSlot Upper/Upper Tray: ""
*InputSlot Lower/Lower Tray: ""
*InputSlot Manual/Manual Feed: ""
*CloseUI: *InputSlot
*OpenUI *Duplex/2-Sided: PickOne
*OrderDependency: 30 AnySetup *Duplex
*DefaultDuplex: None
*Duplex None/Off: ""
*Duplex DuplexNoTumble/Long Edge: ""
*Duplex DuplexTumble/Short Edge: ""
*CloseUI: *Duplex
*OpenUI *Resolution/Resolution: PickOne
*OrderDependency: 40 AnySetup *Resolution
*DefaultResolution: 600dpi
*Resolution 600dpi/600 DPI: ""
*CloseUI: *Resolution
*DefaultFont: Courier
*Font Courier: Standard "(1.05)" Standard ROM
)PPD";
    std::ofstream(dir_ / "ppd" / "velmora.ppd") << ppd;
    // The second queue has the same printer without its A3 paper, and Letter as its default.
    std::istringstream lines(ppd);
    std::ofstream office(dir_ / "ppd" / "office.ppd");
    for (std::string line; std::getline(lines, line);) {
      if (line.find("A3") != std::string::npos) continue;
      if (line.starts_with("*Default") && line.ends_with(": A4")) line.replace(line.size() - 2, 2, "Letter");
      office << line << "\n";
    }
  }

  std::optional<TTempFolder> folder_;  // removed after the server has stopped
  std::filesystem::path dir_;
  int port_ = 0;
  int jobsTaken_ = 0;
  pid_t pid_ = -1;
  std::string why_;
};
