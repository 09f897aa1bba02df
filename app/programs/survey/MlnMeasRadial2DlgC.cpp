#include "app/programs/survey/MlnMeasRadial2DlgC.h"

#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/services/SureToTerminateDlgC.h"

MlnMeasRadial2DlgC::MlnMeasRadial2DlgC(MlnApplC* application) : MlnMeasBaseDlgC(DIALOG_ID, application)
{}

MlnMeasRadial2DlgC::~MlnMeasRadial2DlgC() = default;

void MlnMeasRadial2DlgC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key != nullptr && key->getKeyCode() == KEY_ESC && command == nullptr)
    {
        int answer = 0;
        {
            SureToTerminateDlgC box;
            answer = box.run();
        }
        if (answer == 0)
        {
            command = new NopCmdC();
            command->setTarget(this);
            return;
        }
    }
    MlnMeasBaseDlgC::handleEvent(event, command);
}
