/*
 * Starts a non-GUI application and runs every registered test class.
 */
#include "common/TestRegistry.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return RunRegisteredTests(argc, argv);
}
