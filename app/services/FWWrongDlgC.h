#pragma once
#include "app/services/TableMsgBoxC.h"
#include "devices/interface/DunvTypes.h"

// Message box 6150: the firmware components whose versions do not fit, by
// name (texts 6150 to 6158), in lines of under 32 characters in its three
// fields; a field left empty is shown greyed (edit state 2).
class FWWrongDlgC : public TableMsgBoxC
{
public:
    static constexpr int COMPONENTS = FW_COMPONENT_COUNT;
    static constexpr int LINE_LIMIT = 32;

    // One flag per component, set when its version fits.
    explicit FWWrongDlgC(const bool (&fits)[COMPONENTS]);
    ~FWWrongDlgC() override;

    void activate() override;

private:
    // The first empty of the three fields takes the line; 6153 takes it when
    // all are full.
    void placeLine(const FixStringT& line, bool last);
};
