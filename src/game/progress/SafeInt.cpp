// Masking, unmasking and wrapping arithmetic of SafeInt.
#include "game/progress/SafeInt.h"

#include <limits>
#include <random>
#include <stdexcept>

namespace Game {
namespace {

std::uint32_t RandomOffset() {
    // Each thread seeds its own generator on first use, so masking needs no lock.
    thread_local std::mt19937 generator{std::random_device{}()};
    // The range starts at 1 because an offset of 0 would leave the plain number readable in the
    // value field.
    std::uniform_int_distribution<std::uint32_t> pick(1, std::numeric_limits<std::uint32_t>::max());
    return pick(generator);
}

// Two's complement wrap without signed overflow.
std::int32_t Wrap(std::uint32_t bits) { return static_cast<std::int32_t>(bits); }
std::uint32_t Bits(std::int32_t value) { return static_cast<std::uint32_t>(value); }

void CheckDivision(std::int32_t dividend, std::int32_t divisor) {
    if (divisor == 0) throw std::domain_error("SafeInt: division by zero");
    // The quotient would be 2147483648, one more than the type holds. The remainder is undefined
    // for the same operands, so both operators share this check.
    if (dividend == std::numeric_limits<std::int32_t>::min() && divisor == -1)
        throw std::domain_error("SafeInt: division overflows");
}

}  // namespace

SafeInt::SafeInt(std::int32_t plain) {
    const std::uint32_t offset = RandomOffset();
    _offset = Wrap(offset);
    // With plain 5 and offset 4294967295, the sum wraps to 4 and the offset field holds -1;
    // GetValue subtracts modulo 2^32 and gets 5 back.
    _value = Wrap(Bits(plain) + offset);
}

// The extra flag selects the constructor that copies both fields. No new offset is drawn, and any
// pair of numbers unmasks to some value.
SafeInt SafeInt::FromStored(std::int32_t offset, std::int32_t value) { return SafeInt(offset, value, true); }

std::int32_t SafeInt::GetValue() const { return Wrap(Bits(_value) - Bits(_offset)); }

std::string SafeInt::ToString() const { return std::to_string(GetValue()); }

SafeInt SafeInt::operator+(const SafeInt& other) const {
    // The plain result goes through the masking constructor, so it gets an offset of its own. The
    // largest value plus 1 wraps to the smallest.
    return SafeInt(Wrap(Bits(GetValue()) + Bits(other.GetValue())));
}
SafeInt SafeInt::operator-(const SafeInt& other) const {
    return SafeInt(Wrap(Bits(GetValue()) - Bits(other.GetValue())));
}
SafeInt SafeInt::operator*(const SafeInt& other) const {
    return SafeInt(Wrap(Bits(GetValue()) * Bits(other.GetValue())));
}
SafeInt SafeInt::operator/(const SafeInt& other) const {
    CheckDivision(GetValue(), other.GetValue());
    return SafeInt(GetValue() / other.GetValue());
}
SafeInt SafeInt::operator%(const SafeInt& other) const {
    CheckDivision(GetValue(), other.GetValue());
    // The sign follows the dividend, as for plain integers: -7 % 3 gives -1.
    return SafeInt(GetValue() % other.GetValue());
}
// Assigning a newly built value replaces the offset too, so a step of one does not show up as a
// stored field that simply grows by one.
SafeInt& SafeInt::operator++() { return *this = *this + SafeInt(1); }
SafeInt SafeInt::operator++(int) {
    const SafeInt before = *this;
    ++*this;
    return before;
}
SafeInt& SafeInt::operator--() { return *this = *this - SafeInt(1); }
SafeInt SafeInt::operator--(int) {
    const SafeInt before = *this;
    --*this;
    return before;
}

}  // namespace Game
