/*
 * Keeps the list that each TOLM_TEST_CLASS registrar appends to, and runs it. runAll either prints
 * the class names, or strips "-class Name" from the arguments and passes the rest to QTest::qExec
 * for each selected class, deleting every test object afterwards. Any failing class makes the exit
 * status 1.
 */
#include "testregistry.h"

#include <QApplication>
#include <QTest>
#include <cstdio>
#include <cstring>
#include <memory>

namespace tolmtest {

std::vector<Entry> &registry()
{
    // A function-local static is built on first use, so registrars in other translation units can
    // append to it during static initialisation in any order.
    static std::vector<Entry> entries;
    return entries;
}

int runAll(int argc, char **argv)
{
    QApplication app(argc, argv);
    // "-classes" lists the classes, one a line, for CTest to find the tests.
    if (argc == 2 && std::strcmp(argv[1], "-classes") == 0) {
        for (const Entry &entry : registry())
            std::printf("%s\n", entry.name);
        return 0;
    }
    const char *only = nullptr;
    std::vector<char *> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "-class") == 0 && i + 1 < argc) {
            only = argv[++i];
            continue;
        }
        args.push_back(argv[i]);
    }
    int failures = 0;
    bool found = false;
    for (const Entry &entry : registry()) {
        if (only && std::strcmp(only, entry.name) != 0)
            continue;
        found = true;
        std::unique_ptr<QObject> test(entry.make());
        failures += QTest::qExec(test.get(), int(args.size()), args.data());
    }
    if (!found) {
        qWarning("no test class named %s", only ? only : "(any)");
        return 1;
    }
    return failures == 0 ? 0 : 1;
}

} // namespace tolmtest
