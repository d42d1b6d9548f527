#pragma once
// What the sources of the report's binding module share: how a class's members are listed once,
// so that the same list declares them to a script and fills the module's table of handlers, and
// the lists of the classes that declare members of their own.

#include <optional>
#include <span>

#include "script/zn_bindings.h"

namespace qelClassRTTI {

// A plain property: its name and type as scripts see them, its reader and, when scripts may
// assign it, its writer.
struct TProperty {
  const char* Name;
  const char* Type;
  TznMemberTable::TRead Read;
  TznMemberTable::TWrite Write = nullptr;
};

// An indexed property (Name[Index]): read through NAME.GET, assigned through NAME.SET; without
// a setter it is read-only. A class has at most one default property, reached as Obj[Index].
struct TIndexedProperty {
  const char* Name;
  const char* IndexTypes;
  const char* Type;
  TznMemberHandler Get;
  std::optional<TznMemberHandler> Set = std::nullopt;
  bool Default = false;
};

// What the module declares on a class besides its published properties.
struct TMembers {
  std::span<const TznMember> Methods;
  std::span<const TProperty> Properties = {};
  std::span<const TIndexedProperty> Indexed = {};
};

// Lists and variables.
extern const TMembers kWideStringsMembers;
extern const TMembers kVariablesMembers;
extern const TMembers kArrayMembers;
// Datasets and the objects of a design.
extern const TMembers kDataSetMembers;
extern const TMembers kComponentMembers;
extern const TMembers kDialogControlMembers;
extern const TMembers kViewMembers;
extern const TMembers kStretcheableMembers;
extern const TMembers kCustomMemoViewMembers;
extern const TMembers kPictureViewMembers;
extern const TMembers kDialogPageMembers;
extern const TMembers kBandMembers;
// The report and what builds it.
extern const TMembers kReportMembers;
extern const TMembers kCustomEngineMembers;
extern const TMembers kCustomOutlineMembers;

}  // namespace qelClassRTTI
