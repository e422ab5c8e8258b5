// The forking copy of a test program (started by support/launcher.cxx with
// KV_TEST_FORK_SERVER naming its socket): it loads the program's libraries
// once and forks each test the launcher hands it.
#pragma once

// Returns at once unless this process is the forking copy. The copy serves
// until the test run ends (its template folder goes) or a minute passes
// without a test, then ends; it returns only in a forked test, with that
// test's arguments, environment, working folder and standard streams.
// prepare, when given, runs once in the copy before its first fork: for
// read-only work every test would otherwise repeat.
void serveForks(int& argc, char**& argv, void (*prepare)() = nullptr);
