#pragma once

class FixStringT;

// What the title bar reads of the title adget that is its model; the adget
// implements it beside its adget base.
class TitleStringAdgIC
{
public:
    virtual ~TitleStringAdgIC() = default;
    // The title as it is now; null or empty without one.
    virtual const FixStringT* getDisplayText() const = 0;
};
