#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// Test classes register themselves here; the subsystem's test program runs them all in turn.
// Run one class only with: test_<subsystem> <ClassName> [QtTest options].
struct TTestEntry {
    QString Name;
    std::function<std::unique_ptr<QObject>()> Make;
};

std::vector<TTestEntry>& TestRegistry();
int RunRegisteredTests(int argc, char** argv);

// Work a test runs in another process (a second program using the same database, say): the test
// program started again as "test_<subsystem> --child NAME ARGS..." runs the task registered
// under NAME with ARGS instead of the tests, and exits with its result. ChildTaskArguments gives
// the arguments that start one.
using TChildTask = std::function<int(const QStringList& args)>;
std::vector<std::pair<QString, TChildTask>>& ChildTasks();
QStringList ChildTaskArguments(const QString& name, const QStringList& args);

struct TChildTaskRegistrar {
    TChildTaskRegistrar(const char* name, TChildTask task)
    {
        ChildTasks().emplace_back(QString::fromLatin1(name), std::move(task));
    }
};

template <typename T> struct TTestRegistrar {
    explicit TTestRegistrar(const char* name)
    {
        TestRegistry().push_back({QString::fromLatin1(name), [] { return std::unique_ptr<QObject>(new T); }});
    }
};

#define OSTRAKON_TEST(Class) static TTestRegistrar<Class> ostrakonRegistrar##Class(#Class)
