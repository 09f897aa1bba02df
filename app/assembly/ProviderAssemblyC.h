#pragma once

// The composition root: the one place that knows every provider of the
// application library's slots. It installs them in the order the start-up
// needs and removes them in the order the shut-down needs. A slot a test
// filled beforehand keeps its double.
class ProviderAssemblyC
{
public:
    static void installAll();
    // Completes or discards a restore a power cut interrupted (its set
    // applied by the restore's reader): the start runs it before anything
    // reads the language, the statuses or the jobs.
    static void completeInterruptedRestore();
    // Removes and deletes every provider installAll put in place, and the
    // settings cache's start-up record; the language data stays for the
    // caller to free last.
    static void removeAll();
};
