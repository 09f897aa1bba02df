#pragma once
// Loader packages for the tests, made at test time in a fresh instrument root
// by fwtool's build command called in process (the tool itself is run where
// the test is about the tool, and once here to show both write the same
// bytes), with the traces of the run collected.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/DebugOutput.h"
#include "support/ReadWhole.h"
#include "support/TempRootC.h"
#include "tools/fwtool/FwBuildCommandC.h"

namespace loadertest
{
namespace fs = std::filesystem;

inline const std::string FWTOOL = std::string(ORLA_BINARY_DIR) + "/fwtool";

class PackageFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.valid());
        fs::create_directories(m_root.host("Internal Memory"));
        fs::create_directories(m_root.host("Windows"));
        plat::setDebugOutputEnabled(true);
        plat::setDebugSink([this](const std::string& line) { m_traces.push_back(line); });
    }
    void TearDown() override { plat::setDebugSink({}); }

    // A body file beside the root: size bytes of a pattern that starts at seed.
    std::string body(const std::string& name, size_t size, unsigned seed = 1)
    {
        std::string bytes(size, '\0');
        for (size_t i = 0; i < size; ++i)
            bytes[i] = char((seed + i * 131) % 251);
        const std::string path = m_root.outside() + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // "TYPE,NAME,M.S.SP.B,D.M.YYYY,BODY" for --object.
    std::string object(unsigned type, const std::string& name, const std::string& version, size_t size)
    {
        return "--object '" + std::to_string(type) + "," + name + "," + version + ",4.5.2025," +
               body(name + std::to_string(type) + ".bin", size, type) + "' ";
    }
    // Builds "\Internal Memory\<name>" as "fwtool build" would from args
    // (fwtool's command-line words, single quotes keeping spaces); its
    // instrument path.
    std::string package(const std::string& name, const std::string& args)
    {
        std::vector<std::string> line = {"build", "-o", m_root.host("Internal Memory/" + name)};
        for (const std::string& word : words(args))
            line.push_back(word);
        std::string error;
        EXPECT_EQ(FwBuildCommandC::run(line, error), FwBuildCommandC::DONE) << args << ": " << error;
        return "\\Internal Memory\\" + name;
    }
    // The same package by the tool itself, as a shell would run it.
    std::string packageByTool(const std::string& name, const std::string& args)
    {
        const std::string command = "'" + FWTOOL + "' build -o '" + m_root.host("Internal Memory/" + name) + "' " + args;
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return "\\Internal Memory\\" + name;
    }
    // The words of args as the shell splits them: at spaces, except inside
    // single quotes, which are dropped.
    static std::vector<std::string> words(const std::string& args)
    {
        std::vector<std::string> out;
        std::string word;
        bool quoted = false;
        bool any = false;
        for (char c : args)
        {
            if (c == '\'')
            {
                quoted = !quoted;
                any = true;
            }
            else if (c == ' ' && !quoted)
            {
                if (any)
                    out.push_back(word);
                word.clear();
                any = false;
            }
            else
            {
                word += c;
                any = true;
            }
        }
        EXPECT_FALSE(quoted) << "unbalanced quotes: " << args;
        if (any)
            out.push_back(word);
        return out;
    }
    std::vector<uint8_t> bytes(const std::string& name) const
    {
        return readWhole<std::vector<uint8_t>>(m_root.host("Internal Memory/" + name));
    }
    void put(const std::string& name, const std::vector<uint8_t>& data) const
    {
        std::ofstream(m_root.host("Internal Memory/" + name), std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    }
    // Traces holding the text, and the index of the first (size() when none).
    int count(const std::string& text) const
    {
        int n = 0;
        for (const std::string& line : m_traces)
            n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
    size_t first(const std::string& text, size_t from = 0) const
    {
        for (size_t i = from; i < m_traces.size(); ++i)
            if (m_traces[i].find(text) != std::string::npos)
                return i;
        return m_traces.size();
    }
    std::string traces() const
    {
        std::string all;
        for (const std::string& line : m_traces)
            all += line + "\n";
        return all;
    }

    TempRootC m_root;
    std::vector<std::string> m_traces;
};
} // namespace loadertest
