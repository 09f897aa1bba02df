#pragma once
#include <cstdint>

#include "app/adgets/editors/NumConstraintC.h"
#include "app/adgets/editors/StrConstraintC.h"
#include "app/adgets/editors/UniEditorC.h"

class AdgetC;
class CommandC;

// A length in feet, inches and sixteenths, the fields split by middle dots
// (byte 183).
class Us16InsEdQsevC : public UniEditorC
{
public:
    static constexpr std::int32_t BUFFER = 17;
    enum FIELD : std::int32_t
    {
        FIELD_SIGN = 0,
        FIELD_FEET = 1,
        FIELD_DOT1 = 2,
        FIELD_INCHES = 3,
        FIELD_DOT2 = 4,
        FIELD_SIXTEENTHS = 5,
        FIELD_COUNT = 6,
    };

    Us16InsEdQsevC(const FixStringT& text, CommandC** startSlot, std::int32_t width, bool isSigned,
                   std::int32_t feetDigits, double minimum, double maximum, const FixStringT& resetText,
                   AdgetC* adget, double option);
    ~Us16InsEdQsevC() override;

    std::int32_t handleEvent(CommandC*& command, const KeyEvtC* event) override;
    std::int32_t handleTouch(CommandC*& command, const TouchEvtC* event) override;
    bool isAtFieldEnd() const override;
    bool isValid() const override;
    bool isAtLast() const override;
    bool isAtFirst() const override;
    void clearText() override;

private:
    void start(const FixStringT& text, const KeyEvtC* key, const TouchEvtC* touch);
    bool fits(const NumberShapeT& shape) const;

    char m_text[BUFFER + 1];
    char m_output[BUFFER + 1];
    std::int32_t m_requestedWidth;
    bool m_signed;
    FixStringT m_reset;
    [[maybe_unused]] AdgetC* m_adget;
    double m_option;
    EditFieldT m_fields[FIELD_COUNT];
    EditFieldT* m_fieldList[FIELD_COUNT];
    StrConstraintC m_signConstraint;
    NumConstraintC m_feetConstraint;
    NumConstraintC m_inchesConstraint;
    NumConstraintC m_sixteenthsConstraint;
    ConstraintIC* m_constraints[FIELD_COUNT];
    EditStyleC m_editStyle;
};
