// A 32-bit integer kept masked in memory, so searching memory for the plain number does not find it.
#pragma once

#include <cstdint>
#include <string>

namespace Game {

// Stored as value = plain + offset (wrapping), with a random non-zero offset chosen on every
// construction. Both fields are persisted in the save record (DataSaveModule's "levelMax").
class SafeInt {
  public:
    SafeInt() : SafeInt(0) {}
    explicit SafeInt(std::int32_t plain);
    // The two persisted fields, as read back from a save.
    static SafeInt FromStored(std::int32_t offset, std::int32_t value);

    std::int32_t GetValue() const;
    std::string ToString() const;  // the plain value in decimal

    std::int32_t offset() const { return _offset; }
    std::int32_t value() const { return _value; }

    // Arithmetic wraps like 32-bit two's complement; division and remainder by zero throw
    // std::domain_error, as does INT32_MIN / -1.
    SafeInt operator+(const SafeInt& other) const;
    SafeInt operator-(const SafeInt& other) const;
    SafeInt operator*(const SafeInt& other) const;
    SafeInt operator/(const SafeInt& other) const;
    SafeInt operator%(const SafeInt& other) const;
    SafeInt& operator++();
    SafeInt operator++(int);
    SafeInt& operator--();
    SafeInt operator--(int);

  private:
    SafeInt(std::int32_t offset, std::int32_t value, bool /*stored*/) : _offset(offset), _value(value) {}

    std::int32_t _offset;
    std::int32_t _value;
};

}  // namespace Game
