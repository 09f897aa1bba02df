/*
 * Counts nested suspensions and switches the display refresh only when the count leaves or returns
 * to zero.
 */
#include "app/exchange/serial/IdleRefresh.h"

#include "app/framework/QuillC.h"

namespace
{
int s_suspensions = 0;
}

void suspendIdleRefresh()
{
    if (s_suspensions++ == 0)
        if (QuillIC* main = QuillIC::instance())
            main->setDisplayRefresh(false);
}

void resumeIdleRefresh()
{
    // An unmatched resume must not take the count to -1, or the next suspend would miss the zero
    // test.
    if (s_suspensions == 0)
        return;
    if (--s_suspensions == 0)
        if (QuillIC* main = QuillIC::instance())
            main->setDisplayRefresh(true);
}

void refreshDisplayNow()
{
    if (QuillC* main = dynamic_cast<QuillC*>(QuillIC::instance()))
        main->refreshDisplay();
}
