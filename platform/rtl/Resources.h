#pragma once
// Resources: files embedded into the program at build time and found by name and kind, the way
// the platform's FindResource and LoadResource find the data linked into an executable.
//
// Layout of a resources folder (given to velmora_embed_resources(<target> <folder>) in CMake):
//
//   <folder>/forms/<file>     RT_RCDATA   form descriptions, named after their class ("TF_LOAD")
//   <folder>/bitmaps/<file>   RT_BITMAP
//   <folder>/cursors/<file>   RT_CURSOR
//   <folder>/data/<file>      RT_RCDATA   any other data ("PreviewButtons")
//   <folder>/strings/<file>   RT_STRING   string tables
//
// The resource name is the file name without its extension, in upper case: forms/TF_load.dfm and
// forms/tf_LOAD.txt are both "TF_LOAD" (so two files that differ only in case or extension are a
// build error, as is a file outside the kind folders or a folder of unknown kind; files whose
// names start with '.' are ignored). The data are the bytes of the file unchanged - a bitmap keeps
// its file header. Lookups ignore the case of both the name and the type.
//
// The generated source registers its resources while the program starts (before main), so every
// lookup made from main on sees all of them.

#include <cstddef>

#include "platform/rtl/System.h"

inline constexpr char RT_RCDATA[] = "RCDATA";
inline constexpr char RT_BITMAP[] = "BITMAP";
inline constexpr char RT_CURSOR[] = "CURSOR";
inline constexpr char RT_STRING[] = "STRING";

struct TResourceData {
  const Byte* Data = nullptr;
  size_t Size = 0;
};

// Whether a resource of that name and type is embedded; fills Out when it is. The data live as
// long as the program.
bool FindResourceData(const String& Name, const String& Type, TResourceData& Out);

// One entry of a generated resource table.
struct TResourceEntry {
  const char* Name;
  const char* Type;
  const Byte* Data;
  size_t Size;
};

// Called by the generated source for its whole table. A name registered twice for one type
// keeps the first registration.
void RegisterResources(const TResourceEntry* Entries, size_t Count);
