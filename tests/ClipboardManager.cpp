// A clipboard manager of an X desktop, as small as the tests need, and a second program's paste.
//   ClipboardManager manage        owns CLIPBOARD_MANAGER and says "ready" on its output; asked to
//                                  SAVE_TARGETS, reads every target the clipboard's owner offers,
//                                  answers, then owns the clipboard itself and serves what it
//                                  saved, until it is ended or another program copies.
//   ClipboardManager read <target> writes the clipboard's <target> to its output (TARGETS: the
//                                  names of the targets, one a line); ends with 1 when the
//                                  clipboard has no owner or the owner refuses.
// Data is read whole: a target handed over in pieces (INCR) is not saved.
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <class T>
Reply<T> Held(T* reply) {
  return Reply<T>(reply, &std::free);
}

constexpr auto kPatience = std::chrono::seconds(5);
constexpr auto kPollStep = std::chrono::milliseconds(20);

struct TSaved {
  xcb_atom_t Type = XCB_NONE;
  uint8_t Format = 8;
  std::vector<uint8_t> Bytes;
};

class TDisplay {
public:
  TDisplay() : connection_(xcb_connect(nullptr, nullptr)) {
    if (xcb_connection_has_error(connection_)) {
      std::fprintf(stderr, "ClipboardManager: no X display\n");
      std::exit(2);
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    window_ = xcb_generate_id(connection_);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, XCB_CW_EVENT_MASK, &events);
    clipboard_ = Atom("CLIPBOARD");
    targets_ = Atom("TARGETS");
    incr_ = Atom("INCR");
    property_ = Atom("VELMORA_CLIPBOARD_MANAGER");
  }
  ~TDisplay() { xcb_disconnect(connection_); }
  TDisplay(const TDisplay&) = delete;
  TDisplay& operator=(const TDisplay&) = delete;

  xcb_atom_t Atom(const char* name) {
    auto reply = Held(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : XCB_NONE;
  }
  std::string NameOf(xcb_atom_t atom) {
    auto reply = Held(xcb_get_atom_name_reply(connection_, xcb_get_atom_name(connection_, atom), nullptr));
    return reply ? std::string(xcb_get_atom_name_name(reply.get()), size_t(xcb_get_atom_name_name_length(reply.get())))
                 : std::string();
  }
  xcb_window_t Owner(xcb_atom_t selection) {
    auto reply =
        Held(xcb_get_selection_owner_reply(connection_, xcb_get_selection_owner(connection_, selection), nullptr));
    return reply ? reply->owner : XCB_NONE;
  }
  bool Acquire(xcb_atom_t selection) {
    xcb_set_selection_owner(connection_, window_, selection, XCB_CURRENT_TIME);
    return Owner(selection) == window_;
  }

  // The clipboard's target as its owner hands it over, or nothing when it refuses or is silent.
  bool Fetch(xcb_atom_t target, TSaved& into) {
    xcb_convert_selection(connection_, window_, clipboard_, target, property_, XCB_CURRENT_TIME);
    xcb_flush(connection_);
    const auto end = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < end) {
      while (auto event = Held(xcb_poll_for_event(connection_))) {
        if ((event->response_type & 0x7F) != XCB_SELECTION_NOTIFY) continue;
        auto* notify = reinterpret_cast<xcb_selection_notify_event_t*>(event.get());
        if (notify->requestor != window_ || notify->target != target) continue;
        return notify->property != XCB_NONE && Take(notify->property, into);
      }
      if (xcb_connection_has_error(connection_)) return false;
      std::this_thread::sleep_for(kPollStep);
    }
    return false;
  }

  xcb_connection_t* Connection() const { return connection_; }
  xcb_window_t Window() const { return window_; }
  xcb_atom_t Clipboard() const { return clipboard_; }
  xcb_atom_t Targets() const { return targets_; }

private:
  bool Take(xcb_atom_t property, TSaved& into) {
    auto reply = Held(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 1, window_, property, XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4),
        nullptr));
    if (!reply || reply->type == incr_ || reply->type == XCB_NONE) return false;
    const auto* bytes = static_cast<const uint8_t*>(xcb_get_property_value(reply.get()));
    into.Type = reply->type;
    into.Format = reply->format;
    into.Bytes.assign(bytes, bytes + xcb_get_property_value_length(reply.get()));
    return true;
  }

  xcb_connection_t* connection_;
  xcb_window_t window_ = XCB_NONE;
  xcb_atom_t clipboard_ = XCB_NONE, targets_ = XCB_NONE, incr_ = XCB_NONE, property_ = XCB_NONE;
};

std::vector<xcb_atom_t> AtomsOf(const TSaved& saved) {
  std::vector<xcb_atom_t> atoms(saved.Bytes.size() / sizeof(xcb_atom_t));
  std::memcpy(atoms.data(), saved.Bytes.data(), atoms.size() * sizeof(xcb_atom_t));
  return atoms;
}

