#pragma once
// A value carried with the rounding error of it, hi + lo (about 32 digits),
// for the few figures that are a small difference of large terms: a return
// loss (a port resistance against the source's) and a divider's output near
// 0 V between two supplies. Sums and products of doubles with their errors
// exact (fma), and the quotients and sums of such pairs.
#include <cmath>

namespace worksheets {

struct Precise {
  double hi = 0, lo = 0;
};

// a + b and its rounding error, exactly.
inline Precise TwoSum(double a, double b) {
  const double s = a + b;
  const double bPart = s - a;
  return {s, (a - (s - bPart)) + (b - bPart)};
}

// a * b and its rounding error, exactly (short of underflow).
inline Precise TwoProduct(double a, double b) {
  const double p = a * b;
  return {p, std::fma(a, b, -p)};
}

// hi + lo as one pair again, where |hi| >= |lo|.
inline Precise Renormal(double hi, double lo) {
  const double s = hi + lo;
  return {s, lo - (s - hi)};
}

inline Precise Add(const Precise& a, const Precise& b) {
  const Precise s = TwoSum(a.hi, b.hi);
  const Precise t = TwoSum(a.lo, b.lo);
  const Precise u = Renormal(s.hi, s.lo + t.hi);
  return Renormal(u.hi, u.lo + t.lo);
}

inline Precise Times(const Precise& a, const Precise& b) {
  const Precise p = TwoProduct(a.hi, b.hi);
  return Renormal(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

inline Precise Over(const Precise& a, const Precise& b) {
  const double q1 = a.hi / b.hi;
  // What is left of a after q1 times b, taken exactly as far as it matters.
  const Precise r = Add(a, Times({-q1, 0}, b));
  const double q2 = r.hi / b.hi;
  const Precise rest = Add(r, Times({-q2, 0}, b));
  return Add(Renormal(q1, q2), {rest.hi / b.hi, 0});
}

inline Precise PreciseOf(double x) {
  return {x, 0};
}

// a parallel b, positive, as the smaller over 1 + smaller / larger: nothing
// overflows or underflows before the result itself would.
inline Precise Parallel(const Precise& a, const Precise& b) {
  const Precise& lo = a.hi < b.hi ? a : b;
  const Precise& hi = a.hi < b.hi ? b : a;
  return Over(lo, Add(PreciseOf(1), Over(lo, hi)));
}

}  // namespace worksheets
