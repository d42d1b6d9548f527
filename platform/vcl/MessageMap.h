#pragma once
// Message handlers by number: every class may register member functions for window and component
// messages; a control's Dispatch finds the handler of the most derived class that has one and
// otherwise calls DefaultHandler.
//
//   class TMyControl : public TCustomControl {
//     VCL_DECLARE_CLASS(TMyControl, TCustomControl)
//   public:
//     static void DescribeMessages(TMessageMapBuilder<TMyControl>& M) {
//       M.On<&TMyControl::WMSize>(WM_SIZE);
//       M.On<&TMyControl::CMMouseEnter>(CM_MOUSEENTER);
//     }
//   protected:
//     void WMSize(TMessage& Message);   // may call the inherited handler by name, or
//                                       // InheritedMessage<TMyControl>(Message)
//   };
//   VCL_IMPLEMENT_MESSAGES(TMyControl)   // in the source file, next to VCL_IMPLEMENT_CLASS
//
// The tables are registered while the program starts; the first dispatch for a class merges the
// tables of its ancestors into one hash map, so a dispatch is a single lookup.

#include <type_traits>
#include <unordered_map>

#include "platform/rtl/Object.h"
#include "platform/windows/Messages.h"

using TMessageHandler = void (*)(TObject* Self, TMessage& Message);

namespace velmora::detail {
void AddMessageHandler(TClass Class, UINT Msg, TMessageHandler Handler);
}

// The handler registered for Msg by Class or its nearest ancestor; nullptr when none.
TMessageHandler FindMessageHandler(TClass Class, UINT Msg);

template <class C>
class TMessageMapBuilder {
public:
  // Method is C's own handler or one C inherits (a mix-in's, such as CMGetDataLink).
  template <auto Method>
  requires std::is_invocable_v<decltype(Method), C*, TMessage&> TMessageMapBuilder& On(UINT Msg) {
    velmora::detail::AddMessageHandler(C::StaticClass(), Msg,
                                       [](TObject* self, TMessage& m) { (static_cast<C*>(self)->*Method)(m); });
    return *this;
  }
};

#define VCL_IMPLEMENT_MESSAGES(Self)                           \
  namespace {                                                  \
  [[maybe_unused]] const bool Self##_messagesRegistered = [] { \
    TMessageMapBuilder<Self> builder;                          \
    Self::DescribeMessages(builder);                           \
    return true;                                               \
  }();                                                         \
  }
