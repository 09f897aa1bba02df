#pragma once
#include "app/framework/UserApplicationC.h"

class DialogAdgC;
class EventC;

// The pattern of the information applications (system, software and
// hardware information): the start opens the application's dialog, a start
// that fails closes and deletes it again, the stop deletes every dialog, and
// a measuring key (25, 26) or the function-key menu key (27) that the dialog
// answered with a command only sounds the alarm, so no measurement starts
// from an information screen.
class InfoApplBaseC : public UserApplicationC
{
public:
    InfoApplBaseC();
    ~InfoApplBaseC() override;
    InfoApplBaseC(const InfoApplBaseC&) = delete;
    InfoApplBaseC& operator=(const InfoApplBaseC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    bool start() override;
    bool stop() override;

    static void refuseMeasuringKey(const EventC* event, CommandC*& command);

protected:
    // The dialog the start opens; the application owns it once pushed.
    virtual DialogAdgC* takeDialog() = 0;
    // Back from a start that failed: the dialog is deleted unless kept.
    virtual void dropDialog(DialogAdgC* dialog);
};
