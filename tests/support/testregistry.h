#ifndef TESTREGISTRY_H
#define TESTREGISTRY_H

#include <QObject>
#include <functional>
#include <vector>

// Several QtTest classes make one test program per subsystem. Each class
// registers itself; the program runs them all, or only the one named with
// "-class Name" (followed by QtTest's own arguments, such as the functions to
// run), and lists them with "-classes" so that CTest can find every test.
namespace tolmtest {

struct Entry {
    const char *name;
    std::function<QObject *()> make;
};

std::vector<Entry> &registry();
int runAll(int argc, char **argv);

template <typename T>
struct Registrar {
    explicit Registrar(const char *name)
    {
        registry().push_back({name, [] { return new T; }});
    }
};

} // namespace tolmtest

#define TOLM_TEST_CLASS(Class) \
    static tolmtest::Registrar<Class> tolmRegistrar_##Class(#Class);

#endif
