// Class groups: started for a class, joined by descendants of another, answered per class.

#include <gtest/gtest.h>

#include "platform/classes/Classes.h"

namespace {

class TGroupRoot : public TPersistent {
  VCL_DECLARE_CLASS(TGroupRoot, TPersistent)
};
class TGroupMember : public TGroupRoot {
  VCL_DECLARE_CLASS(TGroupMember, TGroupRoot)
};
class TLoner : public TPersistent {
  VCL_DECLARE_CLASS(TLoner, TPersistent)
};
class TJoiner : public TLoner {
  VCL_DECLARE_CLASS(TJoiner, TLoner)
};
class TJoinerChild : public TJoiner {
  VCL_DECLARE_CLASS(TJoinerChild, TJoiner)
};
class TCycleA : public TPersistent {
  VCL_DECLARE_CLASS(TCycleA, TPersistent)
};
class TCycleB : public TPersistent {
  VCL_DECLARE_CLASS(TCycleB, TPersistent)
};
VCL_IMPLEMENT_CLASS(TGroupRoot)
VCL_IMPLEMENT_CLASS(TGroupMember)
VCL_IMPLEMENT_CLASS(TLoner)
VCL_IMPLEMENT_CLASS(TJoiner)
VCL_IMPLEMENT_CLASS(TJoinerChild)
VCL_IMPLEMENT_CLASS(TCycleA)
VCL_IMPLEMENT_CLASS(TCycleB)

TEST(ClassGroups, DescendantsJoinTheGroupOfTheClassTheyAreGroupedWith) {
  EXPECT_EQ(ClassGroupOf(TGroupMember::StaticClass()), TPersistent::StaticClass());
  EXPECT_EQ(ClassGroupOf(TObject::StaticClass()), nullptr);

  StartClassGroup(TGroupRoot::StaticClass());
  EXPECT_EQ(ClassGroupOf(TGroupRoot::StaticClass()), TGroupRoot::StaticClass());
  EXPECT_EQ(ClassGroupOf(TGroupMember::StaticClass()), TGroupRoot::StaticClass());
  EXPECT_EQ(ClassGroupOf(TLoner::StaticClass()), TPersistent::StaticClass());

  // Grouping TJoiner with a member of the group puts it and its descendants there, not its parent.
  GroupDescendentsWith(TJoiner::StaticClass(), TGroupMember::StaticClass());
  EXPECT_EQ(ClassGroupOf(TJoiner::StaticClass()), TGroupRoot::StaticClass());
  EXPECT_EQ(ClassGroupOf(TJoinerChild::StaticClass()), TGroupRoot::StaticClass());
  EXPECT_EQ(ClassGroupOf(TLoner::StaticClass()), TPersistent::StaticClass());

  // Grouping again replaces the earlier choice.
  StartClassGroup(TLoner::StaticClass());
  GroupDescendentsWith(TJoiner::StaticClass(), TLoner::StaticClass());
  EXPECT_EQ(ClassGroupOf(TJoinerChild::StaticClass()), TLoner::StaticClass());
}

TEST(ClassGroups, ClassesGroupedWithEachOtherEndTheSearch) {
  GroupDescendentsWith(TCycleA::StaticClass(), TCycleB::StaticClass());
  GroupDescendentsWith(TCycleB::StaticClass(), TCycleA::StaticClass());
  EXPECT_EQ(ClassGroupOf(TCycleA::StaticClass()), TPersistent::StaticClass());
}

}  // namespace
