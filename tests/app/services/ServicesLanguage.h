#pragma once
// Loads a built language file of the resources tree for the services tests
// and unloads the user-interface singletons afterwards.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/framework/UiServices.h"

namespace servicestest
{
class LanguageImageC
{
public:
    // "English" or "Deutsch"; false when the file cannot be read.
    bool load(const std::string& language)
    {
        const std::string path = std::string(ORLA_RESOURCE_DIR) + "/Internal Memory/System/Korvex_" + language + ".lay";
        m_bytes.clear();
        if (FILE* f = std::fopen(path.c_str(), "rb"))
        {
            std::uint8_t buffer[4096];
            std::size_t n = 0;
            while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
                m_bytes.insert(m_bytes.end(), buffer, buffer + n);
            std::fclose(f);
        }
        if (m_bytes.empty())
            return false;
        loadUiResources(m_bytes.data(), static_cast<std::uint32_t>(m_bytes.size()));
        return true;
    }
    ~LanguageImageC() { shutdownUiSingletons(); }

private:
    std::vector<std::uint8_t> m_bytes;
};
} // namespace servicestest
