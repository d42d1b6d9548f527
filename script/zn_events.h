#pragma once
// Event adapters: a host control calls a typed method when it raises an event, and a script
// procedure is no such method. An adapter sits between the two: its method has the event's exact
// signature, hands the arguments to the procedure's parameters, runs it and copies the `var`
// parameters back into the host's arguments. A script hooks a procedure by assigning its name
// to the event property (the event helper below); the script owns every adapter it creates.

#include <vector>

#include "platform/classes/TypInfo.h"
#include "script/zn_symbols.h"

class TznCustomEvent : public TObject {
public:
  TznCustomEvent(TObject* EventSource, TznProcVariable* HandlerProc);
  // Clears the event property it was stored in when the source is still alive and still holds
  // this adapter, so that a cleared program leaves no handler behind that points at freed code.
  ~TznCustomEvent() override;

  TObject* GetEventSource() const { return eventSource_; }
  TznProcVariable* GetHandlerProc() const { return handlerProc_; }
  // The adapter's event method bound to this adapter.
  virtual TMethod GetMethod() = 0;
  // Stores GetMethod() in the source's event property Prop.
  void Hook(const TPropInfo* Prop);

protected:
  // Gives Args to the handler's parameters in order, runs it and answers its parameters as the
  // run left them. Answers nothing when the handler is running already (the event fired again
  // from inside its own handler): that call then leaves its var arguments as they came.
  std::vector<Variant> CallHandler(const std::vector<Variant>& Args);

private:
  TObject* eventSource_;
  Variant sourceHandle_;
  TznProcVariable* handlerProc_;
  const TPropInfo* hookedProp_ = nullptr;
  TMethod hooked_;
};

// Makes an adapter of one class for (source, procedure).
using TznEventAdapterClass = TznCustomEvent* (*)(TObject* EventSource, TznProcVariable* HandlerProc);

template <class T>
TznCustomEvent* CreateEventAdapter(TObject* EventSource, TznProcVariable* HandlerProc) {
  return new T(EventSource, HandlerProc);
}

class TznNotifyEvent final : public TznCustomEvent {
public:
  using TznCustomEvent::TznCustomEvent;
  TMethod GetMethod() override;
};

class TznMouseEvent final : public TznCustomEvent {
public:
  using TznCustomEvent::TznCustomEvent;
  TMethod GetMethod() override;
};

class TznMouseMoveEvent final : public TznCustomEvent {
public:
  using TznCustomEvent::TznCustomEvent;
  TMethod GetMethod() override;
};

class TznKeyEvent final : public TznCustomEvent {
public:
  using TznCustomEvent::TznCustomEvent;
  TMethod GetMethod() override;
};

class TznKeyPressEvent final : public TznCustomEvent {
public:
  using TznCustomEvent::TznCustomEvent;
  TMethod GetMethod() override;
};

class TznCloseEvent final : public TznCustomEvent {
public:
  using TznCustomEvent::TznCustomEvent;
  TMethod GetMethod() override;
};

class TznCloseQueryEvent final : public TznCustomEvent {
public:
  using TznCustomEvent::TznCustomEvent;
  TMethod GetMethod() override;
};

class TznCanResizeEvent final : public TznCustomEvent {
public:
  using TznCustomEvent::TznCustomEvent;
  TMethod GetMethod() override;
};

// An event property of a host class. Reading it gives an empty string; writing a procedure's
// name hooks that procedure through a new adapter, writing "0" (nil) clears the property.
class TznEventHelper final : public TznCustomHelper {
public:
  TznEventHelper(const String& Name, TClass ClassRef, TznEventAdapterClass AdapterClass);
  Variant GetValue() override;
  void SetValue(const Variant& Value) override;
  TClass GetClassRef() const { return classRef_; }

private:
  TClass classRef_;
  TznEventAdapterClass adapterClass_;
};

// Declares the event property Name of Class, hooked through adapters of AdapterClass.
TznEventHelper* DeclareEvent(TznClassVariable* Class, const String& Name, TznEventAdapterClass AdapterClass);
