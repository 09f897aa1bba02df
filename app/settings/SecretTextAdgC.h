#pragma once
#include <cstdint>

#include "app/adgets/StringAdgC.h"

// A text field for a password or PIN: it shows one '*' per character, also
// while the text is typed, so the secret never stands on the screen or in a
// screenshot. The text stays the owner's.
class SecretTextAdgC : public StringAdgC
{
public:
    SecretTextAdgC(std::int16_t id, FixStringT* text, CommandC* prototype);
    ~SecretTextAdgC() override;

    const FixStringT* getDisplayText() const override;
    bool isTextMasked() const override { return true; }

    // Overwrites the text before it is emptied.
    static void wipe(FixStringT& text);

private:
    mutable FixStringT m_masked;
};
