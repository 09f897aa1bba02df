#pragma once
#include <atomic>

// The process-wide slot through which a manager that lives behind an
// interface is reached: the manager installs itself, callers ask instance().
// Null until a manager is installed.
#define DUNV_PROVIDER_SLOT(IC)                                     \
public:                                                            \
    static IC* instance() { return s_instance.load(); }           \
    static void install(IC* provider) { s_instance.store(provider); } \
                                                                   \
private:                                                           \
    static inline std::atomic<IC*> s_instance{nullptr};
