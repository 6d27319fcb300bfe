// PrimeHelper: the bucket counts of the serializable dictionary — primes about 1.2 times apart, and the
// rules for going past the table.
#pragma once

#include <array>
#include <cstdint>

namespace Scripts {

struct PrimeHelper {
    static const std::array<int32_t, 72> Primes;
    // The largest array length the dictionary grows to.
    static constexpr int32_t kMaxPrimeArrayLength = 2146435069;

    // Even numbers are prime only if 2; odd ones are tried by odd divisors up to the square root.
    static bool IsPrime(int32_t candidate);
    // The first table entry >= min; past the table, the first odd prime from min up whose predecessor is
    // not a multiple of 101, or min itself when there is none. A negative min fails ("min < 0").
    static int32_t GetPrime(int32_t min);
    // The size after growing from oldSize: about double, capped at kMaxPrimeArrayLength.
    static int32_t ExpandPrime(int32_t oldSize);
};

}  // namespace Scripts
