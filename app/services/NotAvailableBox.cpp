#include "app/services/NotAvailableBox.h"

#include "app/services/IndividualInfoMsgBoxC.h"

void showNotAvailableBox(TEXT_ID entryName)
{
    FixStringT title;
    FixStringT line;
    const FixStringT none;
    title.loadTextChecked(entryName);
    line.loadTextChecked(NOT_AVAILABLE_TEXT);
    IndividualInfoMsgBoxC box(title, line, none, none, none, none);
    box.run();
}
