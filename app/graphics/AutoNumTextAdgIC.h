#pragma once

class FixStringT;

// What the numbered menu line reads of the adget that is its model; the
// adget implements it beside its adget base.
class AutoNumTextAdgIC
{
public:
    virtual ~AutoNumTextAdgIC() = default;
    // The caption that replaces the layout record's text; empty until set.
    virtual const FixStringT& getText() const = 0;
};
