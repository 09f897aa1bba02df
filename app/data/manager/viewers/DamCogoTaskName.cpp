#include "app/data/manager/viewers/DamCogoTaskName.h"

namespace
{
const TEXT_ID DAMCOGO_STORED_NAME = 11450;
const TEXT_ID DAMCOGO_SHOWN_NAME = 7987;
// The order of the comparisons; the first equal name wins.
const int DAMCOGO_TASK_ORDER[] = {0, 1, 2, 4, 5, 6, 7, 3};
} // namespace

void translateCogoTaskName(FixStringT& name)
{
    FixStringT stored;
    for (int task : DAMCOGO_TASK_ORDER)
    {
        stored.loadText(static_cast<TEXT_ID>(DAMCOGO_STORED_NAME + task));
        // A language without the name does not turn an empty one into a task.
        if (!stored.isEmpty() && stored.equals(name))
        {
            name.loadText(static_cast<TEXT_ID>(DAMCOGO_SHOWN_NAME + task));
            return;
        }
    }
}
