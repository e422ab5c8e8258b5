// Test entry: a QApplication so window tests can run (offscreen).
#include "core/Allocator.h"
#include "core/PasswordHash.h"
#include "core/Schema.h"
#include "ForkServer.h"
#include "ServerUse.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

// The keeper of the test server's ready sets of databases (support/TestSupport.cpp):
// this program, started again by a test with KV_TEST_SET_KEEPER set.
int runSetKeeper(int argc, char** argv);

int main(int argc, char** argv)
{
    // In a test run ctest starts each test through support/launcher.cxx.
    // The databases' definitions, which a test only reads, are parsed once
    // in the forking copy: parsing them took a sixth of a simple embedded
    // test's processor time. One that fails to parse is left to the tests.
    serveForks(argc, argv, [] {
        for (const QString& kind : Schema::kinds()) {
            try {
                Schema::definition(kind);
            } catch (const std::exception&) {
            }
        }
    });
    if (qEnvironmentVariableIsSet("KV_TEST_SET_KEEPER"))
        return runSetKeeper(argc, argv);
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    Allocator::keepFreedMemory();
    watchServerConnects();
    QApplication app(argc, argv);
    // Window tests check passwords many times over; each check at the
    // program's own cost took most of their time. PasswordHashTest keeps it.
    PasswordHash::setCost(PasswordHash::Cost::Least);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // Every result is written and every fixture is torn down (its databases
    // handed back). The teardown of Qt and of the libraries after this took
    // a quarter of an empty run: the font database read the whole font
    // configuration only to free it.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(result);
}
