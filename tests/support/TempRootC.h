#pragma once
#include <string>

// A fresh, empty instrument root for one test: a new temporary host folder
// that becomes the process's root for the helper's lifetime. Beside it (not
// inside) lies an "outside" folder, handy as the target of links that must
// not be followed. Both are removed afterwards and the previous root comes
// back.
class TempRootC
{
public:
    TempRootC();
    ~TempRootC();
    TempRootC(const TempRootC&) = delete;
    TempRootC& operator=(const TempRootC&) = delete;

    bool valid() const { return m_valid; }
    // Host path of the root, canonical, without a trailing slash.
    const std::string& root() const { return m_root; }
    // Host path of the folder beside the root.
    const std::string& outside() const { return m_outside; }
    // Host path of a relative path below the root ("Windows/registry.dat").
    std::string host(const std::string& relative) const;

private:
    std::string m_base;
    std::string m_root;
    std::string m_outside;
    std::string m_previous;
    bool m_hadPrevious = false;
    bool m_valid = false;
};
