#pragma once
// An outside client's run on the real instrument: a fresh root holding the
// laid-out resources and a scene, and a client script of
// tests/integration/python run by Debian's python3 (the one that has
// python3-serial), which starts the instrument itself.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/TempRootC.h"

namespace pythonclient
{
inline const std::string STARTER = std::string(ORLA_BINARY_DIR) + "/Orla_Starter";

// Lays the resources and the scene into the root.
inline void layRoot(const TempRootC& root, const char* scene)
{
    namespace fs = std::filesystem;
    ASSERT_TRUE(root.valid());
    ASSERT_TRUE(fs::exists(STARTER)) << STARTER;
    fs::copy(ORLA_RESOURCE_DIR, root.root(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    std::ofstream(root.host("sim/scene.txt")) << scene;
}

// Runs the script with the starter, the root and the folder beside it (where
// the script writes the instrument's output, starter.txt) as its first
// arguments, then the extra ones; its exit status, and in report what it
// printed followed by the instrument's output.
// environment: "NAME=VALUE" for the client and the instrument it starts.
inline int run(const char* script, const TempRootC& root, const std::string& extra, std::string& report,
               const std::string& environment = "")
{
    // -B: the scripts' imports of one another leave no cache in the source tree.
    const std::string command = (environment.empty() ? std::string() : "env '" + environment + "' ") +
                                "/usr/bin/python3 -B " ORLA_SOURCE_DIR "/tests/integration/python/" +
                                std::string(script) + " '" + STARTER + "' '" + root.root() + "' '" + root.outside() +
                                "' " + extra + " 2>&1";
    FILE* client = ::popen(command.c_str(), "r");
    if (client == nullptr)
    {
        report = "cannot start " + command;
        return -1;
    }
    char buf[512];
    while (std::fgets(buf, sizeof buf, client) != nullptr)
        report += buf;
    const int status = ::pclose(client);
    std::ifstream starterLog(root.outside() + "/starter.txt");
    std::stringstream starterText;
    starterText << starterLog.rdbuf();
    report += "\n--- instrument:\n" + starterText.str();
    return status;
}
} // namespace pythonclient
