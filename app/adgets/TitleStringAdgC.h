#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/LeafAdgC.h"
#include "app/graphics/TitleStringAdgIC.h"

// A dialog title that the program composes at run time (a job or point
// name in it, say); the title bar widget shows whatever the text holds
// when it draws.
class TitleStringAdgC : public LeafAdgC, public TitleStringAdgIC
{
public:
    static constexpr std::int32_t KIND = 59;

    // The title stays the caller's and must outlive the adget; null: none.
    TitleStringAdgC(std::int16_t id, const FixStringT* title);
    ~TitleStringAdgC() override;

    bool isUsable() const override;
    // The title as it is now; empty without one.
    const FixStringT* getDisplayText() const override;
    const FixStringT* getTitle() const { return m_title; }

private:
    const FixStringT* m_title;
    // What getDisplayText last handed out.
    mutable FixStringT m_shown;
};
