#pragma once
#include <cstdint>

// A named point of the reference line, arc, plane and construction programs:
// id and code of at most 17 characters, easting, northing and height
// (INVALID_DOUBLE without value) and the coordinate source the point search
// reports (0 for none). A value object: the programs hold them side by side.
class RLICoordPointC
{
public:
    static constexpr int TEXT_SIZE = 18;

    RLICoordPointC();
    virtual ~RLICoordPointC() = default;
    RLICoordPointC(const RLICoordPointC&) = default;
    RLICoordPointC& operator=(const RLICoordPointC&) = default;

    // No id, no code, no coordinates, source 0.
    virtual void clear();
    // Easting and northing both have a value.
    bool isPlanValid() const;
    // Easting, northing and height all have a value.
    bool isComplete() const;
    // Copies at most 17 characters; null empties.
    void setId(const char* id);
    void setCode(const char* code);

    char id[TEXT_SIZE];
    char code[TEXT_SIZE];
    double easting;
    double northing;
    double height;
    std::int32_t source;
};
