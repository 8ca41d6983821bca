#include "common/TestRegistry.h"

#include "common/TestDatabase.h"

#include <QStringList>
#include <QTest>
#include <cstdio>
#include <exception>

namespace {

// CTest counts a test program that ends with this code as skipped.
const int SkippedExitCode = 77;

// QtTest reports an exception that escapes a test function and passes it on; left to reach
// std::terminate, the abort it raises can keep QtTest's crash handler printing for ever instead of
// ending the program. Caught here, it fails its class and the remaining classes still run.
int RunTestClass(const TTestEntry& entry, const QStringList& args)
{
    try {
        std::unique_ptr<QObject> test = entry.Make();
        return QTest::qExec(test.get(), args);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s stopped by an exception: %s\n", qPrintable(entry.Name), error.what());
    } catch (...) {
        std::fprintf(stderr, "%s stopped by an exception\n", qPrintable(entry.Name));
    }
    return 1;
}

} // namespace

std::vector<TTestEntry>& TestRegistry()
{
    static std::vector<TTestEntry> entries;
    return entries;
}

std::vector<std::pair<QString, TChildTask>>& ChildTasks()
{
    static std::vector<std::pair<QString, TChildTask>> tasks;
    return tasks;
}

QStringList ChildTaskArguments(const QString& name, const QStringList& args)
{
    return QStringList{QStringLiteral("--child"), name} + args;
}

namespace {

int RunChildTask(const QStringList& args)
{
    for (const auto& task : ChildTasks()) {
        if (task.first == args.value(2))
            return task.second(args.mid(3));
    }
    qWarning("no child task %s", qPrintable(args.value(2)));
    return 2;
}

} // namespace

int RunRegisteredTests(int argc, char** argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args.value(1) == QLatin1String("--child"))
        return RunChildTask(args);
    QString only;
    if (args.size() > 1 && !args[1].startsWith('-')) {
        only = args[1];
        args.removeAt(1);
    }
    QString error;
    if (TTestDatabase::OnServer() && !TTestDatabase::ServerReachable(error)) {
        std::fprintf(stderr, "No PostgreSQL server for the tests (%s); skipped\n",
                     qPrintable(error.trimmed()));
        return SkippedExitCode;
    }
    const TServerTemplateScope serverTemplate;
    int failures = 0;
    int ran = 0;
    for (const TTestEntry& entry : TestRegistry()) {
        if (!only.isEmpty() && entry.Name != only)
            continue;
        failures += RunTestClass(entry, args);
        ++ran;
    }
    if (ran == 0) {
        qWarning("no test class ran");
        return 1;
    }
    return failures == 0 ? 0 : 1;
}
