#pragma once
#include <cstdint>

// The packed decimal form in which the device services hand over degrees,
// minutes, seconds and feet, inches, sixteenths: the integer part is the
// first field, the first two decimals the second, the next two the third
// (12 deg 5' 7" is 12.0507, 5 ft 7 3/16 in is 5.0703). A negative value
// carries the sign of the whole quantity. All return 0 on success.

constexpr short PACKED_BAD_FIELD = 2;
constexpr short PACKED_OUT_OF_RANGE = 3;

// Fails with 2 and INVALID_DOUBLE when first < 0 or second or third lies
// outside 0 to 99; sign < 0 negates.
short composePacked(std::int32_t sign, std::int32_t first, std::int32_t second, std::int32_t third, double& out);
// As composePacked for fractional fields (second and third below 100).
short composePackedDecimal(std::int32_t sign, double first, double second, double third, double& out);
// The fields cut out of the value printed with whole fields; 3 when a field
// cannot be read (the value does not fit the printed width).
short splitPacked(double value, std::int32_t& sign, std::int32_t& first, std::int16_t& second,
                  std::int16_t& third);
// As splitPacked with the third field to a tenth.
short splitPackedTenths(double value, std::int32_t& sign, std::int32_t& first, std::int16_t& second,
                        float& third);
