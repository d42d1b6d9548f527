#pragma once
// A print server on the loopback that knows every printer asked about, but answers only some of
// the questions: the n-th request (counted from 1) is answered "not found" when Refuses(n). It
// speaks just enough IPP over HTTP for the printer queries: a printer can then open and yet have
// no device mode to read. The platform talks to it while it exists.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "platform/backend/graphics/Cups.h"

class TFakePrintServer {
public:
  explicit TFakePrintServer(std::function<bool(int)> Refuses) : refuses_(std::move(Refuses)) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(listener_, 8);
    socklen_t n = sizeof a;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &n);
    backend::cups::SetServer("127.0.0.1:" + std::to_string(ntohs(a.sin_port)));
    thread_ = std::thread([this] { Serve(); });
  }
  ~TFakePrintServer() {
    stop_ = true;
    thread_.join();
    close(listener_);
    backend::cups::SetServer("");
  }
  TFakePrintServer(const TFakePrintServer&) = delete;
  TFakePrintServer& operator=(const TFakePrintServer&) = delete;

  int GetRequests() const { return requests_; }

private:
  void Serve() {
    while (!stop_) {
      pollfd p{listener_, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      const int client = accept(listener_, nullptr, nullptr);
      if (client < 0) continue;
      Answer(client);
      close(client);
    }
  }
  // Reads one request (head and body) and answers it.
  void Answer(int Client) {
    std::string in;
    size_t head = std::string::npos;
    while ((head = in.find("\r\n\r\n")) == std::string::npos)
      if (!Receive(Client, in)) return;
    if (in.find("Expect: 100-continue") != std::string::npos) Send(Client, "HTTP/1.1 100 Continue\r\n\r\n");
    const size_t field = in.find("Content-Length: ");
    const size_t length = field < head ? std::stoul(in.substr(field + 16)) : 0;
    while (in.size() < head + 4 + length)
      if (!Receive(Client, in)) return;
    const std::string request = in.substr(head + 4);
    if (request.size() < 8) return;
    // IPP 2.0, the status (successful-ok, or client-error-not-found), the request's id, and the
    // operation attributes every answer carries.
    const std::string status = refuses_(++requests_) ? std::string("\x04\x06", 2) : std::string(2, '\0');
    std::string ipp = std::string("\x02\x00", 2) + status + request.substr(4, 4) + '\x01';
    Attribute(ipp, '\x47', "attributes-charset", "utf-8");
    Attribute(ipp, '\x48', "attributes-natural-language", "en");
    ipp += '\x03';
    Send(Client, "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nConnection: close\r\nContent-Length: " +
                     std::to_string(ipp.size()) + "\r\n\r\n" + ipp);
  }
  static void Attribute(std::string& Ipp, char Tag, const std::string& Name, const std::string& Value) {
    Ipp += Tag;
    for (const std::string* s : {&Name, &Value}) {
      Ipp += char(s->size() >> 8);
      Ipp += char(s->size() & 0xFF);
      Ipp += *s;
    }
  }
  static bool Receive(int Client, std::string& In) {
    pollfd p{Client, POLLIN, 0};
    if (poll(&p, 1, 5000) <= 0) return false;
    char buffer[4096];
    const ssize_t n = recv(Client, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    In.append(buffer, size_t(n));
    return true;
  }
  static void Send(int Client, const std::string& Text) { send(Client, Text.data(), Text.size(), MSG_NOSIGNAL); }

  std::function<bool(int)> refuses_;
  int listener_ = -1;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  std::thread thread_;
};
