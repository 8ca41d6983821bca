#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

// Test classes register themselves here; the subsystem's test program runs them all in turn.
// Run one class only with: test_<subsystem> <ClassName> [QtTest options].
struct TTestEntry {
    QString Name;
    std::function<std::unique_ptr<QObject>()> Make;
};

std::vector<TTestEntry>& TestRegistry();
int RunRegisteredTests(int argc, char** argv);

template <typename T> struct TTestRegistrar {
    explicit TTestRegistrar(const char* name)
    {
        TestRegistry().push_back({QString::fromLatin1(name), [] { return std::unique_ptr<QObject>(new T); }});
    }
};

#define OSTRAKON_TEST(Class) static TTestRegistrar<Class> ostrakonRegistrar##Class(#Class)
