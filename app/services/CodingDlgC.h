#pragma once
#include <cstdint>

#include "app/services/LiteCodingDlgC.h"

// A coding dialog with the eight attribute lines: names at the base id + 13
// to + 20, values at + 21 to + 28. Edited values are checked against the
// attribute's flag (a fixed value stays the code list's) and type (integer,
// real number, text).
class CodingDlgC : public LiteCodingDlgC
{
public:
    static constexpr int ATTRIBUTES = 8;
    static constexpr std::int16_t FIRST_NAME_FIELD = 13;
    static constexpr std::int16_t FIRST_VALUE_FIELD = 21;

    CodingDlgC(std::int16_t dialogId, std::int16_t baseId, bool selectionDialog);
    // Also stores the program type code as the manager's application id.
    CodingDlgC(std::int16_t dialogId, std::uint8_t programCode, std::int16_t baseId, bool selectionDialog);
    ~CodingDlgC() override;

    void onEvent(EventC* event, CommandC*& command) override;
    // User commands (kind 1000) go to checkFixedAttributes.
    void onCommand(CommandC*& command) override;
    bool isValid() const override;
    void updateCodeDisplay() override;
    void setCodeFieldsState(std::int32_t state) override;

    // A command from an attribute value field is checked first; every
    // command then goes to the code fields' handling.
    void checkFixedAttributes(CommandC*& command);
    // The first value field whose attribute is mandatory, else the first
    // that is not fixed, takes the focus.
    void focusFirstOpenAttribute();
    // Sets the state flag of the value fields of fixed attributes.
    void markFixedAttributes();

    StringAdgC& getNameField(int index) const { return *m_nameFields[index]; }
    StringAdgC& getValueField(int index) const { return *m_valueFields[index]; }
    FixStringT& getValueText(int index) { return m_values[index]; }
    const FixStringT& getNameText(int index) const { return m_names[index]; }

private:
    void build();

    FixStringT m_names[ATTRIBUTES];
    FixStringT m_values[ATTRIBUTES];
    StringAdgC* m_nameFields[ATTRIBUTES];
    StringAdgC* m_valueFields[ATTRIBUTES];
};

// Whether the text is an acceptable value of the attribute type: 1 digits
// with a leading sign, 2 the same with at most one point, 3 anything.
bool isAttributeValueOfType(const char* text, std::int32_t type);
