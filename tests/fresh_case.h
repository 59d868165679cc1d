#pragma once
// One case of a table test run as if it were a test of its own: the fixture's
// Prepare (what its SetUp does) when the case starts, its CleanUp (what its
// TearDown does) when the case ends, however it ends.
//   for (const Case& c : cases) {
//     const testutil::FreshCase fresh(*this);
//     ...
//   }
namespace testutil {

template <typename Fixture>
class FreshCase {
 public:
  explicit FreshCase(Fixture& fixture) : fixture_(fixture) { fixture_.Prepare(); }
  ~FreshCase() { fixture_.CleanUp(); }
  FreshCase(const FreshCase&) = delete;
  FreshCase& operator=(const FreshCase&) = delete;

 private:
  Fixture& fixture_;
};

}  // namespace testutil
