// Reference counting and the Ptr smart pointer.
#include <gtest/gtest.h>

#include "panvex/buffers/ptr.h"
#include "panvex/buffers/ref_count.h"

namespace brantel {
namespace {

// Counts its live instances, so a test sees exactly when one is destroyed.
class Tracked : public CRefCount {
 public:
  // Increments on construction and decrements in the destructor, so alive equals the number of
  // Tracked objects not yet destroyed.
  explicit Tracked(int* alive) : m_alive(alive) { ++*m_alive; }
  ~Tracked() override { --*m_alive; }
  // Reads the reference count without changing it. AddRef raises it by one and Release returns the
  // count after lowering it again, e.g. 3 with three holders.
  int Count() {
    AddRef();
    return Release();
  }

 private:
  int* m_alive;
};

TEST(Ptr, WrappingCountsOneReferenceAndTheLastReleaseDestroys) {
  int alive = 0;
  {
    Ptr<Tracked> a(new Tracked(&alive));
    EXPECT_EQ(a->Count(), 1);
    {
      Ptr<Tracked> b(a);
      Ptr<Tracked> c;
      c = b;
      // a, b and c all hold the same object, so it has 3 references.
      EXPECT_EQ(a->Count(), 3);
    }
    // Leaving the inner block released b and c.
    EXPECT_EQ(a->Count(), 1);
    EXPECT_EQ(alive, 1);
  }
  EXPECT_EQ(alive, 0);
}

TEST(Ptr, SelfAssignmentKeepsObjectAndCount) {
  int alive = 0;
  Ptr<Tracked> p(new Tracked(&alive));
  Ptr<Tracked>& same = p;
  // Assigning a Ptr to itself, and below its own raw pointer, must leave one live object with
  // count 1.
  p = same;
  EXPECT_EQ(alive, 1);
  EXPECT_EQ(p->Count(), 1);
  p = static_cast<Tracked*>(p);
  EXPECT_EQ(alive, 1);
  EXPECT_EQ(p->Count(), 1);
}

TEST(Ptr, ReassignmentReleasesTheOldObject) {
  int alive = 0;
  Ptr<Tracked> p(new Tracked(&alive));
  // alive stays 1 because the new object adds one and the released old one subtracts one.
  p = new Tracked(&alive);
  EXPECT_EQ(alive, 1);
  p = nullptr;
  EXPECT_EQ(alive, 0);
  EXPECT_TRUE(p.IsNull());
}

TEST(Ptr, MoveTransfersTheReference) {
  int alive = 0;
  Ptr<Tracked> a(new Tracked(&alive));
  Ptr<Tracked> b(std::move(a));
  // Moving leaves the source null and does not raise the count.
  EXPECT_TRUE(a.IsNull());
  EXPECT_EQ(b->Count(), 1);
  Ptr<Tracked> c(new Tracked(&alive));
  c = std::move(b);
  // c's previous object was released by the move assignment.
  EXPECT_EQ(alive, 1);
  EXPECT_EQ(c->Count(), 1);
}

TEST(Ptr, ReleaseOfTheLastReferenceDestroys) {
  int alive = 0;
  auto* object = new Tracked(&alive);
  // A fresh object starts at 0 references. The first AddRef returns 1, the reference a wrapping
  // Ptr takes.
  EXPECT_EQ(object->AddRef(), 1);
  EXPECT_EQ(object->Release(), 0);  // destroys it
  EXPECT_EQ(alive, 0);
}

}  // namespace
}  // namespace brantel
