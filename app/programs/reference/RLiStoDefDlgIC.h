#pragma once

class FixStringT;
class PointLookupC;

// What the reference line and arc program reads of the stake-out
// definition by along and offset as it leaves it: a point search started
// there with its lookup (the found id goes into the dialog's point id), or
// the point id, along, offset and height difference entered (INVALID_DOUBLE
// without value).
class RLiStoDefDlgIC
{
public:
    virtual ~RLiStoDefDlgIC() = default;

    virtual bool isSearchStarted() const = 0;
    virtual void clearSearchStarted() = 0;
    virtual PointLookupC& lookup() = 0;
    virtual FixStringT& pointId() = 0;
    virtual double getAlong() const = 0;
    virtual double getOffset() const = 0;
    virtual double getHeightDiff() const = 0;
};
