#pragma once

class FixStringT;
class PointLookupC;

// What the reference line and arc program reads of a point dialog (the base
// points, the arc's centre, start, end and third point) when its step is
// left: a point search started there with its lookup, or a point measured
// and recorded there. The program clears each flag once it has taken what
// the flag stands for.
class RLiBasPtDlgIC
{
public:
    virtual ~RLiBasPtDlgIC() = default;

    virtual bool isSearchStarted() const = 0;
    virtual void clearSearchStarted() = 0;
    virtual PointLookupC& lookup() = 0;
    virtual bool isRecorded() const = 0;
    virtual void clearRecorded() = 0;
    // The id and coordinates of the point recorded in the dialog
    // (INVALID_DOUBLE without value).
    virtual const FixStringT& recordedPointId() const = 0;
    virtual double recordedEasting() const = 0;
    virtual double recordedNorthing() const = 0;
    virtual double recordedHeight() const = 0;
};