class TManager {
public:
  explicit TManager(TDisplay& display)
      : display_(display), manager_(display.Atom("CLIPBOARD_MANAGER")), save_(display.Atom("SAVE_TARGETS")) {
    for (const char* name : {"TARGETS", "MULTIPLE", "TIMESTAMP", "SAVE_TARGETS", "DELETE", "INCR"})
      notSaved_.push_back(display.Atom(name));
  }

  int Run() {
    if (!display_.Acquire(manager_)) {
      std::fprintf(stderr, "ClipboardManager: another clipboard manager runs\n");
      return 2;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) {
      while (auto event = Held(xcb_poll_for_event(display_.Connection()))) Handle(event.get());
      if (xcb_connection_has_error(display_.Connection())) return 2;
      // Once the program that asked has its answer: it is on its way out.
      if (!saved_.empty() && !owning_) owning_ = display_.Acquire(display_.Clipboard());
      xcb_flush(display_.Connection());
      std::this_thread::sleep_for(kPollStep);
    }
  }

private:
  void Handle(xcb_generic_event_t* event) {
    const uint8_t type = event->response_type & 0x7F;
    if (type == XCB_SELECTION_CLEAR &&
        reinterpret_cast<xcb_selection_clear_event_t*>(event)->selection == display_.Clipboard()) {
      owning_ = false;
      saved_.clear();
    } else if (type == XCB_SELECTION_REQUEST) {
      Answer(*reinterpret_cast<xcb_selection_request_event_t*>(event));
    }
  }

  void Answer(const xcb_selection_request_event_t& request) {
    xcb_atom_t property = request.property == XCB_NONE ? request.target : request.property;
    if (request.selection == manager_ && request.target == save_) {
      if (!Save()) property = XCB_NONE;
    } else if (request.selection == display_.Clipboard() && owning_) {
      if (!Serve(request.requestor, request.target, property)) property = XCB_NONE;
    } else {
      property = XCB_NONE;
    }
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = property;
    xcb_send_event(display_.Connection(), 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&notify));
    xcb_flush(display_.Connection());
  }

  // Every target the clipboard's owner offers, but those about the selection itself.
  bool Save() {
    TSaved list;
    if (!display_.Fetch(display_.Targets(), list)) return false;
    std::map<xcb_atom_t, TSaved> saved;
    for (xcb_atom_t target : AtomsOf(list)) {
      if (std::find(notSaved_.begin(), notSaved_.end(), target) != notSaved_.end()) continue;
      if (TSaved data; display_.Fetch(target, data)) saved[target] = std::move(data);
    }
    saved_ = std::move(saved);
    owning_ = false;
    return !saved_.empty();
  }

  bool Serve(xcb_window_t requestor, xcb_atom_t target, xcb_atom_t property) {
    if (target == display_.Targets()) {
      std::vector<xcb_atom_t> targets{display_.Targets()};
      for (const auto& entry : saved_) targets.push_back(entry.first);
      xcb_change_property(display_.Connection(), XCB_PROP_MODE_REPLACE, requestor, property, XCB_ATOM_ATOM, 32,
                          uint32_t(targets.size()), targets.data());
      return true;
    }
    const auto it = saved_.find(target);
    if (it == saved_.end()) return false;
    const TSaved& data = it->second;
    xcb_change_property(display_.Connection(), XCB_PROP_MODE_REPLACE, requestor, property, data.Type, data.Format,
                        uint32_t(data.Bytes.size() / (data.Format / 8)), data.Bytes.data());
    return true;
  }

  TDisplay& display_;
  xcb_atom_t manager_, save_;
  std::vector<xcb_atom_t> notSaved_;
  std::map<xcb_atom_t, TSaved> saved_;
  bool owning_ = false;
};

int Read(TDisplay& display, const char* targetName) {
  const xcb_atom_t target = display.Atom(targetName);
  TSaved data;
  if (!display.Fetch(target, data)) {
    std::fprintf(stderr, "ClipboardManager: the clipboard holds no %s\n", targetName);
    return 1;
  }
  if (target == display.Targets()) {
    for (xcb_atom_t atom : AtomsOf(data)) std::printf("%s\n", display.NameOf(atom).c_str());
  } else {
    std::fwrite(data.Bytes.data(), 1, data.Bytes.size(), stdout);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "manage" && argc == 2) {
    TDisplay display;
    return TManager(display).Run();
  }
  if (mode == "read" && argc == 3) {
    TDisplay display;
    return Read(display, argv[2]);
  }
  std::fprintf(stderr, "usage: ClipboardManager manage | read <target>\n");
  return 2;
}
