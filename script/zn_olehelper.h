#pragma once
// Late-bound members of automation objects. A name that follows a Variant holding an automation
// object (the spreadsheet application CreateOleObject makes, and everything reached from it) is
// no declared member: the builder makes one TznOLEHelper per name, with one untyped argument per
// expression written after it, and each call goes to the object through its dispatch interface.
//
// Reading calls the member as a method, or as a method-or-property-get when the caller wants the
// result (a call used as a statement does not); assigning puts the property with the index
// arguments first and the value last. A status the object fails with becomes a script error
// "OLE error XXXXXXXX: <member>: <text>" with the object's own source, description and help file
// on lines of their own.

#include <memory>

#include "platform/rtl/Dispatch.h"
#include "script/zn_symbols.h"

class TznOLEHelper : public TznCustomHelper {
  VCL_DECLARE_CLASS(TznOLEHelper, TznCustomHelper)
  // The most arguments one call passes, the assigned value included; a call with more is a
  // script error before the object is reached.
  static constexpr Integer kMaxArguments = 64;

  // Name as written in the script.
  explicit TznOLEHelper(const String& Name);

  // One more untyped argument, for the next expression written after the name.
  void AddArgument();

  Variant GetValue() override;
  void SetValue(const Variant& V) override;

private:
  // The object of this call, which the helper lets go of at once.
  std::shared_ptr<IDispatch> TakeObject();
  // The arguments in call order, with room for Extra more.
  std::vector<Variant> Arguments(Integer Extra) const;
  Variant Invoke(IDispatch& Object, std::vector<Variant>& Args, Word Flags, bool WantResult);
};
