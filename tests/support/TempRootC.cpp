/*
 * Gives a test its own instrument root and puts the previous one back at the end. The constructor
 * returns early when it gets no folder; valid() then stays false and the destructor still restores
 * the root.
 */
#include "support/TempRootC.h"

#include "platform/InstrumentRoot.h"

#include <filesystem>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

TempRootC::TempRootC()
{
    m_previous = plat::instrumentRoot();
    m_hadPrevious = !m_previous.empty();

    std::error_code ec;
    const fs::path temp = fs::temp_directory_path(ec);
    if (ec) {
        return;
    }
    std::random_device device;
    std::mt19937_64 random(device());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path base = temp / ("orla-root-" + std::to_string(random() % 1000000000000ULL));
        // An existing name returns false without an error, so the loop draws another number.
        if (fs::create_directory(base, ec) && !ec) {
            m_base = fs::canonical(base, ec).string();
            break;
        }
    }
    if (m_base.empty()) {
        return;
    }
    m_root = m_base + "/root";
    m_outside = m_base + "/outside";
    fs::create_directory(m_root, ec);
    fs::create_directory(m_outside, ec);
    m_valid = !ec && plat::setInstrumentRoot(m_root) == plat::Rc::Ok;
}

TempRootC::~TempRootC()
{
    // The root is switched back before its folder is deleted.
    if (m_hadPrevious) {
        plat::setInstrumentRoot(m_previous);
    } else {
        plat::clearInstrumentRoot();
    }
    if (!m_base.empty()) {
        std::error_code ec;
        // Read-only files left by a test must not keep the folder alive.
        for (auto it = fs::recursive_directory_iterator(m_base, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            std::error_code ignored;
            // Links are skipped because permissions() follows them and would change a target
            // outside the folder.
            if (!it->is_symlink(ignored)) {
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
            }
        }
        fs::remove_all(m_base, ec);
    }
}

std::string TempRootC::host(const std::string& relative) const
{
    return relative.empty() ? m_root : m_root + "/" + relative;
}
