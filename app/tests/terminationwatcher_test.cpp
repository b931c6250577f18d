/*
 * Raises real termination signals in the test process and checks that the watcher reports each as
 * a Qt signal, but only once the event loop runs. The watcher has to exist before the signal is
 * raised, because the default action of these signals ends the process.
 */
#include "app/terminationwatcher.h"

#include <QTest>

#include <csignal>

#include <gtest/gtest.h>

namespace {

class TerminationWatcherTest : public ::testing::TestWithParam<int> {};

TEST_P(TerminationWatcherTest, ReportsTheSignalOnTheEventLoop)
{
    qwerl::TerminationWatcher watcher;
    bool requested = false;
    QObject::connect(&watcher, &qwerl::TerminationWatcher::terminationRequested, &watcher,
                     [&requested] { requested = true; });

    // raise() returns only after the handler has run in this thread, so the check below cannot
    // come too early.
    ASSERT_EQ(::raise(GetParam()), 0);
    // The handler itself does nothing but wake the loop.
    EXPECT_FALSE(requested);

    EXPECT_TRUE(QTest::qWaitFor([&requested] { return requested; }));
}

INSTANTIATE_TEST_SUITE_P(TerminationSignals, TerminationWatcherTest,
                         ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& row) {
                             switch (row.param) {
                             case SIGTERM: return std::string("SIGTERM");
                             case SIGINT: return std::string("SIGINT");
                             default: return std::string("SIGHUP");
                             }
                         });

} // namespace
