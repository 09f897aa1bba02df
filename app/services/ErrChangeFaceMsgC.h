#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 6540: asks the operator to turn the telescope to the other
// face and stays until a measurement event finds it done (status 122: 0
// face I, 1 face II) or the face cannot be read. ESC does not close it.
class ErrChangeFaceMsgC : public TableMsgBoxC
{
public:
    // inFaceTwo: the telescope was in face II when the box was raised.
    explicit ErrChangeFaceMsgC(bool inFaceTwo);
    ~ErrChangeFaceMsgC() override;

    void handleEvent(EventC* event, CommandC*& command) override;
    void onKey(EventC* event, CommandC*& command) override;

private:
    void onMeasurement(CommandC*& command);

    bool m_inFaceTwo;
};
