/*
 * Keeps one token behind a single pointer. Acquiring is not counted, so one release ends it for
 * every holder.
 */
#include "app/services/SharedToken.h"

namespace
{
// Application thread only.
SharedTokenT* g_sharedToken = nullptr;
} // namespace

SharedTokenT* acquireSharedToken()
{
    if (g_sharedToken == nullptr)
        g_sharedToken = new SharedTokenT();
    return g_sharedToken;
}

SharedTokenT* getSharedToken()
{
    return g_sharedToken;
}

void releaseSharedToken()
{
    delete g_sharedToken;
    g_sharedToken = nullptr;
}
