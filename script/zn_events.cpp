#include "script/zn_events.h"

#include "platform/rtl/CodePage.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "script/zn_imessages.h"
#include "script/zn_iinterpreter.h"
#include "script/zn_types.h"

TznCustomEvent::TznCustomEvent(TObject* EventSource, TznProcVariable* HandlerProc)
    : eventSource_(EventSource), sourceHandle_(TznObjectTable::ToVariant(EventSource)), handlerProc_(HandlerProc) {}

TznCustomEvent::~TznCustomEvent() {
  if (!hookedProp_ || !TznObjectTable::IsObject(sourceHandle_)) return;
  if (GetMethodProp(eventSource_, hookedProp_) == hooked_) SetMethodProp(eventSource_, hookedProp_, TMethod());
}

void TznCustomEvent::Hook(const TPropInfo* Prop) {
  TMethod method = GetMethod();
  SetMethodProp(eventSource_, Prop, method);
  hookedProp_ = Prop;
  hooked_ = method;
}

std::vector<Variant> TznCustomEvent::CallHandler(const std::vector<Variant>& Args) {
  if (handlerProc_->IsExecuting()) return {};
  Integer count = static_cast<Integer>(Args.size());
  if (count > handlerProc_->GetCount())
    throw EznScriptError(handlerProc_->GetName() + " takes " + IntToStr(handlerProc_->GetCount()) +
                         " parameters, the event gives " + IntToStr(count));
  TznProcVariable::TCall call(handlerProc_);
  auto end = Finally([&] { call.End(); });
  for (Integer i = 0; i < count; ++i) call.Give(i, Variant(Args[static_cast<size_t>(i)]));
  call.Enter();
  handlerProc_->GetValue();
  std::vector<Variant> results;
  for (Integer i = 0; i < handlerProc_->GetCount(); ++i) results.push_back(handlerProc_->GetParam(i)->GetValue());
  return results;
}

namespace {

// The handler's parameter Index as a run left it (Null when it has none there, or did not run).
Variant Param(const std::vector<Variant>& Results, Integer Index) {
  if (Index < 0 || static_cast<size_t>(Index) >= Results.size()) return Null();
  return Results[static_cast<size_t>(Index)];
}

Variant ShiftBits(TShiftState Shift) { return Variant(static_cast<Integer>(Shift.Bits())); }

Variant CharText(WideChar Key) { return Variant(WideToUtf8(std::u16string_view(&Key, 1))); }

}  // namespace

TMethod TznNotifyEvent::GetMethod() {
  return TMethod::FromEvent(
      TNotifyEvent::FromFunction([this](TObject* Sender) { CallHandler({TznObjectTable::ToVariant(Sender)}); }, this));
}

TMethod TznMouseEvent::GetMethod() {
  return TMethod::FromEvent(TMouseEvent::FromFunction(
      [this](TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
        CallHandler({TznObjectTable::ToVariant(Sender), Variant(static_cast<Integer>(Button)), ShiftBits(Shift),
                     Variant(X), Variant(Y)});
      },
      this));
}

TMethod TznMouseMoveEvent::GetMethod() {
  return TMethod::FromEvent(TMouseMoveEvent::FromFunction(
      [this](TObject* Sender, TShiftState Shift, Integer X, Integer Y) {
        CallHandler({TznObjectTable::ToVariant(Sender), ShiftBits(Shift), Variant(X), Variant(Y)});
      },
      this));
}

TMethod TznKeyEvent::GetMethod() {
  return TMethod::FromEvent(TKeyEvent::FromFunction(
      [this](TObject* Sender, Word& Key, TShiftState Shift) {
        Variant key = Param(
            CallHandler({TznObjectTable::ToVariant(Sender), Variant(static_cast<Integer>(Key)), ShiftBits(Shift)}), 1);
        if (!VarIsNull(key)) Key = static_cast<Word>(key.AsInteger());
      },
      this));
}

TMethod TznKeyPressEvent::GetMethod() {
  return TMethod::FromEvent(TKeyPressEvent::FromFunction(
      [this](TObject* Sender, WideChar& Key) {
        Variant key = Param(CallHandler({TznObjectTable::ToVariant(Sender), CharText(Key)}), 1);
        if (VarIsNull(key)) return;
        // An empty string gives the character 0, which takes the key away (as Key := #0 does).
        WideString text = key.AsWideString();
        Key = text.empty() ? WideChar(0) : text[0];
      },
      this));
}

TMethod TznCloseEvent::GetMethod() {
  return TMethod::FromEvent(TCloseEvent::FromFunction(
      [this](TObject* Sender, TCloseAction& Action) {
        Variant action =
            Param(CallHandler({TznObjectTable::ToVariant(Sender), Variant(static_cast<Integer>(Action))}), 1);
        if (VarIsNull(action)) return;
        // A number that names no close action leaves the form's own choice in place.
        Integer value = action.AsInteger();
        if (value >= caNone && value <= caMinimize) Action = static_cast<TCloseAction>(value);
      },
      this));
}

TMethod TznCloseQueryEvent::GetMethod() {
  return TMethod::FromEvent(TCloseQueryEvent::FromFunction(
      [this](TObject* Sender, bool& CanClose) {
        Variant canClose = Param(CallHandler({TznObjectTable::ToVariant(Sender), Variant(CanClose)}), 1);
        if (!VarIsNull(canClose)) CanClose = canClose.AsBoolean();
      },
      this));
}

TMethod TznCanResizeEvent::GetMethod() {
  return TMethod::FromEvent(TCanResizeEvent::FromFunction(
      [this](TObject* Sender, Integer& NewWidth, Integer& NewHeight, bool& Resize) {
        std::vector<Variant> results =
            CallHandler({TznObjectTable::ToVariant(Sender), Variant(NewWidth), Variant(NewHeight), Variant(Resize)});
        Variant width = Param(results, 1), height = Param(results, 2), resize = Param(results, 3);
        if (!VarIsNull(width)) NewWidth = width.AsInteger();
        if (!VarIsNull(height)) NewHeight = height.AsInteger();
        if (!VarIsNull(resize)) Resize = resize.AsBoolean();
      },
      this));
}

TznEventHelper::TznEventHelper(const String& Name, TClass ClassRef, TznEventAdapterClass AdapterClass)
    : TznCustomHelper(Name, ztString, ""), classRef_(ClassRef), adapterClass_(AdapterClass) {}

Variant TznEventHelper::GetValue() { return Variant(String()); }

void TznEventHelper::SetValue(const Variant& Value) {
  TObject* instance = TznObjectTable::ToObject(GetParentValue());
  String name = Value.AsString();
  if (!instance) return;
  // A handler hooked to nothing would be a failure reported as success.
  const TPropInfo* prop = GetPropInfo(instance, GetName());
  if (!prop || prop->GetPropType()->GetKind() != tkMethod)
    throw EznScriptError(instance->ClassName() + " has no event " + GetName());
  if (name == "0") {
    SetMethodProp(instance, prop, TMethod());
    return;
  }
  auto* proc = ClassCast<TznProcVariable>(GetScript()->FindSymbol(name));
  if (!proc) throw EznScriptError(SEventError);
  TznCustomEvent* adapter = adapterClass_(instance, proc);
  GetScript()->AddSymbol("", adapter);
  adapter->Hook(prop);
}

TznEventHelper* DeclareEvent(TznClassVariable* Class, const String& Name, TznEventAdapterClass AdapterClass) {
  auto* helper = new TznEventHelper(Name, Class->GetClassRef(), AdapterClass);
  Class->GetMembers().Add(helper);
  return helper;
}
