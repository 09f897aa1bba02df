// Clients on several of the real instrument's links at once (the headless
// starter with its in-process simulator; tests/integration/python/
// links_client.py, python3-serial, on the published ends under ports/):
// each reply on the link whose request it answers, the maintenance rule in
// every request family, an empty line in front of a request, a line too
// long on the radio module's TCP link, remote mode after a switch-off, and
// the job list's counts after a whole coordinate send.
#include <gtest/gtest.h>

#include <string>

#include "PythonClientRun.h"
#include "StarterRunFixture.h"

namespace
{
const char* const LINKS_SCENE = "station 0 0 0 1.5\n"
                                "wifi site-office -48 3 s3cret\n"
                                "wifi-address 10.1.2.3\n";

class LinksRun : public starterframes::StarterRunC
{
protected:
    void runClient(const std::string& arguments)
    {
        writeScene(LINKS_SCENE);
        std::string report;
        EXPECT_EQ(pythonclient::run("links_client.py", root, arguments, report), 0) << report;
    }
};

TEST_F(LinksRun, TwoClientsAtOnceEachGetTheirOwnReplies)
{
    runClient("two 2000");
}

TEST_F(LinksRun, RawEdmLinesAndAnswersOnlyOnTheCableAndUsbAndAnEmptyLineGetsNothing)
{
    // Bluetooth on at start-up: the phone's link is there.
    setDefaultStatus({{72, 3}, {74, 1}});
    runClient("maintenance");
}

TEST_F(LinksRun, ALineTooLongOnTheTcpLinkIsAnsweredAndTheLinkGoesOn)
{
    runClient("radio 100 250");
}

TEST_F(LinksRun, RemoteModeDoesNotOutliveASwitchOff)
{
    runClient("switchoff");
}

TEST_F(LinksRun, TheJobListAnswersEachJobsOwnCountsAfterAWholeSend)
{
    runClient("counts");
}
} // namespace
