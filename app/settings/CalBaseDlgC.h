#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserDialogAdgC.h"

class CalApplC;
class CommandC;
class StringAdgC;
class TitleStringAdgC;

// What the dialogs of the calibration share: the application, the
// procedure, a title of the procedure's text (8000 + 3 x mode) and the
// step to the next dialog, which always replaces the current one.
class CalBaseDlgC : public UserDialogAdgC
{
public:
    CalBaseDlgC(std::int16_t dialogId, CalApplC* application, std::int16_t mode);
    ~CalBaseDlgC() override;
    CalBaseDlgC(const CalBaseDlgC&) = delete;
    CalBaseDlgC& operator=(const CalBaseDlgC&) = delete;

    bool isUsable() const override;

    CalApplC* getApplication() const { return m_app; }
    std::int16_t getMode() const { return m_mode; }
    const FixStringT& getTitle() const { return m_title; }

    // The procedure's title text.
    static TEXT_ID titleTextOf(std::int16_t mode);
    // The command that replaces this dialog by the given one (owned by the
    // command); a new menu when none is given.
    CommandC* replaceWith(DialogAdgC* next);
    // The box of an aim the procedure refuses (1 the vertical angle, 2 the
    // horizontal one); false for an accepted aim (0).
    static bool refuseAim(int aim);
    // The wait box, then the face stored in the set of the set index; on
    // failure its box (the time limit, else the failure) and the command
    // back to the menu, null when the face was stored.
    CommandC* storeFace(bool faceOne);
    // After a result that could not be stored: its box (the time limit,
    // else the range), then the command back to the menu.
    CommandC* reportFailedSet(short status);
    // One more set of the procedure (face I of set index + 1); only the
    // alarm beep once all ten are used.
    CommandC* nextSet();
    // The text of the id centred across the display.
    static void loadCentred(FixStringT& text, TEXT_ID id);

protected:
    // A title bar of the procedure's text at the adget id.
    void addTitle(std::int16_t titleId);
    // A text line at the adget id, centred, from the text id.
    StringAdgC* addCentredLine(std::int16_t id, FixStringT& text, TEXT_ID textId);

    CalApplC* m_app;
    std::int16_t m_mode;
    FixStringT m_title;
    TitleStringAdgC* m_titleField;
};
